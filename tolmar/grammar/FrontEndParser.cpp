#include "tolmar/grammar/FrontEndParser.h"

#include <utility>
#include <vector>

#include "tolmar/cli/FrontEndState.h"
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
  // A line end or another control byte inside an argument ends the scan of
  // a line: the look for J reads them as blanks, so that a J after one
  // still counts.
  std::string flat(line);
  for (char& c : flat) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  startScannerInput(flat.c_str());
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

  // J anywhere on the line as the scanner's keyword, or as a word of its own
  // where the scanner took it for a value ("file= J"): a rejected line is
  // answered in JSON either way.
  for (int id : ids) {
    if (id == tok::TOKEN_JSON) return true;
  }
  size_t at = 0;
  while ((at = flat.find_first_not_of(' ', at)) != std::string::npos) {
    size_t end = flat.find(' ', at);
    if (end == std::string::npos) end = flat.size();
    if (end - at == 1 && (flat[at] == 'J' || flat[at] == 'j')) return true;
    at = end;
  }
  return false;
}

ParsedLine parseForFrontEnd(const std::string& line, CmdObject* command) {
  std::vector<std::string> pieces;
  ParseErrorPrinter outer =
      setParseErrorPrinter([&pieces](const std::string& text) { pieces.push_back(text); });
  Tokenizer tokenizer;
  TokenList* tokens = nullptr;
  ParsedLine parsed;
  if (frontEndState().emptyArgument) {
    // Refused as a line no grammar accepts: the report, then the help.
    pieces = {"\n", kEmptyArgumentMessage, "\n\n"};
    tokens = tokenizer.tokenize(kHelpLine, command);
    parsed.helpFallback = true;
  } else {
    tokens = tokenizer.tokenize(line.c_str(), command);
    parsed.helpFallback = tokenizer.helpFallback();
  }
  setParseErrorPrinter(outer);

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
