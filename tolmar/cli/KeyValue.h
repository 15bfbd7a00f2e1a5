// One option of a parsed command: a token number and its text.
#pragma once

#include <cstdint>
#include <string>

namespace tolmar {

class KeyValue {
 public:
  KeyValue(uint16_t key, std::string value) : key_(key), value_(std::move(value)) {}
  virtual ~KeyValue();

  uint16_t getKey() const { return key_; }
  void setKey(uint16_t key) { key_ = key; }
  std::string getValue() const { return value_; }
  const std::string& valueText() const { return value_; }
  void setValue(std::string value) { value_ = std::move(value); }

  // The text read as a decimal integer the way atoi reads it: leading blanks,
  // an optional sign, digits up to the first other character; 0 without a
  // leading digit. Values beyond the 32-bit range saturate.
  int32_t getValueAsInt() const;
  int32_t getIntValue() const { return getValueAsInt(); }
  // Low 8 bits of the number (controller numbers, which the front end keeps below 251).
  uint8_t getUCharValue() const { return static_cast<uint8_t>(getValueAsInt()); }
  // True when the number fits 16 bits unsigned (enclosure ids, slots); stores it.
  bool getUShortValue(uint16_t* out) const;

  static int32_t toInt(const KeyValue& option) { return option.getValueAsInt(); }
  static int32_t textToInt(const std::string& text);

 private:
  uint16_t key_;
  std::string value_;
};

}  // namespace tolmar
