// The folders are layers: the program's code in a folder includes only that
// folder and the folders before it in QUIRETTE_DIRS (CMakeLists.txt), the one
// list of the layer order. Tests beside the code may drive the layers above.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> LayerOrder() {
  std::string cmake = ReadAll(fs::path(QUIRETTE_SOURCE_DIR) / "CMakeLists.txt");
  std::smatch m;
  if (!std::regex_search(cmake, m, std::regex(R"(set\(QUIRETTE_DIRS([^)]*)\))"))) return {};
  std::istringstream words(m[1].str());
  std::vector<std::string> dirs;
  for (std::string w; words >> w;) dirs.push_back(w);
  return dirs;
}

TEST(LayersTest, EveryFolderIncludesOnlyItselfAndTheFoldersBeforeIt) {
  const std::vector<std::string> order = LayerOrder();
  ASSERT_GE(order.size(), 2u) << "no QUIRETTE_DIRS in CMakeLists.txt";
  auto rank = [&](const std::string& dir) {
    return std::find(order.begin(), order.end(), dir) - order.begin();
  };
  const std::regex include(R"(#include\s+\"([a-z_0-9]+)/)");
  for (const std::string& dir : order) {
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(QUIRETTE_SOURCE_DIR) / dir)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cc" && ext != ".h") continue;
      if (entry.path().stem().string().ends_with("_test")) continue;
      const std::string text = ReadAll(entry.path());
      for (std::sregex_iterator i(text.begin(), text.end(), include), end; i != end; ++i) {
        const std::string used = (*i)[1].str();
        const auto used_rank = rank(used);
        if (used_rank == static_cast<long>(order.size())) continue;  // tests/ and the like
        EXPECT_LE(used_rank, rank(dir))
            << entry.path().lexically_relative(QUIRETTE_SOURCE_DIR).string() << " includes " << used
            << "/, a later layer than " << dir << "/";
      }
    }
  }
}

}  // namespace
