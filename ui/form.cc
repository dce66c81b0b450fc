#include "ui/form.h"

#include "platform/charset.h"
#include "platform/console.h"
#include "ui/field_editor.h"

namespace {

// What the screen shows of a field's text.
std::string Shown(const FormField& field) {
  std::string text = field.text.Get();
  return field.editing == FieldEditing::FileName ? charset::NameToCells(text) : text;
}

// The name a file field keeps after editing: the name it held, upper-cased,
// when its cells show that; else the cells as the system spells them.
std::string NameAfterEditing(const FormField& field, const std::string& cells) {
  std::string kept = field.text.Get();
  UpperCaseText(kept);
  if (charset::NameToCells(kept) == cells) return kept;
  std::string name = charset::CellsToName(cells);
  name.resize(charset::CutUtf8(name, field.text.Storage()));
  return name;
}

}  // namespace

uint8_t EditFormField(const FormField& field, const KeySet& exitKeys) {
  std::string text = Shown(field);
  uint8_t key;
  if (field.editing == FieldEditing::Plain)
    key = EditFieldText(text, field.text.Storage(), field.width, field.col, field.row,
                        kFormForeground, kFormBackground, exitKeys);
  else
    key = EditFieldUpperText(text, field.text.Storage(), field.width, field.col, field.row,
                             kFormForeground, kFormBackground, exitKeys);
  if (field.editing == FieldEditing::FileName) text = NameAfterEditing(field, text);
  field.text.Set(text);
  return key;
}

void DrawFormField(const FormField& field) {
  WriteAt(field.labelCol, field.labelRow, field.label);
  std::string text = Shown(field);
  // A text longer than its field shows as much as fits.
  text = FieldPart(text, field.width);
  console::GotoXY(field.col, field.row);
  console::Write(text);
  switch (field.draw) {
    case FieldDraw::Padded:
      console::Write(RepeatChar(' ', field.width - static_cast<int>(text.size())));
      break;
    case FieldDraw::AsIs:
      break;
    case FieldDraw::AsIsLineEnd:
      console::WriteLn();
      break;
  }
}

int MoveField(int current, uint8_t key, int count) {
  if (key == KeyTab || key == KeyEnter || key == KeyDown) return current >= count ? 1 : current + 1;
  if (key == KeyUp) return current <= 1 ? count : current - 1;
  return current;
}

void WriteAt(int col, int row, std::string_view text) {
  console::GotoXY(col, row);
  console::Write(text);
}
