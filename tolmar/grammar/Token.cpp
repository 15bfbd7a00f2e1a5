#include "tolmar/grammar/Token.h"

#include <cstring>

namespace tolmar {

void wipeText(std::string& text) {
  volatile char* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
}

TokenValueStr::~TokenValueStr() { wipeText(text_); }

void deleteTokenList(TokenList* list) {
  if (list == nullptr) return;
  for (uint16_t i = 0; i < list->getCount(); ++i) delete list->get(i);
  delete list;
}

}  // namespace tolmar
