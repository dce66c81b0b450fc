// A printer that keeps every byte in a string, for output that is looked at
// instead of printed.
#pragma once

#include <string>

#include "sink/printer_sink.h"

namespace printer {

class MemorySink : public Sink {
 public:
  explicit MemorySink(std::string* out) : out_(out) { info_.blockSize = 0; }
  bool Open(Fault*) override { return true; }
  long Write(const char* data, std::size_t size, Fault*) override {
    out_->append(data, size);
    return static_cast<long>(size);
  }

 private:
  std::string* out_;
};

}  // namespace printer
