// A printer on a character device: a parallel port (/dev/lp0) or a USB
// printer (/dev/usb/lp0), with its status lines.
#pragma once

#include <cstdint>
#include <string>

#include "sink/printer_sink.h"

namespace printer {

class DeviceSink : public Sink {
 public:
  explicit DeviceSink(std::string path) : path_(std::move(path)) {}
  ~DeviceSink() override;

  bool Open(Fault* fault) override;
  long Write(const char* data, std::size_t size, Fault* fault) override;
  int RoomFd() const override { return fd_; }

  // The fault the printer's status byte names when a write fails: paper out
  // (bit 5), not selected (bit 4 clear), or an error (bit 3) with neither, a
  // printer check with the byte in the reason. False when the byte names
  // none (the write's own error then stands).
  static bool FaultFromStatus(uint8_t status, Fault* fault);

 private:
  std::string path_;
  int fd_ = -1;
};

// The BIOS status byte of the printer behind fd, read from its status
// lines; false when fd is no parallel-port or USB printer device.
bool ReadDeviceStatus(int fd, uint8_t* status);

}  // namespace printer
