// The whole grammar against a golden transcript: for every command line of
// transcript-lines.txt, what the parsers printed and what the command object
// holds afterwards, with token names.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "ParseHarness.h"
#include "tests/support/Golden.h"

namespace tolmar::testing {
namespace {

const std::string kSourceDir = TEST_SOURCE_DIR;

// Token names from the token list of the grammar (Tokens.csv: name, number,
// vocabulary; rows in number order). Where the two vocabularies share a number
// (1 to 115), the object-path map takes the command-id name and the legacy map
// the other one.
std::map<int, std::string> tokenNames(bool objectPath) {
  std::ifstream list(kSourceDir + "/../../../tolmar/grammar/Tokens.csv");
  std::map<int, std::string> names;
  std::regex row(R"(^(TOKEN_\w+),(\d+),)");
  std::string line;
  while (std::getline(list, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    int number = std::stoi(m[2]);
    std::string name = m[1];
    auto it = names.find(number);
    bool commandId = name.rfind("TOKEN_CPID_", 0) == 0;
    if (it == names.end() || commandId == objectPath) names[number] = name;
  }
  return names;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

TEST(Transcript, MatchesTheGoldenFile) {
  std::map<int, std::string> names = tokenNames(true);
  std::map<int, std::string> legacyNames = tokenNames(false);
  ASSERT_GT(names.size(), 900u);
  auto name = [&names](int number) {
    auto it = names.find(number);
    return it != names.end() ? it->second : std::to_string(number);
  };
  auto legacyName = [&legacyNames](int number) {
    auto it = legacyNames.find(number);
    return it != legacyNames.end() ? it->second : std::to_string(number);
  };
  std::ifstream lines(kSourceDir + "/transcript-lines.txt");
  ASSERT_TRUE(lines.good());
  std::ostringstream out;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    ParseOutcome r = parseLine(line);
    out << "> " << line << "\n";
    if (!r.errors.empty()) out << "  report: " << escaped(r.errors) << "\n";
    if (!r.accepted) {
      out << "  no token list\n";
      continue;
    }
    if (!r.newSyntax) {
      out << "  legacy line:";
      for (const auto& token : r.tokens)
        out << " " << legacyName(token.first) << "(" << token.second << ")";
      out << "\n";
      continue;
    }
    if (r.helpFallback) out << "  help line parsed instead\n";
    out << "  verb " << (r.verb == 0xFFFF ? std::string("none") : name(r.verb)) << ", command "
        << (r.commandId == 0 ? std::string("none") : name(r.commandId));
    if (r.objectType != 0) out << ", object type " << r.objectType;
    if (r.outputFormat != 2) out << ", format " << r.outputFormat;
    if (r.pageSize != 0) out << ", page " << r.pageSize;
    out << "\n";
    for (const Option& option : r.options) {
      out << "  " << name(option.first) << " = \"" << option.second << "\"\n";
    }
  }
  EXPECT_GOLDEN(out.str(), kSourceDir + "/golden/transcript.txt");
}

}  // namespace
}  // namespace tolmar::testing
