/*
 * Finds a paper name in the environment or a file and maps it to one of two sizes. FromSystem
 * picks a single source, and FromName then judges the name found there.
 */
#include "platform/paper_size.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace paper {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The name in the papersize file at path; empty when it cannot be read.
std::string NameInFileAt(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return NameInFile(text.str());
}

}  // namespace

bool FromName(const std::string& name, Size* size) {
  const std::string n = Lower(name);
  if (n == "a4") {
    *size = Size::kA4;
    return true;
  }
  if (n == "letter") {
    *size = Size::kLetter;
    return true;
  }
  return false;
}

std::string NameInFile(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Without a "#", find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    if (words >> word) return word;
  }
  return {};
}

Size FromSystem() {
  std::string name;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("PAPERSIZE"); env && *env) {
    name = env;
  } else if (const char* conf = std::getenv("PAPERCONF"); conf && *conf) {
    // Once PAPERCONF is set, /etc/papersize is not tried, even when the named file cannot be read.
    name = NameInFileAt(conf);
  } else {
    name = NameInFileAt("/etc/papersize");
  }
  Size size = Size::kLetter;
  // The result can be ignored: FromName leaves size alone for an unknown name, so Letter stands.
  FromName(name, &size);
  return size;
}

double WidthPoints(Size size) { return size == Size::kA4 ? 595.28 : 612.0; }
double HeightPoints(Size size) { return size == Size::kA4 ? 841.89 : 792.0; }

}  // namespace paper
