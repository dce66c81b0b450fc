// A regular file as the printer (the default lpt1.pcl).
#pragma once

#include <string>

#include "platform/printer_sink.h"

namespace printer {

class FileSink : public Sink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override;

  bool Open(Fault* fault) override;
  long Write(const char* data, std::size_t size, Fault* fault) override;
  std::size_t BlockSize() const override { return 64 * 1024; }
  bool EndRun(Fault* fault) override;
  std::string Where() const override;
  std::string Device() const override;

 private:
  std::string path_;  // as the user named it
  int fd_ = -1;
};

}  // namespace printer
