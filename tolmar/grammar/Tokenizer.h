// The parse driver: runs the legacy grammar, then the object-path grammar,
// and falls back to the general help line when neither accepts the line.
#pragma once

#include <cstdint>

#include "tolmar/grammar/Token.h"

namespace tolmar {

class CmdObject;

// The internal help line, parsed when no grammar accepts the given one.
inline constexpr const char* kHelpLine = "pleh ? ";

// Parses the line into the command object. Returns the token list of the
// accepted line (the caller owns it), or null when neither grammar accepted
// it. A legacy line comes back with the command's new-syntax flag clear.
TokenList* parseCommandLine(const char* line, CmdObject* command);

class Tokenizer {
 public:
  Tokenizer() = default;
  virtual ~Tokenizer();
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  // Returns the token list (owned by the tokenizer) or null.
  TokenList* tokenize(const char* line, CmdObject* command);

  bool helpFallback() const { return helpFallback_ != 0; }
  TokenList* tokens() const { return tokens_; }

 private:
  uint8_t helpFallback_ = 0;
  TokenList* tokens_ = nullptr;
};

}  // namespace tolmar
