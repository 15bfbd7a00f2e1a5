#include "tolmar/grammar/FrontEndParser.h"

#include <utility>
#include <vector>

#include "tolmar/grammar/ParserSupport.h"
#include "tolmar/grammar/ScannerState.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/grammar/Tokenizer.h"

namespace tolmar {
namespace {

// The scanner's process-wide switches, saved around a scan of its own.
struct SavedScannerSwitches {
  bool objectPathMode;
  uint16_t keywordContext;
  int immediateValueFlag;
  int valuePendingFlag;
  int separatorSeenFlag;
  int mirrorKeywordSeen;
  bool quiet;
  TokenList* scannerTokenList;
  const char* inputStart;
  const char* inputCursor;
};

SavedScannerSwitches saveSwitches(const ScannerState& s) {
  return {s.objectPathMode,
          s.keywordContext,
          s.immediateValueFlag,
          s.valuePendingFlag,
          s.separatorSeenFlag,
          s.mirrorKeywordSeen,
          s.quiet,
          s.scannerTokenList,
          s.inputStart,
          s.inputCursor};
}

void restoreSwitches(ScannerState& s, const SavedScannerSwitches& saved) {
  s.objectPathMode = saved.objectPathMode;
  s.keywordContext = saved.keywordContext;
  s.immediateValueFlag = saved.immediateValueFlag;
  s.valuePendingFlag = saved.valuePendingFlag;
  s.separatorSeenFlag = saved.separatorSeenFlag;
  s.mirrorKeywordSeen = saved.mirrorKeywordSeen;
  s.quiet = saved.quiet;
  s.scannerTokenList = saved.scannerTokenList;
  s.inputStart = saved.inputStart;
  s.inputCursor = saved.inputCursor;
}

// The messages of a report, without the blank lines around each.
std::string reportMessages(const std::vector<std::string>& pieces) {
  std::string out;
  for (const std::string& piece : pieces) {
    if (piece == "\n" || piece == "\n\n" || piece.empty()) continue;
    if (!out.empty()) out += ' ';
    out += piece;
  }
  return out;
}

}  // namespace

bool asksForJsonOutput(const char* line) {
  ScannerState& s = scannerState();
  SavedScannerSwitches saved = saveSwitches(s);
  s.objectPathMode = true;
  s.keywordContext = 0;
  s.immediateValueFlag = 0;
  s.valuePendingFlag = 0;
  s.separatorSeenFlag = 0;
  s.mirrorKeywordSeen = 0;
  s.quiet = true;
  startScannerInput(line);
  std::vector<int> ids;
  ScannerHandle scanner = nullptr;
  if (createScanner(&scanner) == 0) {
    char* value = nullptr;
    int id;
    while ((id = scanNextToken(&value, scanner)) > 0) ids.push_back(id);
    destroyScanner(scanner);
  }
  deleteTokenList(s.scannerTokenList);
  releaseParserTexts();
  restoreSwitches(s, saved);

  size_t n = ids.size();
  if (n >= 1 && ids[n - 1] == tok::TOKEN_JSON) return true;
  return n >= 2 && ids[n - 1] == tok::TOKEN_NOLOG && ids[n - 2] == tok::TOKEN_JSON;
}

ParsedLine parseForFrontEnd(const std::string& line, CmdObject* command) {
  std::vector<std::string> pieces;
  ParseErrorPrinter outer =
      setParseErrorPrinter([&pieces](const std::string& text) { pieces.push_back(text); });
  Tokenizer tokenizer;
  TokenList* tokens = tokenizer.tokenize(line.c_str(), command);
  setParseErrorPrinter(outer);

  ParsedLine parsed;
  parsed.helpFallback = tokenizer.helpFallback();
  std::string messages = reportMessages(pieces);
  if (parsed.helpFallback && !messages.empty() && asksForJsonOutput(line.c_str())) {
    parsed.jsonRejection = messages;
  } else {
    for (const std::string& piece : pieces) outer(piece);
  }
  if (tokens == nullptr) return parsed;
  parsed.accepted = true;
  for (uint16_t i = 0; i < tokens->getCount(); ++i) {
    Token* token = tokens->get(i);
    if (token == nullptr) continue;
    std::string text = token->getValue() != nullptr ? token->getValue()->toString() : "";
    parsed.tokens.emplace_back(token->getId(), text);
    wipeText(text);
  }
  return parsed;
}

}  // namespace tolmar
