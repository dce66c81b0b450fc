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
// when its cells show that; else the cells as the system spells them. Cut
// short, a name would name another file: one the storage cannot hold is
// refused, and the field keeps the name it held.
std::string NameAfterEditing(const FormField& field, const std::string& cells) {
  std::string kept = field.text.Get();
  UpperCaseText(kept);
  if (charset::NameToCells(kept) == cells) return kept;
  std::string name = charset::CellsToName(cells);
  if (name.size() <= field.text.Storage()) return name;
  ErrorBeep();
  return kept;
}

}  // namespace

uint8_t EditFormField(const FormField& field, const KeySet& exitKeys) {
  std::string text = Shown(field);
  // A name takes as many characters as the system allows in a name.
  const FieldLength length =
      field.editing == FieldEditing::FileName ? FieldLength::kStorage : FieldLength::kWidth;
  uint8_t key;
  if (field.editing == FieldEditing::Plain)
    key = EditFieldText(text, field.text.Storage(), field.width, field.col, field.row,
                        kFormForeground, kFormBackground, exitKeys, length);
  else
    key = EditFieldUpperText(text, field.text.Storage(), field.width, field.col, field.row,
                             kFormForeground, kFormBackground, exitKeys, length);
  if (field.editing == FieldEditing::FileName) {
    field.text.Set(NameAfterEditing(field, text));
    console::GotoXY(field.col, field.row);
    console::Write(FieldPart(Shown(field), field.width));
    return key;
  }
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
