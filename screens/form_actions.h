// What the forms do beyond editing their fields: pick a file, edit the text,
// save the options, load soft fonts, show the preview. Whoever opens a form
// passes them; a test passes stand-ins of its own.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_front_end.h"
#include "printer/soft_font.h"
#include "settings/settings_files.h"
#include "ui/file_picker.h"

struct FormActions {
  // F4 on the job form with a mask in the file field: the name chosen, or
  // empty when none was.
  std::string (*pickFile)(std::string_view mask) = PickFile;
  // F4 on the job form: the text in the editor.
  void (*editFile)(std::string_view name) = EditFile;
  // F4 on the font or booklet options: both saved to quirette.cfg.
  void (*writeConfig)(const FontOptions& font, const BookletOptions& booklet) = WriteConfigFile;
  // F3 on the font options: the soft fonts the mask names sent to the printer,
  // a job for the booklet's paper.
  void (*loadSoftFonts)(std::string_view mask, paper::Size paper) = LoadSoftFonts;
  // F6 on the job form: the preview; true when the user asked there to print.
  // nullptr: F6 does nothing.
  bool (*preview)(const Settings& settings) = nullptr;
};
