// A spooler command as the printer ("|lp -d laser -o raw"): one run of the
// command per job, fed on its standard input.
#pragma once

#include <sys/types.h>

#include <string>

#include "sink/printer_sink.h"

namespace printer {

class CommandSink : public Sink {
 public:
  explicit CommandSink(std::string command);
  ~CommandSink() override;

  bool Open(Fault* fault) override;
  long Write(const char* data, std::size_t size, Fault* fault) override;
  int RoomFd() const override { return fd_; }
  std::unique_ptr<Job> BeginJob(const JobInfo& job) override;

 private:
  class CommandJob;
  // Closes the command's input, so the job prints, and checks how it ended.
  Progress EndJob(Fault* fault);
  void AbandonJob();
  // The end of its input lets a job handed over whole print; nothing waits.
  void LetGo();

  bool Start(Fault* fault);
  // Writes what the pipe takes now; 0 when it has no room, -1 with *fault
  // when the command has gone.
  long Send(const char* data, std::size_t size, Fault* fault);
  // After the command has ended: what was wrong with how it ended, or empty.
  std::string ExitProblem(int status) const;
  Fault CommandFault(const std::string& why, const std::string& step) const;
  void Stop();
  // The first line of what the command said, for the box and the report.
  std::string Message() const;

  std::string command_;
  int fd_ = -1;        // the command's standard input
  int probe_ = -1;     // the pipe's reading end: what the command left unread
  pid_t child_ = -1;
  int messages_ = -1;  // the command's own output
  // The whole job is kept, so a command that dies can be run again on the
  // same bytes: nothing is lost.
  std::string job_;
  std::size_t delivered_ = 0;  // of job_, to the run of the command under way
};

}  // namespace printer
