// Every typed help-tag word of the help grammar, followed by "help": the tag
// options it appends, then the closing tag of the help request. The table,
// help_tag_words.txt, is kept by hand beside the test.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ParseHarness.h"
#include "tolmar/grammar/TokenIds.h"

namespace tolmar::testing {
namespace {

using namespace tolmar::tok;  // NOLINT

struct TagWord {
  int rule;
  std::string typed;
  std::vector<Option> options;
};

std::vector<TagWord> tagWords() {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/help_tag_words.txt");
  std::vector<TagWord> words;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TagWord word;
    std::string rule, values;
    std::getline(fields, rule, '\t');
    std::getline(fields, word.typed, '\t');
    std::getline(fields, values);
    word.rule = std::stoi(rule);
    uint16_t key = values.rfind("help:", 0) == 0 ? TOKEN_HELP_HELP : TOKEN_HELP_TAG;
    std::istringstream numbers(values.substr(values.find(':') + 1));
    std::string number;
    while (std::getline(numbers, number, ',')) word.options.emplace_back(key, number);
    words.push_back(word);
  }
  return words;
}

TEST(HelpTagWords, EveryWordAppendsItsTags) {
  std::vector<TagWord> words = tagWords();
  ASSERT_GT(words.size(), 250u);
  for (const TagWord& word : words) {
    ParseOutcome out = parseLine(word.typed + " help");
    std::vector<Option> expected = word.options;
    expected.emplace_back(TOKEN_HELP_TAG, "755");
    EXPECT_EQ(out.errors, "") << word.rule << " " << word.typed;
    EXPECT_EQ(out.commandId, TOKEN_CPID_HELP) << word.rule << " " << word.typed;
    EXPECT_EQ(describe(out.options), describe(expected)) << word.rule << " " << word.typed;
  }
}

}  // namespace
}  // namespace tolmar::testing
