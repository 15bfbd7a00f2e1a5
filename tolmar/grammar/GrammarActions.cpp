#include "tolmar/grammar/GrammarActions.h"

#include <cstdlib>
#include <set>
#include <string>

#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/KeyValue.h"
#include "tolmar/grammar/ParserSupport.h"
#include "tolmar/grammar/ScannerState.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/infra/Numbers.h"

namespace tolmar::actions {
namespace {

CmdObject& command() { return *parseState().currentCommand; }

}  // namespace

void setNewSyntax() { command().setNewSyntax(1); }
void setVerb(uint16_t verb) { command().setVerb(verb); }
void setCommandId(uint16_t id) { command().setCommandId(id); }
void setVerbAndId(uint16_t verb, uint16_t id) {
  setVerb(verb);
  setCommandId(id);
}
void setObjectType(int32_t type) { command().setObjectType(type); }
void setOutputFormat(int32_t format) { command().setOutputFormat(format); }
void setPageSize(int32_t size) { command().setPageSize(size); }
void setPageSizeText(const char* text) { setPageSize(KeyValue::textToInt(text ? text : "")); }

void addOption(uint16_t key, const char* value) {
  command().addOption(key, value != nullptr ? value : "");
}
void addEmpty(uint16_t key) { command().addOption(key, ""); }
void addNumber(uint16_t key, long n) { command().addOption(key, std::to_string(n)); }

int countOfKey(uint16_t key) {
  return KeyValueListRef(command().getKeyValueList()).countOfKey(key);
}

int valueOfKey(uint16_t key, int n) {
  KeyValue* option = KeyValueListRef(command().getKeyValueList()).getByKey(key, n);
  return option != nullptr ? KeyValue::toInt(*option) : 0;
}

bool anyValueAbove(uint16_t key, int limit) {
  KeyValueListRef options(command().getKeyValueList());
  for (int i = 0; KeyValue* option = options.getByKey(key, i); ++i) {
    if (KeyValue::toInt(*option) > limit) return true;
  }
  return false;
}

bool hasDuplicateValues(uint16_t key) {
  KeyValueListRef options(command().getKeyValueList());
  std::set<int> seen;
  for (int i = 0; KeyValue* option = options.getByKey(key, i); ++i) {
    if (!seen.insert(KeyValue::toInt(*option)).second) return true;
  }
  return false;
}

void splitRange(const char* text, long* low, long* high) {
  std::string s(text != nullptr ? text : "");
  size_t dash = s.find('-');
  std::string first = s.substr(0, dash);
  std::string second = dash == std::string::npos ? "" : s.substr(dash + 1);
  long a = KeyValue::textToInt(first);
  long b = KeyValue::textToInt(second);
  if (a > b) std::swap(a, b);
  *low = a;
  *high = b;
}

void addPieces(uint16_t key, const char* text) {
  std::string s(text != nullptr ? text : "");
  size_t pos = 0;
  while (pos < s.size()) {
    size_t comma = s.find(',', pos);
    if (comma == std::string::npos) comma = s.size();
    if (comma > pos) addOption(key, s.substr(pos, comma - pos).c_str());
    pos = comma + 1;
  }
}

const char* sizeToBlocksText(const char* text, int unitToken) {
  uint16_t unit = 1;  // megabytes unless a unit says otherwise
  switch (unitToken) {
    case tok::TOKEN_SZ_KB:
      unit = 0;
      break;
    case tok::TOKEN_SZ_MB:
      unit = 1;
      break;
    case tok::TOKEN_SZ_GB:
      unit = 2;
      break;
    case tok::TOKEN_SZ_TB:
      unit = 3;
      break;
    default:
      break;
  }
  uint64_t whole = 0;
  uint32_t thousandths = 0;
  parseSizeString(text != nullptr ? text : "", &whole, &thousandths);
  uint64_t blocks = 0;
  sizeToBlocks(unit, whole, thousandths, thousandths != 0, &blocks);
  return parserTextCopy(std::to_string(blocks));
}

void resetDriveList() {
  parseState().driveCounter = 0;
  parseState().currentEnclosure = 65535;
}

void setCurrentEnclosure(const char* enclosureText) {
  parseState().currentEnclosure = KeyValue::textToInt(enclosureText ? enclosureText : "");
}

const char* currentEnclosureText() {
  static std::string text;
  text = std::to_string(parseState().currentEnclosure);
  return text.c_str();
}

void countDrive() { ++parseState().driveCounter; }
int driveCount() { return parseState().driveCounter; }

}  // namespace tolmar::actions
