// Several texts carried as one attribute value: the items joined by "*-*".
// A text that ends with the delimiter has an empty last item; items compare
// byte for byte.
#pragma once

#include <cstddef>
#include <string>

#include "velkor/tavor/common/List.h"

extern const char* const COMPOUND_ATTRIBUTE_VALUE_DELIMITER;

namespace Common {

class CompoundList {
 public:
  using const_iterator = ListIterator<std::string, const std::string&, const std::string*>;

  explicit CompoundList(bool allowDuplicates);
  CompoundList(const std::string& text, bool allowDuplicates);

  // Appends the items of the joined text (the list is not cleared first).
  void GenerateCompoundListFor(const std::string& text);
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  bool contains(const std::string& text) const;
  // Appends the text unless duplicates are refused and it is present.
  void Add(const std::string& text);
  void Merge(const CompoundList& other);
  void Merge(const std::string& text);
  // Removes every item equal to one of the other's items.
  void Remove(const CompoundList& other);
  void Remove(const std::string& text);
  void Clear() { items_.clear(); }
  std::size_t size() const { return items_.size(); }
  // Same number of items, and every item of this list is in the other.
  bool operator==(const CompoundList& other) const;
  // The items joined by the delimiter ("*-*" when it is empty).
  std::string toString(const std::string& delimiter = std::string()) const;

 private:
  list<std::string> items_;
  bool allowDuplicates_;
};

}  // namespace Common
