// The command scanner on its own: token numbers, texts handed to the parser
// and the token list, in both passes.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "tolmar/grammar/ScannerState.h"
#include "tolmar/grammar/TokenIds.h"

namespace tolmar {
namespace {

using namespace tolmar::tok;  // NOLINT

using Lexeme = std::pair<int, std::string>;

struct Scan {
  std::vector<Lexeme> returned;  // what the parser receives
  std::vector<Lexeme> listed;    // what the token list holds
};

Scan scanAll(const std::string& line, bool objectPath) {
  resetScannerState();
  scannerState().objectPathMode = objectPath;
  startScannerInput(line.c_str());
  ScannerHandle scanner = nullptr;
  EXPECT_EQ(createScanner(&scanner), 0);
  Scan scan;
  for (int guard = 0; guard < 1000; ++guard) {
    char* text = nullptr;
    int token = scanNextToken(&text, scanner);
    if (token == 0) break;
    scan.returned.emplace_back(token, text != nullptr ? text : "<null>");
  }
  destroyScanner(scanner);
  TokenList* list = scannerState().scannerTokenList;
  for (uint16_t i = 0; i < list->getCount(); ++i) {
    scan.listed.emplace_back(list->get(i)->getId(), list->get(i)->getValue()->toString());
  }
  resetScannerState();
  return scan;
}

struct ScanCase {
  const char* line;
  bool objectPath;
  std::vector<Lexeme> returned;
  std::vector<Lexeme> listed;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
  *os << (c.objectPath ? "object-path: " : "legacy: ") << c.line;
}

class ScannerCase : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerCase, ReturnsAndListsTokens) {
  const ScanCase& c = GetParam();
  Scan scan = scanAll(c.line, c.objectPath);
  EXPECT_EQ(scan.returned, c.returned);
  EXPECT_EQ(scan.listed, c.listed);
}

const bool kLegacy = false;
const bool kObjectPath = true;

INSTANTIATE_TEST_SUITE_P(
    Lexemes, ScannerCase,
    ::testing::Values(
        ScanCase{"-AdpAllInfo -aALL",
                 kLegacy,
                 {{TOKEN_ADPALLINFO, "-AdpAllInfo"}, {TOKEN_ALL_ADAPTER, "-aALL"}},
                 {{TOKEN_ADPALLINFO, "AdpAllInfo"}, {TOKEN_ALL_ADAPTER, "aALL"}}},
        ScanCase{"-PDList -a0",
                 kLegacy,
                 {{TOKEN_PDLIST, "-PDList"}, {TOKEN_ADAPTER, "-a"}, {TOKEN_NUMBER, "0"}},
                 {{TOKEN_PDLIST, "PDList"}, {TOKEN_ADAPTER, "a"}, {TOKEN_NUMBER, "0"}}},
        // A first word that is no keyword leaves the scanner in verb mode.
        ScanCase{"frob -AdpAllInfo",
                 kLegacy,
                 {{TOKEN_UNKNOWN, "frob"}, {TOKEN_ADPALLINFO, "-AdpAllInfo"}},
                 {{TOKEN_ADPALLINFO, "AdpAllInfo"}}},
        // The dash is dropped only when it is the lexeme's first character.
        ScanCase{"  -AdpAllInfo", kLegacy, {{TOKEN_UNKNOWN, "-AdpAllInfo"}}, {}},
        ScanCase{"/ 2147483646 2147483647 4294967296",
                 kObjectPath,
                 {{TOKEN_SLASH, "/"},
                  {TOKEN_NUMBER, "2147483646"},
                  {TOKEN_UNKNOWN, "2147483647"},
                  {TOKEN_UNKNOWN, "4294967296"}},
                 {{TOKEN_SLASH, "/"}, {TOKEN_NUMBER, "2147483646"}}},
        ScanCase{"/ 1.5 .25 1.2345",
                 kObjectPath,
                 {{TOKEN_SLASH, "/"},
                  {TOKEN_DEC_NUMBER, "1.5"},
                  {TOKEN_DEC_NUMBER, ".25"},
                  {TOKEN_DEC_NUMBER, "1.234"},
                  {TOKEN_NUMBER, "5"}},
                 {{TOKEN_SLASH, "/"},
                  {TOKEN_DEC_NUMBER, "1.5"},
                  {TOKEN_DEC_NUMBER, ".25"},
                  {TOKEN_DEC_NUMBER, "1.234"},
                  {TOKEN_NUMBER, "5"}}},
        ScanCase{"/ 1-4 1-4-7 - 3",
                 kObjectPath,
                 {{TOKEN_SLASH, "/"},
                  {TOKEN_RANGE_OF_NUMBERS, "1-4"},
                  {TOKEN_RANGE_OF_NUMBERS, "1-4-7"},
                  {TOKEN_NEGATIVE_NUMBER, "- 3"}},
                 {{TOKEN_SLASH, "/"},
                  {TOKEN_RANGE_OF_NUMBERS, "1-4"},
                  {TOKEN_RANGE_OF_NUMBERS, "1-4-7"},
                  {TOKEN_NEGATIVE_NUMBER, "- 3"}}},
        ScanCase{"/ [252:1,252:2] [:3] [?:4] [1, 2 ,3]",
                 kObjectPath,
                 {{TOKEN_SLASH, "/"},
                  {TOKEN_CHANNEL_TARGET_LIST, "[252:1,252:2"},
                  {TOKEN_CHANNEL_TARGET_LIST, "[:3"},
                  {TOKEN_CHANNEL_TARGET_LIST, "[?:4"},
                  {TOKEN_ENCDEVID_LIST, "[1, 2 ,3"}},
                 {{TOKEN_SLASH, "/"},
                  {TOKEN_CHANNEL_TARGET_LIST, "252:1,252:2"},
                  {TOKEN_CHANNEL_TARGET_LIST, ":3"},
                  {TOKEN_CHANNEL_TARGET_LIST, "?:4"},
                  {TOKEN_ENCDEVID_LIST, "1, 2 ,3"}}},
        ScanCase{"/ [1:2,3]",
                 kObjectPath,
                 {{TOKEN_SLASH, "/"},
                  {TOKEN_UNKNOWN, "["},
                  {TOKEN_NUMBER, "1"},
                  {TOKEN_COLON, ":"},
                  {TOKEN_NUMBER, "2"},
                  {TOKEN_COMMA, ","},
                  {TOKEN_NUMBER, "3"},
                  {TOKEN_UNKNOWN, "]"}},
                 {{TOKEN_SLASH, "/"},
                  {TOKEN_UNKNOWN, "["},
                  {TOKEN_NUMBER, "1"},
                  {TOKEN_COLON, ":"},
                  {TOKEN_NUMBER, "2"},
                  {TOKEN_COMMA, ","},
                  {TOKEN_NUMBER, "3"},
                  {TOKEN_UNKNOWN, "]"}}},
        // Commas, slashes and punctuation runs are dropped in the legacy pass.
        ScanCase{
            "-a 1,2/3 !!",
            kLegacy,
            {{TOKEN_ADAPTER, "-a"}, {TOKEN_NUMBER, "1"}, {TOKEN_NUMBER, "2"}, {TOKEN_NUMBER, "3"}},
            {{TOKEN_ADAPTER, "a"}, {TOKEN_NUMBER, "1"}, {TOKEN_NUMBER, "2"}, {TOKEN_NUMBER, "3"}}},
        ScanCase{"/ 1,2/3 !!",
                 kObjectPath,
                 {{TOKEN_SLASH, "/"},
                  {TOKEN_NUMBER, "1"},
                  {TOKEN_COMMA, ","},
                  {TOKEN_NUMBER, "2"},
                  {TOKEN_SLASH, "/"},
                  {TOKEN_NUMBER, "3"},
                  {TOKEN_UNKNOWN, "!!"}},
                 {{TOKEN_SLASH, "/"},
                  {TOKEN_NUMBER, "1"},
                  {TOKEN_COMMA, ","},
                  {TOKEN_NUMBER, "2"},
                  {TOKEN_SLASH, "/"},
                  {TOKEN_NUMBER, "3"},
                  {TOKEN_UNKNOWN, "!!"}}},
        // name= takes the next blank-delimited word raw; the word after it is
        // a keyword again.
        ScanCase{"set name=my vd",
                 kObjectPath,
                 {{TOKEN_SET, "set"},
                  {TOKEN_NAME, "name"},
                  {TOKEN_EQUAL, "="},
                  {TOKEN_ALPHANUM_CONSTANT, "my"},
                  {TOKEN_VD, "vd"}},
                 {{TOKEN_SET, "set"},
                  {TOKEN_NAME, "name"},
                  {TOKEN_EQUAL, "="},
                  {TOKEN_ALPHANUM_CONSTANT, "my"},
                  {TOKEN_VD, "vd"}}},
        ScanCase{"set file=/tmp/a b",
                 kObjectPath,
                 {{TOKEN_SET, "set"},
                  {TOKEN_FILEPATH, "file"},
                  {TOKEN_EQUAL, "="},
                  {TOKEN_ALPHANUM_CONSTANT, "/tmp/a"},
                  {TOKEN_UNKNOWN, "b"}},
                 {{TOKEN_SET, "set"},
                  {TOKEN_FILEPATH, "file"},
                  {TOKEN_EQUAL, "="},
                  {TOKEN_ALPHANUM_CONSTANT, "/tmp/a"}}},
        ScanCase{"show \"\" \"a b\"",
                 kObjectPath,
                 {{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, "\"\""}, {TOKEN_ALPHANUM_CONSTANT, "a b"}},
                 {{TOKEN_SHOW, "show"}, {TOKEN_UNKNOWN, "\"\""}, {TOKEN_ALPHANUM_CONSTANT, "a b"}}},
        // A newline makes the next word a first word again.
        ScanCase{"-a 1\n-AdpAllInfo",
                 kLegacy,
                 {{TOKEN_ADAPTER, "-a"}, {TOKEN_NUMBER, "1"}, {TOKEN_ADPALLINFO, "-AdpAllInfo"}},
                 {{TOKEN_ADAPTER, "a"}, {TOKEN_NUMBER, "1"}, {TOKEN_ADPALLINFO, "AdpAllInfo"}}},
        // The word "i2c" is three tokens.
        ScanCase{"set mode=i2c",
                 kObjectPath,
                 {{TOKEN_SET, "set"},
                  {TOKEN_MODE, "mode"},
                  {TOKEN_EQUAL, "="},
                  {TOKEN_I, "i"},
                  {TOKEN_NUMBER, "2"},
                  {TOKEN_OBJ_CONTROLLER, "c"}},
                 {{TOKEN_SET, "set"},
                  {TOKEN_MODE, "mode"},
                  {TOKEN_EQUAL, "="},
                  {TOKEN_I, "i"},
                  {TOKEN_NUMBER, "2"},
                  {TOKEN_OBJ_CONTROLLER, "c"}}},
        // Keywords match in any letter case; PAGE differs between the tables.
        ScanCase{"adpallinfo PAGE",
                 kLegacy,
                 {{TOKEN_ADPALLINFO, "adpallinfo"}, {TOKEN_PAGEBRK, "PAGE"}},
                 {{TOKEN_ADPALLINFO, "adpallinfo"}, {TOKEN_PAGEBRK, "PAGE"}}},
        ScanCase{"show page pagebrk c e s d p m j v",
                 kObjectPath,
                 {{TOKEN_SHOW, "show"},
                  {TOKEN_PAGE, "page"},
                  {TOKEN_PAGEBRK, "pagebrk"},
                  {TOKEN_OBJ_CONTROLLER, "c"},
                  {TOKEN_OBJ_ENCLOSURE, "e"},
                  {TOKEN_OBJ_SLOT, "s"},
                  {TOKEN_OBJ_DG, "d"},
                  {TOKEN_OBJ_PHY, "p"},
                  {TOKEN_OBJ_CONNECTORMODE, "m"},
                  {TOKEN_JSON, "j"},
                  {TOKEN_OBJ_VD, "v"}},
                 {{TOKEN_SHOW, "show"},
                  {TOKEN_PAGE, "page"},
                  {TOKEN_PAGEBRK, "pagebrk"},
                  {TOKEN_OBJ_CONTROLLER, "c"},
                  {TOKEN_OBJ_ENCLOSURE, "e"},
                  {TOKEN_OBJ_SLOT, "s"},
                  {TOKEN_OBJ_DG, "d"},
                  {TOKEN_OBJ_PHY, "p"},
                  {TOKEN_OBJ_CONNECTORMODE, "m"},
                  {TOKEN_JSON, "j"},
                  {TOKEN_OBJ_VD, "v"}}},
        ScanCase{"v", kLegacy, {{TOKEN_APPVERSION, "v"}}, {{TOKEN_APPVERSION, "v"}}},
        ScanCase{"v", kObjectPath, {{TOKEN_CLIVERSION, "v"}}, {{TOKEN_CLIVERSION, "v"}}},
        ScanCase{"pleh ? ",
                 kObjectPath,
                 {{TOKEN_HELP_HELP, "pleh"}, {TOKEN_Q_MARK, "?"}},
                 {{TOKEN_HELP_HELP, "pleh"}, {TOKEN_Q_MARK, "?"}}}));

// Over-large numbers hand the parser a text of their own, never the text of
// the token before them.
TEST(Scanner, OverLargeNumberGetsAFreshText) {
  Scan scan = scanAll("/ 12 99999999999999999999999", kObjectPath);
  ASSERT_EQ(scan.returned.size(), 3u);
  EXPECT_EQ(scan.returned[2], (Lexeme{TOKEN_UNKNOWN, "99999999999999999999999"}));
}

TEST(Scanner, KeepsReturningEndOfInput) {
  resetScannerState();
  startScannerInput("show");
  ScannerHandle scanner = nullptr;
  ASSERT_EQ(createScanner(&scanner), 0);
  char* text = nullptr;
  EXPECT_NE(scanNextToken(&text, scanner), 0);
  EXPECT_EQ(scanNextToken(&text, scanner), 0);
  EXPECT_EQ(scanNextToken(&text, scanner), 0);
  destroyScanner(scanner);
  resetScannerState();
}

TEST(Scanner, CreationWithoutAPlaceFailsWithEinval) {
  errno = 0;
  EXPECT_EQ(createScanner(nullptr), 1);
  EXPECT_EQ(errno, EINVAL);
}

}  // namespace
}  // namespace tolmar
