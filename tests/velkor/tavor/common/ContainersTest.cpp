#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "velkor/tavor/common/Algorithm.h"
#include "velkor/tavor/common/Bitset.h"
#include "velkor/tavor/common/CopyPtr.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/common/Set.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/common/Stack.h"
#include "velkor/tavor/common/Vector.h"

namespace {

using StringMap = Common::map<std::string, std::string>;
using Entry = Common::pair<std::string, std::string>;

std::string keys(const StringMap& m) {
  std::string out;
  for (const Entry& e : m) out += e.first + "=" + e.second + ";";
  return out;
}

// Keys come out in ascending byte order whatever the insertion order.
TEST(CommonMap, EntriesInAscendingKeyOrder) {
  struct Case {
    std::vector<std::string> inserted;
    std::string expected;
  } cases[] = {
      {{"b", "a", "c"}, "a=a;b=b;c=c;"},
      {{"c", "b", "a"}, "a=a;b=b;c=c;"},
      {{"abc", "ab", "a", ""}, "=;a=a;ab=ab;abc=abc;"},  // the shorter first on a common prefix
      {{"b", "B", "a", "_"}, "B=B;_=_;a=a;b=b;"},        // bytes, not case-folded
      {{"ATTR_NAME_STATUS", "ATTR_NAME_MAXIMUM_VALUE"},
       "ATTR_NAME_MAXIMUM_VALUE=ATTR_NAME_MAXIMUM_VALUE;ATTR_NAME_STATUS=ATTR_NAME_STATUS;"},
  };
  for (const Case& c : cases) {
    StringMap m;
    for (const std::string& k : c.inserted) m.insert(Entry(k, k));
    EXPECT_EQ(keys(m), c.expected);
    EXPECT_EQ(m.size(), c.inserted.size());
  }
}

TEST(CommonMap, InsertOfAPresentKeyReplacesItsValue) {
  StringMap m;
  auto first = m.insert(Entry("b", "1"));
  EXPECT_TRUE(first.second);
  m.insert(Entry("a", "2"));
  auto again = m.insert(Entry("b", "3"));
  EXPECT_FALSE(again.second);
  EXPECT_EQ(again.first, first.first);  // the same entry
  EXPECT_EQ(keys(m), "a=2;b=3;");
  EXPECT_EQ(m.size(), 2u);
}

TEST(CommonMap, CachedMissIsReplacedByALaterInsert) {
  StringMap m;
  m.insert(Entry("a", "1"));
  EXPECT_EQ(m.find("k"), m.end());  // the miss is cached
  m.insert(Entry("k", "2"));
  ASSERT_NE(m.find("k"), m.end());
  EXPECT_EQ(m.find("k")->second, "2");
  // operator[] of a cached missing key inserts it at its place.
  EXPECT_EQ(m.find("c"), m.end());
  m["c"] = "3";
  EXPECT_EQ(m.find("c")->second, "3");
  EXPECT_EQ(keys(m), "a=1;c=3;k=2;");
}

TEST(CommonMap, EraseThenFindGivesEnd) {
  StringMap m;
  m.insert(Entry("a", "1"));
  m.insert(Entry("b", "2"));
  EXPECT_EQ(m.find("a")->second, "1");  // cached hit
  EXPECT_EQ(m.erase("a"), 1u);
  EXPECT_EQ(m.find("a"), m.end());
  EXPECT_EQ(m.erase("a"), 0u);
  EXPECT_EQ(keys(m), "b=2;");
  // Erasing the cached entry by position forgets it.
  EXPECT_NE(m.find("b"), m.end());
  m.erase(m.find("b"));
  EXPECT_EQ(m.find("b"), m.end());
  EXPECT_TRUE(m.empty());
}

TEST(CommonMap, IndexInsertsADefaultValue) {
  StringMap m;
  EXPECT_EQ(m["x"], "");
  EXPECT_EQ(m.size(), 1u);
  m["x"] = "y";
  EXPECT_EQ(m["x"], "y");
  EXPECT_EQ(m.size(), 1u);
}

TEST(CommonMap, CopiesAreIndependentAndDropTheCache) {
  StringMap a;
  a.insert(Entry("k", "1"));
  EXPECT_NE(a.find("k"), a.end());
  StringMap b(a);
  b["k"] = "2";
  EXPECT_EQ(a.find("k")->second, "1");
  EXPECT_EQ(b.find("k")->second, "2");
  a = b;
  EXPECT_EQ(a.find("k")->second, "2");
  a.clear();
  EXPECT_EQ(a.find("k"), a.end());
  EXPECT_EQ(b.size(), 1u);
  const StringMap& view = b;
  EXPECT_EQ(view.find("k")->second, "2");
  // A missing key read through end() reads the sentinel's default pair.
  EXPECT_EQ(view.find("none")->first, "");
}

TEST(CommonMap, NumericKeysInNumericOrder) {
  Common::map<unsigned short, int> m;
  for (unsigned short k : {300, 2, 65535, 0}) m.insert(Common::pair<unsigned short, int>(k, k));
  std::vector<unsigned short> order;
  for (const auto& e : m) order.push_back(e.first);
  EXPECT_EQ(order, (std::vector<unsigned short>{0, 2, 300, 65535}));
}

TEST(CommonList, TouchingAListMakesItsSentinel) {
  Common::list<int> untouched;
  EXPECT_EQ(untouched.size(), 0u);
  Common::list<int> l;
  EXPECT_EQ(l.begin(), l.end());
  l.push_back(1);
  l.push_back(3);
  auto it = l.insert(--l.end(), 2);
  EXPECT_EQ(*it, 2);
  std::vector<int> seen(l.begin(), l.end());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  l.erase(it);
  Common::list<int> copy(l);
  l.clear();
  EXPECT_EQ(l.size(), 0u);
  EXPECT_EQ(copy.size(), 2u);
  copy = copy;
  EXPECT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy.front(), 1);
  EXPECT_EQ(copy.back(), 3);
}

