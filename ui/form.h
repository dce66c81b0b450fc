// The machinery both forms share: a form is a table of fields, each with its
// label, where its text stands, how wide it is edited and how, drawn and
// edited by the same few routines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "platform/keys.h"

// A reference to a text of any capacity, so one table can hold them all.
class TextRef {
 public:
  template <std::size_t N>
  TextRef(Text<N>& text)  // NOLINT: a field names its text directly
      : target_(&text),
        storage_(N),
        get_([](void* t) { return static_cast<Text<N>*>(t)->str(); }),
        set_([](void* t, std::string_view s) { *static_cast<Text<N>*>(t) = s; }) {}

  std::string Get() const { return get_(target_); }
  void Set(std::string_view s) const { set_(target_, s); }
  std::size_t Storage() const { return storage_; }

 private:
  void* target_;
  std::size_t storage_;
  std::string (*get_)(void*);
  void (*set_)(void*, std::string_view);
};

enum class FieldEditing {
  Plain,
  Upper,
  // Upper, for a name as the system spells it: shown and edited as screen
  // cells, and kept as it was (but for upper case) unless the user changed
  // it, so a character the screen cannot show still names the real file.
  // It takes as many characters as its storage holds, scrolling in the field.
  FileName,
};

// How a form draws a field's text after its label.
enum class FieldDraw {
  Padded,       // filled with spaces to the width
  AsIs,         // the text alone
  AsIsLineEnd,  // the text, then a line end
};

struct FormField {
  const char* label;
  int labelCol, labelRow;
  TextRef text;
  int col, row, width;
  FieldEditing editing;
  FieldDraw draw;
};

// Both forms show their fields in light grey on black.
constexpr int kFormForeground = 7;
constexpr int kFormBackground = 0;

// Edits the field in place until a key of exitKeys, and returns that key.
uint8_t EditFormField(const FormField& field, const KeySet& exitKeys);
// The label at its place, then the field's text at its place.
void DrawFormField(const FormField& field);
// The field number (from 1) after key: Tab, Enter and Down go to the next
// field, Up to the previous one, both round the ends; other keys stay.
int MoveField(int current, uint8_t key, int count);
// Text at (col, row) of the window in force.
void WriteAt(int col, int row, std::string_view text);
