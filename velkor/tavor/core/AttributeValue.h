// One attribute value of the device tree: a variant. An attribute is a name
// and such a value.
#pragma once

#include <string>
#include <utility>

#include "velkor/tavor/common/Any.h"
#include "velkor/tavor/common/Convertible.h"

namespace Core {

class AttributeValue : public Common::Convertible {
 public:
  // Holds the empty text.
  AttributeValue() : value_(std::string()) {}
  // A copy of the text; a null pointer gives a value that holds nothing.
  AttributeValue(const char* text)  // NOLINT: texts convert implicitly, as constants are texts
      : value_(text ? Common::Any(std::string(text)) : Common::Any()) {}
  AttributeValue(const std::string& text) : value_(text) {}  // NOLINT
  explicit AttributeValue(Common::Any value) : value_(std::move(value)) {}

  const Common::Any& value() const { return value_; }
  // The held value's text (the empty text when it holds nothing).
  std::string text() const { return value_.toString(); }
  bool operator==(const AttributeValue& o) const { return value_ == o.value_; }
  bool operator!=(const AttributeValue& o) const { return !(value_ == o.value_); }

 private:
  Common::Any value_;
};

using Attribute = Common::pair<std::string, AttributeValue>;

}  // namespace Core
