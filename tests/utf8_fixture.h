// A small UTF-8 text as Linux users write them: French, German and Spanish
// accents, curly quotes, dashes, the euro sign, box drawing, a Greek and a
// CJK character. Shared by the printing and the editor tests.
#pragma once

#include <string>

inline const std::string kUtf8French = "Café crème, naïve";
inline const std::string kUtf8German = "Grüße aus Zürich";
inline const std::string kUtf8Spanish = "¿Señor? ¡Mañana!";
inline const std::string kUtf8Quotes = "“quoted” ‘single’ — dash – 5 €";
inline const std::string kUtf8Box = "┌─┐ │x│ └─┘";
inline const std::string kUtf8GreekCjk = "α Ω 中";

inline const std::string kUtf8Text = kUtf8French + "\n" + kUtf8German + "\n" + kUtf8Spanish + "\n" +
                                     kUtf8Quotes + "\n" + kUtf8Box + "\n" + kUtf8GreekCjk + "\n";
inline const std::string kUtf8Bom = "\xEF\xBB\xBF";

// One line of each script the PDF routes draw whole, and how each prints:
// the decomposed "e" and U+0301 of the last line as the one character é.
struct Utf8ScriptLine {
  std::string text;     // in the file
  std::string printed;  // as the PDF reads back
};
inline const Utf8ScriptLine kUtf8Scripts[] = {
    {"Ελληνικά: αβγδ", "Ελληνικά: αβγδ"},
    {"Русский текст: ёжик", "Русский текст: ёжик"},
    {"日本語のテキスト、中文", "日本語のテキスト、中文"},
    {"São Paulo, Øresund, Straße", "São Paulo, Øresund, Straße"},
    {"5 € “quoted” ‘single’", "5 € “quoted” ‘single’"},
    {"Cafe\xCC\x81 au lait", "Café au lait"},
};
inline std::string Utf8ScriptsText() {
  std::string text;
  for (const Utf8ScriptLine& line : kUtf8Scripts) text += line.text + "\n";
  return text;
}
