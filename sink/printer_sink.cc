/*
 * Chooses a sink by the target's leading bar, else by what stat finds at the path.
 */
#include "sink/printer_sink.h"

#include <sys/stat.h>

#include "sink/command_sink.h"
#include "sink/device_sink.h"
#include "sink/fifo_sink.h"
#include "sink/file_sink.h"

namespace printer {

std::unique_ptr<Sink> MakeSink(std::string_view target) {
  if (target.substr(0, 1) == "|") return std::make_unique<CommandSink>(std::string(target.substr(1)));
  const std::string path(target);
  struct stat st;
  // stat follows links, so a link to a FIFO counts as one; st may be read only when this is true.
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISCHR(st.st_mode)) return std::make_unique<DeviceSink>(path);
  if (exists && S_ISFIFO(st.st_mode)) return std::make_unique<FifoSink>(path);
  // A device path that names nothing is an unplugged printer, never a file.
  if (!exists && path.rfind("/dev/", 0) == 0) return std::make_unique<DeviceSink>(path);
  // A directory lands here too, and is refused by Open.
  return std::make_unique<FileSink>(path);
}

}  // namespace printer
