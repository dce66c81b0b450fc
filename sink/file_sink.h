// A regular file as the printer (the default lpt1.pcl). The run's output is
// written beside it and renamed into place when the run ends, so the file
// always holds one whole run and a run that prints nothing leaves the
// previous one as it was. A symbolic link is followed: its target is replaced.
// Until the run ends the output has no name at all where the file system
// allows it, so a run killed outright leaves nothing beside the file.
#pragma once

#include <string>

#include "sink/printer_sink.h"

namespace printer {

class FileSink : public Sink {
 public:
  // holdsPdf: the file takes the run drawn as PDF (a sink in front draws it).
  explicit FileSink(std::string path, bool holdsPdf = false);
  ~FileSink() override;

  bool Open(Fault* fault) override;
  long Write(const char* data, std::size_t size, Fault* fault) override;
  // A job of a pass or a soft-font download makes the run's output replace
  // the file when the run ends.
  std::unique_ptr<Job> BeginJob(const JobInfo& job) override;
  bool EndRun(Fault* fault) override;

 private:
  std::string path_;    // as the user named it
  std::string target_;  // the file replaced: path_ with its links followed
  // The hidden name beside target_ for the given attempt.
  std::string TempName(int attempt) const;
  // The file's full path, and the drive the box names.
  void Describe();
  // Creates the output as a hidden file beside target_ under a free name,
  // kept in temp_: its descriptor, or -1 with errno set.
  int CreateNamed();
  // Names the unnamed output in fd temp_; false with errno set.
  bool NameUnnamed(int fd);

  std::string temp_;      // beside target_, until the run ends
  bool unnamed_ = false;  // fd_ is an unnamed file (O_TMPFILE) in target_'s directory
  int fd_ = -1;
  bool printed_ = false;  // a job of the run began: its output replaces the file
};

}  // namespace printer
