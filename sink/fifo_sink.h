// A FIFO as the printer: a program reads it and passes the bytes on (a
// stand-in for a printer, or a filter of the user's own).
#pragma once

#include <string>

#include "sink/printer_sink.h"

namespace printer {

class FifoSink : public Sink {
 public:
  explicit FifoSink(std::string path) : path_(std::move(path)) {}
  ~FifoSink() override;

  bool Open(Fault* fault) override;
  long Write(const char* data, std::size_t size, Fault* fault) override;
  int RoomFd() const override { return fd_; }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace printer
