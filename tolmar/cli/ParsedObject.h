// Base of a parsed command: the verb and the controller number.
#pragma once

#include <cstdint>
#include <memory>

namespace tolmar {

class ParsedObject {
 public:
  static constexpr uint16_t kNoVerb = 0xFFFF;
  static constexpr uint8_t kNoController = 255;
  static constexpr uint8_t kAllControllers = 252;

  ParsedObject(uint16_t tokenId, uint8_t ctrlNum) : tokenId_(tokenId), ctrlNum_(ctrlNum) {}
  virtual ~ParsedObject() = 0;

  // A new, empty object of the same kind.
  virtual std::unique_ptr<ParsedObject> create() const = 0;

  uint16_t getTokenId() const { return tokenId_; }
  uint8_t getCtrlNum() const { return ctrlNum_; }
  void setCtrlNum(uint8_t ctrlNum) { ctrlNum_ = ctrlNum; }

 protected:
  uint16_t tokenId_;
  uint8_t ctrlNum_;
  uint8_t newSyntax_ = 0;
};

inline ParsedObject::~ParsedObject() = default;

}  // namespace tolmar
