#include "velkor/tavor/common/CompoundList.h"

const char* const COMPOUND_ATTRIBUTE_VALUE_DELIMITER = "*-*";

namespace Common {

CompoundList::CompoundList(bool allowDuplicates) : allowDuplicates_(allowDuplicates) {}

CompoundList::CompoundList(const std::string& text, bool allowDuplicates)
    : allowDuplicates_(allowDuplicates) {
  GenerateCompoundListFor(text);
}

void CompoundList::GenerateCompoundListFor(const std::string& text) {
  if (text.empty()) return;
  const std::string d = COMPOUND_ATTRIBUTE_VALUE_DELIMITER;
  bool endsWithDelimiter = text.size() >= d.size() && text.compare(text.size() - d.size(), d.size(), d) == 0;
  std::string work = endsWithDelimiter ? text : text + d;
  std::size_t start = 0;
  for (std::size_t at = work.find(d); at != std::string::npos; at = work.find(d, start)) {
    Add(work.substr(start, at - start));
    start = at + d.size();
  }
  if (endsWithDelimiter) Add(std::string());
}

bool CompoundList::contains(const std::string& text) const {
  for (const std::string& item : items_)
    if (item == text) return true;
  return false;
}

void CompoundList::Add(const std::string& text) {
  if (!allowDuplicates_ && contains(text)) return;
  items_.push_back(text);
}

void CompoundList::Merge(const CompoundList& other) {
  for (const std::string& item : other.items_) Add(item);
}

void CompoundList::Merge(const std::string& text) { Merge(CompoundList(text, true)); }

void CompoundList::Remove(const CompoundList& other) {
  for (const std::string& gone : other.items_) {
    if (!contains(gone)) continue;
    for (auto it = items_.begin(); it != items_.end();) {
      if (*it == gone)
        it = items_.erase(it);
      else
        ++it;
    }
  }
}

void CompoundList::Remove(const std::string& text) { Remove(CompoundList(text, false)); }

bool CompoundList::operator==(const CompoundList& other) const {
  if (size() != other.size()) return false;
  for (const std::string& item : items_)
    if (!other.contains(item)) return false;
  return true;
}

std::string CompoundList::toString(const std::string& delimiter) const {
  const std::string d = delimiter.empty() ? std::string(COMPOUND_ATTRIBUTE_VALUE_DELIMITER) : delimiter;
  std::string text;
  bool first = true;
  for (const std::string& item : items_) {
    if (!first) text += d;
    first = false;
    text += item;
  }
  return text;
}

}  // namespace Common
