// The library's map: pairs kept in the order they were first set and searched
// in that order. Setting a key that is present replaces its value in place.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "velkor/tavor/common/Convertible.h"

namespace Common {

template <class Key, class Value>
class map : public Convertible {
 public:
  using value_type = pair<Key, Value>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  // Replaces the value of a present key, or appends the pair.
  void set(const Key& key, const Value& value) {
    if (Value* v = findValue(key)) {
      *v = value;
    } else {
      items_.emplace_back(key, value);
    }
  }
  // The value of the key, or none.
  const Value* find(const Key& key) const {
    for (const value_type& item : items_)
      if (item.first == key) return &item.second;
    return nullptr;
  }
  bool contains(const Key& key) const { return find(key) != nullptr; }
  // Removes the key; false when it was not present.
  bool erase(const Key& key) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (it->first == key) {
        items_.erase(it);
        return true;
      }
    }
    return false;
  }
  void clear() { items_.clear(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  Value* findValue(const Key& key) {
    for (value_type& item : items_)
      if (item.first == key) return &item.second;
    return nullptr;
  }

  std::vector<value_type> items_;
};

}  // namespace Common
