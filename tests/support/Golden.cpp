#include "tests/support/Golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

std::filesystem::path resolve(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute()) return p;
  return std::filesystem::path(PROJECT_SOURCE_ROOT) / "tests" / "e2e" / "golden" / p;
}

// First differing line, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string el, al;
  for (int line = 1;; ++line) {
    bool he = static_cast<bool>(std::getline(e, el));
    bool ha = static_cast<bool>(std::getline(a, al));
    if (!he && !ha) return "texts differ only in the final newline";
    if (!he || !ha || el != al) {
      std::ostringstream s;
      s << "first difference at line " << line << "\n  expected: "
        << (he ? "\"" + el + "\"" : "<end>") << "\n  actual:   " << (ha ? "\"" + al + "\"" : "<end>");
      return s.str();
    }
  }
}

}  // namespace

::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& path) {
  std::filesystem::path file = resolve(path);
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << actual;
    return ::testing::AssertionSuccess() << "golden file rewritten";
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure()
           << "golden file " << file << " is missing (run with UPDATE_GOLDEN=1 to create it)";
  }
  std::ostringstream s;
  s << in.rdbuf();
  if (s.str() == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "output differs from " << file << ": "
                                       << firstDifference(s.str(), actual);
}

}  // namespace testsupport
