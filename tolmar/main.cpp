// tolmar: configures and inspects controllers with object-path commands.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/Select.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CmdToolManager.h"
#include "tolmar/cli/CtMain.h"
#include "tolmar/processors/ProcessorSets.h"

#if __has_include("tolmar/grammar/Tokenizer.h")
#include "tolmar/grammar/Tokenizer.h"
#define TOLMAR_HAVE_GRAMMAR 1
#endif

namespace {

void outOfMemory() {
  std::fputs("Not enough memory to continue.\n\n", stdout);
  std::fflush(stdout);
  std::exit(1);
}

#ifdef TOLMAR_HAVE_GRAMMAR
tolmar::ParsedLine parseWithGrammar(const std::string& line, tolmar::CmdObject* command) {
  tolmar::Tokenizer tokenizer;
  tolmar::ParsedLine parsed;
  tolmar::TokenList* tokens = tokenizer.tokenize(line.c_str(), command);
  parsed.helpFallback = tokenizer.helpFallback();
  if (tokens == nullptr) return parsed;
  parsed.accepted = true;
  for (uint16_t i = 0; i < tokens->getCount(); ++i) {
    tolmar::Token* token = tokens->get(i);
    if (token == nullptr) continue;
    std::string text = token->getValue() != nullptr ? token->getValue()->toString() : "";
    parsed.tokens.emplace_back(token->getId(), text);
  }
  return parsed;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(outOfMemory);
  std::string error;
  if (!platform::selectOsFromEnvironment(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
#ifdef TOLMAR_HAVE_GRAMMAR
  tolmar::setLineParser(&parseWithGrammar);
#endif
  tolmar::installProcessorSets();
  return tolmar::exitStatusOf(tolmar::CtMain::main(argc, argv));
}
