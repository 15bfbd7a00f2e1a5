// Controller properties that "/cx show <word>" shows as one row read by one
// controller-data getter, as a table.
#pragma once

#include <cstdint>
#include <string>

namespace tolmar {

class Adapter;

// How a property's value becomes its text.
enum class PropertyText : uint8_t {
  kFormat,         // the value through the entry's printf format
  kOneIsOn,        // 1 "ON", else "OFF"
  kZeroIsOn,       // 0 "ON", else "OFF" (the field is a disable flag)
  kNonZeroIsOn,    // not 0 "ON", else "OFF"
  kOneIsOff,       // 1 "OFF", else "ON"
  kOneIsDisabled,  // 1 "Disabled", else "Enabled"
  kLoadBalance,    // 0 "ON", 1 "OFF", else empty
  kCoercion,       // 0 "Disabled", 2 "1GB", else "128MB"
};

struct SimpleProperty {
  uint16_t key;         // grammar token of the word
  const char* label;    // "Ctrl_Prop"; "%s" takes the wording's word
  const char* altWord;  // the word for %s in the alternative wording
  const char* word;     // the word for %s otherwise
  int32_t (*read)(Adapter* adapter, uint32_t* value);
  PropertyText text;
  const char* format;   // for kFormat
  const char* failure;  // "ErrMsg" of a failed read; "%s" takes the label
};

// The entry of a word's key, or null.
const SimpleProperty* findSimpleProperty(uint16_t key);
// The label in the current wording.
std::string simplePropertyLabel(const SimpleProperty& property, bool altWording);
// The value text of a read value.
std::string simplePropertyText(const SimpleProperty& property, uint32_t value);
// The failure text.
std::string simplePropertyFailure(const SimpleProperty& property, bool altWording);

}  // namespace tolmar
