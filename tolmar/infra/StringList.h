// A list of strings with the interface the processors use.
#pragma once

#include <cstdint>
#include <string>

#include "tolmar/infra/LinkedList.h"

namespace tolmar {

class StringList {
 public:
  using iterator = LinkedList<std::string>::iterator;

  void append(const std::string& text) { list_.pushBack(text); }
  void removeAll() { list_.clear(); }
  uint32_t getCount() const { return list_.getCount(); }
  iterator begin() const { return list_.begin(); }
  // The string at the iterator; an empty string at the end.
  static const std::string& valueAt(const iterator& it) {
    static const std::string empty;
    return it.isEnd() ? empty : *it;
  }
  std::string popFront() { return list_.isEmpty() ? std::string() : list_.popFront(); }

 private:
  LinkedList<std::string> list_;
};

}  // namespace tolmar
