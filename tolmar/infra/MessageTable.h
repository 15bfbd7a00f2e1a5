// Constant tables of numbered texts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolmar {

struct MessageRow {
  int32_t id;
  const char* text;
};

struct TemplateRow {
  int32_t number;
  const char* text;
};

extern const MessageRow kMessageRows[];
extern const size_t kMessageRowCount;
extern const TemplateRow kTemplateRows[];
extern const size_t kTemplateRowCount;

}  // namespace tolmar
