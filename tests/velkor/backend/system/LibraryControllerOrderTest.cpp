// The numbering order of the second line's controllers: found below the
// root (working ones first, then failed ones), then bubble-sorted by slot
// with a predicate that is not an ordering. The expected orders are worked
// out by hand, pass by pass, in the comments of each row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/backend/system/LibraryControllerOrder.h"

namespace library_controller_order_test {

struct Controller {
  std::string key;
  const char* slot;  // null: no slot attribute
  bool failed;
};

struct Row {
  const char* what;
  std::vector<Controller> tree;      // under the root, in child order
  std::vector<std::string> numbered;  // keys by controller number
};

std::vector<std::string> order(const std::vector<Controller>& controllers) {
  faketree::Tree tree;
  // A device of another type (with a slot) that is never a controller.
  auto* other = new faketree::Node("ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "SE:", "x", faketree::newRegistry());
  faketree::set(*other, "ATTR_NAME_SLOT", "0");
  tree.add(other);
  for (const Controller& c : controllers) {
    auto* n = new faketree::Node(c.failed ? "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER" : "ATTR_VALUE_TYPE_ARRAY_CONTROLLER",
                                 "AC:", c.key, faketree::newRegistry());
    if (c.slot) faketree::set(*n, "ATTR_NAME_SLOT", c.slot);
    tree.add(n);
  }
  Core::DeviceList found;
  findLibraryControllers(tree.rootPtr(), found);
  sortBySlot(found);
  std::vector<std::string> keys;
  for (const auto& d : found) keys.push_back(static_cast<faketree::Node&>(*d).key());
  return keys;
}

TEST(LibraryControllerOrder, NumberedBySlotAsTheBubbleSortLeavesThem) {
  const Row rows[] = {
      {"distinct slots", {{"a", "5", false}, {"b", "2", false}, {"c", "9", false}}, {"b", "a", "c"}},
      // Found: a5 b2 d7 e7 f- c9 (the failed c comes after every working one).
      // Pass 1 (5 pairs): a5,b2 swap; a5,d7 keep; d7,e7 equal: swap; d7,f- keep; f-,c9 keep
      //   -> b2 a5 e7 d7 f- c9
      // Pass 2 (4 pairs): e7,d7 swap -> b2 a5 d7 e7 f- c9
      // Pass 3 (3 pairs): d7,e7 swap -> b2 a5 e7 d7 f- c9
      // Passes 4 and 5: nothing moves.
      {"failed, equal and missing slots",
       {{"a", "5", false}, {"b", "2", false}, {"c", "9", true}, {"d", "7", false}, {"e", "7", false},
        {"f", nullptr, false}},
       {"b", "a", "e", "d", "f", "c"}},
      // A device without a slot splits the list: 4 and 1 never meet.
      {"slot, none, slot", {{"a", "4", false}, {"b", nullptr, false}, {"c", "1", false}}, {"a", "b", "c"}},
      // A failed controller sorts among the working ones by its slot.
      {"failed in the middle", {{"a", "9", false}, {"b", "1", false}, {"c", "5", true}}, {"b", "c", "a"}},
      // Two equal slots: one pass, one comparison, one exchange.
      {"two equal slots", {{"a", "3", false}, {"b", "3", false}}, {"b", "a"}},
      // Three equal slots: pass 1 gives b c a, pass 2 swaps the first pair.
      {"three equal slots", {{"a", "3", false}, {"b", "3", false}, {"c", "3", false}}, {"c", "b", "a"}},
      // Slot texts are read as decimal numbers: blanks and a sign before the
      // digits, anything after them ignored, no digits giving 0.
      {"slot texts", {{"a", " +12", false}, {"b", "3rd", false}, {"c", "none", false}, {"d", "-1", false}},
       {"d", "c", "b", "a"}},
      {"one controller", {{"a", "7", true}}, {"a"}},
      {"none", {}, {}},
  };
  for (const Row& r : rows) EXPECT_EQ(order(r.tree), r.numbered) << r.what;
}

TEST(LibraryControllerOrder, PredicateIsNotAnOrdering) {
  faketree::Tree tree;
  auto make = [&](const char* key, const char* slot) {
    auto* n = new faketree::Node("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "AC:", key, faketree::newRegistry());
    if (slot) faketree::set(*n, "ATTR_NAME_SLOT", slot);
    return tree.add(n);
  };
  auto two = make("a", "2"), five = make("b", "5"), otherTwo = make("c", "2"), none = make("d", nullptr);
  EXPECT_TRUE(slotSortPredicate(two, five));
  EXPECT_FALSE(slotSortPredicate(five, two));
  EXPECT_FALSE(slotSortPredicate(two, otherTwo));
  EXPECT_FALSE(slotSortPredicate(otherTwo, two));
  EXPECT_TRUE(slotSortPredicate(none, two));
  EXPECT_TRUE(slotSortPredicate(five, none));
}

}  // namespace library_controller_order_test