TEST(CommonSort, BubbleSortMovesValuesNotNodes) {
  auto less = [](int a, int b) { return a < b; };
  Common::list<int> none;
  Common::sort(none.begin(), none.end(), less);
  EXPECT_EQ(none.size(), 0u);
  Common::list<int> one;
  one.push_back(7);
  Common::sort(one.begin(), one.end(), less);
  EXPECT_EQ(one.front(), 7);

  Common::list<int> l;
  for (int v : {3, 1, 2}) l.push_back(v);
  std::vector<Common::ListNode<int>*> nodes;
  for (auto it = l.begin(); it != l.end(); ++it) nodes.push_back(it.node());
  Common::sort(l.begin(), l.end(), less);
  std::vector<int> values;
  std::vector<Common::ListNode<int>*> after;
  for (auto it = l.begin(); it != l.end(); ++it) {
    values.push_back(*it);
    after.push_back(it.node());
  }
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(after, nodes);

  // Works on standard iterators too.
  std::list<std::string> s{"b", "c", "a"};
  Common::sort(s.begin(), s.end(), [](const std::string& a, const std::string& b) { return a < b; });
  EXPECT_EQ(s, (std::list<std::string>{"a", "b", "c"}));
}

TEST(CommonAlgorithms, FindMinAndTransform) {
  Common::list<int> l;
  for (int v : {4, 5, 6}) l.push_back(v);
  EXPECT_EQ(*Common::find(l.begin(), l.end(), 5), 5);
  EXPECT_EQ(Common::find(l.begin(), l.end(), 9), l.end());
  EXPECT_EQ(*Common::find_if(l.begin(), l.end(), [](int v) { return v > 4; }), 5);
  unsigned a = 3, b = 3, c = 2;
  EXPECT_EQ(&Common::min(a, b), &b);  // ties give the second
  EXPECT_EQ(&Common::min(c, a), &c);
  std::vector<int> out(3);
  auto end = Common::transform(l.begin(), l.end(), out.begin(), [](int v) { return v * 2; });
  EXPECT_EQ(end, out.end());
  EXPECT_EQ(out, (std::vector<int>{8, 10, 12}));
  int x = 1, y = 2;
  Common::swap(x, y);
  EXPECT_EQ(x * 10 + y, 21);
}

struct Counted {
  explicit Counted(int* d) : deleted(d) {}
  virtual ~Counted() { ++*deleted; }
  int* deleted;
};
struct DerivedCounted : Counted {
  using Counted::Counted;
};

