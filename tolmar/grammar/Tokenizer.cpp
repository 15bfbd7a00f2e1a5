#include "tolmar/grammar/Tokenizer.h"

#include <utility>

#include "tolmar/grammar/ParserSupport.h"
#include "tolmar/grammar/ScannerState.h"
#include "tolmar/grammar/TokenIds.h"

namespace tolmar {
namespace {

using Pass = int (*)(ScannerHandle);

// One pass of one grammar over the text. Returns the grammar's result; the
// token list stays in the scanner state on success and is discarded on failure.
int runPass(const char* text, Pass pass) {
  ScannerState& s = scannerState();
  startScannerInput(text);
  ScannerHandle scanner = nullptr;
  int result = 1;
  if (createScanner(&scanner) == 0) {
    result = pass(scanner);
    destroyScanner(scanner);
  }
  if (result != 0) {
    deleteTokenList(s.scannerTokenList);
    s.scannerTokenList = nullptr;
  }
  releaseParserTexts();
  return result;
}

}  // namespace

TokenList* parseCommandLine(const char* line, CmdObject* command) {
  ScannerState& s = scannerState();
  parseState().currentCommand = command;
  if (runPass(line, legacyParse) != 0) {
    s.objectPathMode = true;
    runPass(line, objectPathParse);
    return std::exchange(s.scannerTokenList, nullptr);
  }
  TokenList* tokens = std::exchange(s.scannerTokenList, nullptr);
  if (tokens != nullptr && tokens->getCount() > 0 &&
      tokens->get(0)->getId() == tok::TOKEN_APPVERSION) {
    deleteTokenList(tokens);
    tokens = nullptr;
  }
  return tokens;
}

Tokenizer::~Tokenizer() { deleteTokenList(tokens_); }

TokenList* Tokenizer::tokenize(const char* line, CmdObject* command) {
  deleteTokenList(tokens_);
  tokens_ = parseCommandLine(line, command);
  if (tokens_ == nullptr) {
    helpFallback_ = 1;
    tokens_ = parseCommandLine(kHelpLine, command);
  }
  return tokens_;
}

}  // namespace tolmar
