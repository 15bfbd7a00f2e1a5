#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tolmar/infra/ArrayList.h"
#include "tolmar/infra/LinkedList.h"
#include "tolmar/infra/StringList.h"

namespace tolmar {
namespace {

template <typename T>
std::vector<T> contents(const LinkedList<T>& list) {
  std::vector<T> out;
  for (auto it = list.begin(); !it.isEnd(); ++it) out.push_back(*it);
  return out;
}

int compareInts(const void* a, const void* b) {
  return *static_cast<const int*>(a) - *static_cast<const int*>(b);
}

TEST(ArrayListTest, GrowsByFourFromTheCurrentCapacity) {
  struct Case {
    uint16_t initial;
    std::vector<uint16_t> capacityAfterEachAdd;
  };
  const Case cases[] = {
      {0, {4, 4, 4, 4, 8}},
      {3, {3, 3, 3, 7, 7, 7, 7, 11}},
  };
  for (const Case& c : cases) {
    ArrayList<int> list(c.initial);
    EXPECT_EQ(list.hasStorage(), c.initial != 0);
    for (size_t i = 0; i < c.capacityAfterEachAdd.size(); ++i) {
      list.add(static_cast<int>(i * 10));
      EXPECT_EQ(list.getCapacity(), c.capacityAfterEachAdd[i]) << "initial " << c.initial;
    }
    for (uint16_t i = 0; i < list.getCount(); ++i) EXPECT_EQ(list.get(i), i * 10);
  }
}

TEST(ArrayListTest, RemoveShiftsDownAndIgnoresIndexesPastTheEnd) {
  ArrayList<int> list(4);
  for (int v : {1, 2, 3}) list.add(v);
  list.remove(3);
  list.remove(8);
  EXPECT_EQ(list.getCount(), 3);
  list.remove(0);
  ASSERT_EQ(list.getCount(), 2);
  EXPECT_EQ(list.get(0), 2);
  EXPECT_EQ(list.get(1), 3);
  EXPECT_EQ(list.getCapacity(), 4);
}

TEST(ArrayListTest, SortsWithAQsortComparison) {
  ArrayList<int> empty(0);
  empty.sort(compareInts);
  EXPECT_EQ(empty.getCount(), 0);
  ArrayList<int> list;
  for (int v : {5, -1, 3, 3, 0}) list.add(v);
  list.sort(compareInts);
  std::vector<int> got;
  for (ArrayListIterator<int> it(&list); !it.isDone(); it.next()) got.push_back(it.currentItem());
  EXPECT_EQ(got, (std::vector<int>{-1, 0, 3, 3, 5}));
}

TEST(ArrayListTest, SortsRecordsThatAreNotTriviallyCopyable) {
  ArrayList<std::string> list;
  for (const char* v : {"c", "a", "b"}) list.add(v);
  list.sort([](const void* a, const void* b) {
    return static_cast<const std::string*>(a)->compare(*static_cast<const std::string*>(b));
  });
  EXPECT_EQ(list.get(0), "a");
  EXPECT_EQ(list.get(2), "c");
}

TEST(ArrayListIteratorTest, WalksEveryElementThenIsDone) {
  ArrayList<int> list;
  ArrayListIterator<int> none(&list);
  EXPECT_TRUE(none.isDone());
  list.add(7);
  list.add(9);
  ArrayListIterator<int> it(&list);
  EXPECT_EQ(it.currentItem(), 7);
  it.next();
  EXPECT_EQ(it.currentItem(), 9);
  it.next();
  EXPECT_TRUE(it.isDone());
  it.first();
  EXPECT_FALSE(it.isDone());
}

TEST(LinkedListTest, NewListIsEmptyAndItsEndDereferencesToADefault) {
  LinkedList<int> list;
  EXPECT_EQ(list.getCount(), 0u);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_TRUE(list.begin().isEnd());
  EXPECT_EQ(*list.begin(), 0);
  LinkedList<int*> pointers;
  EXPECT_EQ(*pointers.begin(), nullptr);
}

TEST(LinkedListTest, PushFrontAndBackKeepOrder) {
  LinkedList<int> list;
  list.pushFront(1);
  list.pushBack(2);
  list.pushFront(0);
  EXPECT_EQ(contents(list), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list.popFront(), 0);
  EXPECT_EQ(contents(list), (std::vector<int>{1, 2}));
}

TEST(LinkedListTest, EraseRemovesOnlyTheFirstOccurrence) {
  LinkedList<int> list;
  for (int v : {4, 7, 4}) list.pushBack(v);
  list.erase(4);
  EXPECT_TRUE(list.wasFound());
  EXPECT_EQ(contents(list), (std::vector<int>{7, 4}));
  auto it = list.find(4);
  EXPECT_TRUE(list.wasFound());
  EXPECT_EQ(*it, 4);
  list.erase(99);
  EXPECT_FALSE(list.wasFound());
  EXPECT_EQ(list.getCount(), 2u);
}

// Inserting a value that the list already holds returns the new node, not
// the first equal one: later writes through the result land where expected.
TEST(LinkedListTest, InsertAfterReturnsTheInsertedNode) {
  LinkedList<int> list;
  list.pushBack(5);
  auto second = list.insertAfter(5, list.begin());
  *second = 6;
  EXPECT_EQ(contents(list), (std::vector<int>{5, 6}));
  list.insertAfter(1, list.beforeBegin());
  list.insertAfter(9, list.end());
  EXPECT_EQ(contents(list), (std::vector<int>{1, 5, 6, 9}));
  LinkedList<int>::iterator nowhere;
  list.insertAfter(3, nowhere);
  EXPECT_EQ(list.getCount(), 4u);
}

TEST(LinkedListTest, AssignmentCopiesInOrderAndSelfAssignmentKeepsTheList) {
  LinkedList<int> three;
  for (int v : {1, 2, 3}) three.pushBack(v);
  LinkedList<int> five;
  for (int v : {9, 9, 9, 9, 9}) five.pushBack(v);
  five = three;
  EXPECT_EQ(contents(five), (std::vector<int>{1, 2, 3}));
  LinkedList<int>& alias = three;
  three = alias;
  EXPECT_EQ(contents(three), (std::vector<int>{1, 2, 3}));
  LinkedList<int> copy(three);
  EXPECT_EQ(contents(copy), (std::vector<int>{1, 2, 3}));
}

// Reading past the end must not grow the list with empty elements.
TEST(LinkedListTest, AtIsBoundsChecked) {
  LinkedList<int*> list;
  int a = 1;
  list.pushBack(&a);
  EXPECT_EQ(list.at(0), &a);
  EXPECT_THROW(list.at(2), std::out_of_range);
  EXPECT_THROW(list.at(-1), std::out_of_range);
  EXPECT_EQ(list.getCount(), 1u);
  LinkedList<int*> empty;
  EXPECT_THROW(empty.at(0), std::out_of_range);
  EXPECT_EQ(empty.getCount(), 0u);
}

TEST(StringListTest, AppendsInOrderAndEmptiesOut) {
  StringList list;
  EXPECT_EQ(StringList::valueAt(list.begin()), "");
  list.append("a");
  list.append("b");
  EXPECT_EQ(list.getCount(), 2u);
  auto it = list.begin();
  EXPECT_EQ(StringList::valueAt(it), "a");
  ++it;
  EXPECT_EQ(StringList::valueAt(it), "b");
  ++it;
  EXPECT_TRUE(it.isEnd());
  EXPECT_EQ(list.popFront(), "a");
  list.removeAll();
  EXPECT_EQ(list.getCount(), 0u);
  EXPECT_EQ(list.popFront(), "");
}

}  // namespace
}  // namespace tolmar
