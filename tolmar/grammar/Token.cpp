#include "tolmar/grammar/Token.h"

#include <cstring>

namespace tolmar {

TokenValueStr::~TokenValueStr() {
  if (!text_.empty()) {
    volatile char* p = text_.data();
    for (size_t i = 0; i < text_.size(); ++i) p[i] = 0;
  }
}

void deleteTokenList(TokenList* list) {
  if (list == nullptr) return;
  for (uint16_t i = 0; i < list->getCount(); ++i) delete list->get(i);
  delete list;
}

}  // namespace tolmar
