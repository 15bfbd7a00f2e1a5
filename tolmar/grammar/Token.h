// Tokens that the command scanner produces, with their values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tolmar/infra/ArrayList.h"

namespace tolmar {

// Overwrites the text with zeros (it may hold a key or a pass phrase).
void wipeText(std::string& text);

// Abstract value of a token.
class TokenValue {
 public:
  virtual ~TokenValue() = default;
  // Does nothing, in the base and in both value kinds.
  virtual void touch() {}
  // A new string with the value's text.
  virtual std::string toString() const = 0;
};

class TokenValueInt : public TokenValue {
 public:
  explicit TokenValueInt(int32_t value) : value_(value) {}
  std::string toString() const override { return std::to_string(value_); }
  int32_t getValue() const { return value_; }

 private:
  int32_t value_;
};

// Owns a copy of the lexeme text. The text is wiped when the value dies,
// since it may be a pass phrase or a security key.
class TokenValueStr : public TokenValue {
 public:
  explicit TokenValueStr(std::string text) : text_(std::move(text)) {}
  ~TokenValueStr() override;
  std::string toString() const override { return text_; }
  const std::string& getValue() const { return text_; }

 private:
  std::string text_;
};

class Token {
 public:
  Token(int32_t id, std::unique_ptr<TokenValue> value) : id_(id), value_(std::move(value)) {}
  virtual ~Token() = default;
  Token(const Token&) = delete;
  Token& operator=(const Token&) = delete;

  int32_t getId() const { return id_; }
  TokenValue* getValue() const { return value_.get(); }
  bool isMatched() const { return matched_ != 0; }
  void setMatched(int32_t matched) { matched_ = matched; }

 private:
  int32_t id_;
  std::unique_ptr<TokenValue> value_;
  int32_t matched_ = 0;
};

// The tokens of one pass over a line. The list holds raw pointers; whoever
// discards it first deletes its tokens through deleteTokenList.
using TokenList = ArrayList<Token*>;

void deleteTokenList(TokenList* list);

struct TokenListDeleter {
  void operator()(TokenList* list) const { deleteTokenList(list); }
};
using TokenListPtr = std::unique_ptr<TokenList, TokenListDeleter>;

}  // namespace tolmar
