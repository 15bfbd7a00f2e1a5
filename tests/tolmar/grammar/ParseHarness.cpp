#include "ParseHarness.h"

#include <cctype>
#include <memory>

#include "tolmar/cli/CmdObject.h"
#include "tolmar/grammar/ParserSupport.h"
#include "tolmar/grammar/ScannerState.h"
#include "tolmar/grammar/Tokenizer.h"

namespace tolmar::testing {

std::string normalizeLine(const std::string& typed) {
  std::string out;
  bool blankSeen = false;
  bool slashSeen = false;
  bool equalsSeen = false;
  for (size_t i = 0; i < typed.size(); ++i) {
    char c = typed[i];
    if (c == ' ') {
      blankSeen = true;
      out += c;
    } else if (c == '/' || c == '\\') {
      out += c;
      if (!equalsSeen) out += ' ';
      slashSeen = true;
    } else {
      if (c == '=') equalsSeen = true;
      out += c;
      bool objectLetter = std::string("CDEFPSVcdefpsv").find(c) != std::string::npos;
      if (objectLetter && !blankSeen && slashSeen && i + 1 < typed.size() &&
          std::isdigit(static_cast<unsigned char>(typed[i + 1]))) {
        out += ' ';
      }
    }
  }
  return out;
}

ParseOutcome parseRaw(const std::string& line, bool resetState) {
  if (resetState) {
    resetScannerState();
    parseState() = ParseState{};
  }
  ParseOutcome outcome;
  ParseErrorPrinter previous =
      setParseErrorPrinter([&outcome](const std::string& text) { outcome.errors += text; });
  auto command = std::make_unique<CmdObject>();
  {
    Tokenizer tokenizer;
    TokenList* tokens = tokenizer.tokenize(line.c_str(), command.get());
    outcome.accepted = tokens != nullptr;
    outcome.helpFallback = tokenizer.helpFallback();
    if (tokens != nullptr) {
      for (uint16_t i = 0; i < tokens->getCount(); ++i) {
        Token* token = tokens->get(i);
        outcome.tokens.emplace_back(token->getId(),
                                    token->getValue() ? token->getValue()->toString() : "");
      }
    }
  }
  setParseErrorPrinter(previous);
  outcome.newSyntax = command->isNewSyntax();
  outcome.verb = command->getTokenId();
  outcome.commandId = command->getSubTokenId();
  outcome.objectType = command->getObjectType();
  outcome.outputFormat = command->getOutputFormat();
  outcome.pageSize = command->getPageSize();
  for (KeyValue* option : *command->getKeyValueList()) {
    outcome.options.emplace_back(option->getKey(), option->getValue());
  }
  return outcome;
}

ParseOutcome parseLine(const std::string& typed) { return parseRaw(normalizeLine(typed), true); }

std::string describe(const std::vector<Option>& options) {
  std::string out;
  for (const Option& option : options) {
    if (!out.empty()) out += ' ';
    out += std::to_string(option.first) + "=\"" + option.second + "\"";
  }
  return out;
}

}  // namespace tolmar::testing
