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

inline const std::string kUtf8Text = kUtf8French + "\n" + kUtf8German + "\n" + kUtf8Spanish +
                                     "\n" + kUtf8Quotes + "\n" + kUtf8Box + "\n" +
                                     kUtf8GreekCjk + "\n";
inline const std::string kUtf8Bom = "\xEF\xBB\xBF";
