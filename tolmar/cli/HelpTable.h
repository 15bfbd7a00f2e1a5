// The fixed help table: usage lines, detailed descriptions, closing note.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace tolmar {

// The help tags of one row: a short fixed list, built at compile time so that
// the large table needs no start-up code.
class HelpTags {
 public:
  static constexpr size_t kCapacity = 8;
  constexpr HelpTags(std::initializer_list<unsigned> tags) {
    for (unsigned tag : tags) {
      if (count_ == kCapacity) throw "a help row has more tags than HelpTags holds";
      values_[count_++] = tag;
    }
  }
  constexpr const unsigned* begin() const { return values_; }
  constexpr const unsigned* end() const { return values_ + count_; }
  constexpr size_t size() const { return count_; }
  constexpr unsigned back() const { return values_[count_ - 1]; }

 private:
  unsigned values_[kCapacity] = {};
  size_t count_ = 0;
};

struct HelpRow {
  HelpTags tags;               // help tags (token numbers)
  const char* text;            // "%s" stands for the program's name
  uint32_t requiredCommandId;  // 0, or hidden when no processor serves this id
  uint32_t edition;            // 0, or the edition condition (255, 2, 3)
};

extern const HelpRow kHelpRows[];
extern const size_t kHelpRowCount;

}  // namespace tolmar
