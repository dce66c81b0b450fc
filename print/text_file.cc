#include "print/text_file.h"

#include "platform/program_state.h"
#include "settings/settings.h"

ByteFile TextFile;

namespace {
const bool textFileResetRegistered = (RegisterStateReset(CloseTextFile), true);
}  // namespace

bool OpenTextFile(std::string_view name) {
  Text<80> cut = name;
  bool opened = !cut.empty() && TextFile.Open(cut.view());
  printRun.textFileOpen = opened;
  return opened;
}

void CloseTextFile() {
  if (TextFile.IsOpen()) TextFile.Close();
  printRun.textFileOpen = false;
}
