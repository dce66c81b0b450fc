#include "print/text_file.h"

#include "settings/settings.h"

ByteFile TextFile;

bool OpenTextFile(std::string_view name, std::string* why) {
  Text<80> cut = name;
  bool opened = !cut.empty() && TextFile.Open(cut.view(), why);
  printRun.textFileOpen = opened;
  return opened;
}

void CloseTextFile() {
  if (TextFile.IsOpen()) TextFile.Close();
  printRun.textFileOpen = false;
}
