// The system's paper size, looked up as Debian's paper tools do it.
#pragma once

#include <string>

namespace paper {

// The sizes a booklet is laid out for.
enum class Size { kLetter, kA4 };

// The system's paper: the PAPERSIZE variable, else the first word of the
// file PAPERCONF names, else of /etc/papersize; Letter when none names a
// size or the size named is neither A4 nor Letter.
Size FromSystem();

// The size a paper name stands for ("a4", "Letter", any case); false for a
// name that is neither.
bool FromName(const std::string& name, Size* size);

// The first paper name of a papersize file's text: its first word outside
// comments ("#" to the end of the line); empty when there is none.
std::string NameInFile(const std::string& text);

// Width and height of the sheet in portrait, in points (1/72 inch).
double WidthPoints(Size size);
double HeightPoints(Size size);

}  // namespace paper
