#include "ui/form.h"

#include "platform/console.h"
#include "ui/field_editor.h"

uint8_t EditFormField(const FormField& field, const KeySet& exitKeys) {
  std::string text = field.text.Get();
  uint8_t key;
  if (field.editing == FieldEditing::Upper)
    key = EditFieldUpperText(text, field.text.Storage(), field.width, field.col, field.row,
                             kFormForeground, kFormBackground, exitKeys);
  else
    key = EditFieldText(text, field.text.Storage(), field.width, field.col, field.row,
                        kFormForeground, kFormBackground, exitKeys);
  field.text.Set(text);
  return key;
}

void DrawFormField(const FormField& field) {
  WriteAt(field.labelCol, field.labelRow, field.label);
  std::string text = field.text.Get();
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