TEST(CommonSharedPtr, CountsAreSharedAndTheLastReleaseDeletes) {
  Common::shared_ptr<int> empty;
  EXPECT_EQ(empty.use_count(), 1u);
  EXPECT_FALSE(empty);
  Common::shared_ptr<int> emptyCopy(empty);
  EXPECT_EQ(empty.use_count(), 2u);

  int deleted = 0;
  {
    Common::shared_ptr<Counted> a(new Counted(&deleted));
    a = a;
    EXPECT_EQ(a.use_count(), 1u);
    Common::shared_ptr<Counted> b(a);
    Common::shared_ptr<Counted> c;
    c = b;
    EXPECT_EQ(a.use_count(), 3u);
    EXPECT_TRUE(a == c);
    c = Common::shared_ptr<Counted>();
    EXPECT_EQ(a.use_count(), 2u);
    Common::list<Common::shared_ptr<Counted>> l;
    l.push_back(a);
    EXPECT_NE(Common::find(l.begin(), l.end(), b), l.end());  // by object pointer
    EXPECT_EQ(Common::find(l.begin(), l.end(), c), l.end());
  }
  EXPECT_EQ(deleted, 1);

  {
    Common::shared_ptr<DerivedCounted> d(new DerivedCounted(&deleted));
    Common::shared_ptr<Counted> base(d);
    EXPECT_EQ(d.use_count(), 2u);
    Common::shared_ptr<DerivedCounted> back = base.dynamicCast<DerivedCounted>();
    EXPECT_EQ(back.get(), d.get());
    EXPECT_EQ(d.use_count(), 3u);
    Common::shared_ptr<int> none;
    EXPECT_FALSE(Common::shared_ptr<Counted>(new Counted(&deleted)).dynamicCast<DerivedCounted>());
  }
  EXPECT_EQ(deleted, 3);
}

TEST(CommonCopyPtr, ByteBufferCopiesAreIndependent) {
  Common::copy_ptr<unsigned char> a = Common::copy_ptr<unsigned char>::bytes(1536);
  for (int i = 0; i < 1536; ++i) a[i] = static_cast<unsigned char>(i * 7);
  Common::copy_ptr<unsigned char> b(a);
  ASSERT_NE(b.get(), a.get());
  EXPECT_TRUE(b.isByteBuffer());
  EXPECT_EQ(b.byteSize(), 1536u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(a.get()), 1536),
            std::string(reinterpret_cast<char*>(b.get()), 1536));
  b[0] = 0xAA;
  EXPECT_EQ(a[0], 0);
  Common::copy_ptr<unsigned int> one(new unsigned int(42));
  Common::copy_ptr<unsigned int> oneCopy;
  oneCopy = one;
  EXPECT_EQ(*oneCopy, 42u);
  Common::copy_ptr<unsigned int> many(new unsigned int[3]{1, 2, 3}, 3);
  Common::copy_ptr<unsigned int> manyCopy(many);
  EXPECT_EQ(manyCopy[2], 3u);
  Common::copy_ptr<unsigned int> null;
  Common::copy_ptr<unsigned int> nullCopy(null);
  EXPECT_FALSE(nullCopy);
}

TEST(CommonVectorSetStackBitset, BuiltOnTheMap) {
  Common::vector<std::string> v;
  v.push_back("x");
  v.push_back("y");
  EXPECT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1], "y");
  std::string joined;
  for (const std::string& s : v) joined += s;
  EXPECT_EQ(joined, "xy");
  auto end = v.end();
  ++end;  // stays at the end
  EXPECT_EQ(end, v.end());

  Common::set<std::string> s;
  EXPECT_TRUE(s.insert("b").second);
  EXPECT_TRUE(s.insert("a").second);
  EXPECT_FALSE(s.insert("b").second);
  std::string order;
  for (const std::string& x : s) order += x;
  EXPECT_EQ(order, "ab");
  EXPECT_NE(s.find("a"), s.end());

  Common::stack<int> st;
  st.push(1);
  st.push(2);
  EXPECT_EQ(st.top(), 2);
  st.pop();
  EXPECT_EQ(st.top(), 1);
  EXPECT_EQ(st.size(), 1u);

  Common::bitset<256> bits;
  EXPECT_FALSE(bits.test(9));
  bits.set(9);
  bits.set(255);
  bits.set(256);  // outside: ignored
  EXPECT_TRUE(bits.test(9));
  EXPECT_EQ(bits.data()[1], 0x02);
  EXPECT_EQ(bits.data()[31], 0x80);
}

}  // namespace
