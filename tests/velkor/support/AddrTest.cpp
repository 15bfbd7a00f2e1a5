#include <gtest/gtest.h>

#include <string>

#include "tests/support/Golden.h"
#include "tests/velkor/support/CaptureStream.h"
#include "velkor/support/Addr.h"

namespace {

constexpr uint64_t U = kUnsetId;
constexpr uint64_t UC = kUnsetChunkId;

}  // namespace

TEST(AddrTest, KindsDecidedBySetIds) {
  struct Case {
    uint64_t ctl, arr, ld, ch, dev, chunk, item, phy;
    int kind;
  };
  const Case cases[] = {
      {U, U, U, U, U, UC, U, U, Addr::kInvalid},
      {0, U, U, U, U, UC, U, U, Addr::kController},
      {0, 1, U, U, U, UC, U, U, Addr::kArray},
      {0, 1, 2, U, U, UC, U, U, Addr::kInvalid},
      {0, 1, U, U, U, UC, U, 3, Addr::kInvalid},
      {0, U, 2, U, U, UC, U, U, Addr::kLogicalDrive},
      {0, U, 2, U, U, 7, U, U, Addr::kChunk},
      {0, U, 2, 1, U, UC, U, U, Addr::kInvalid},
      {0, U, U, 1, 2, UC, U, U, Addr::kDevice},
      {0, U, U, 1, 2, UC, 4, U, Addr::kItem},
      {0, U, U, 1, 2, UC, 4, 5, Addr::kSasPhy},
      {0, U, U, 1, 2, UC, U, 5, Addr::kSasPhy},
      {0, U, U, 1, 2, 9, U, U, Addr::kChunk},
      {0, U, U, 1, 2, 9, 4, U, Addr::kInvalid},
      {0, U, U, 1, 2, 9, U, 5, Addr::kInvalid},
      {0, U, U, 1, U, UC, U, U, Addr::kChannel},
      {0, U, U, 1, U, 9, 4, 5, Addr::kChannel},
      {0, U, U, U, U, UC, U, 5, Addr::kSasPhy},
      {0, U, U, U, 2, UC, U, U, Addr::kInvalid},
      {0, U, U, U, U, 9, U, U, Addr::kInvalid},
      // Only exactly the unset value is unset: 0xFFFFFFFF is a set id.
      {0xFFFFFFFF, U, U, U, U, UC, U, U, Addr::kController},
      {0, U, U, U, U, 0x7FFFFFFF, U, U, Addr::kInvalid},
  };
  for (const auto& c : cases) {
    Addr a(c.ctl, c.arr, c.ld, c.ch, c.dev, c.chunk, c.item, c.phy);
    EXPECT_EQ(a.getType(), c.kind) << c.ctl << "/" << c.arr << "/" << c.ld << "/" << c.ch << "/"
                                   << c.dev << "/" << c.chunk << "/" << c.item << "/" << c.phy;
    EXPECT_EQ(a.isValid(), c.kind != Addr::kInvalid);
  }
}

TEST(AddrTest, ConstructorsAndClear) {
  Addr a;
  EXPECT_EQ(a.getType(), Addr::kInvalid);
  EXPECT_EQ(a.getChunkID(), UC);
  Addr c(3);
  EXPECT_EQ(c.getType(), Addr::kController);
  EXPECT_EQ(c.getAdapterID(), 3u);
  c.clear();
  EXPECT_TRUE(c.IsEqual(Addr()));

  address old{1, -1, 2, 3, 4};
  Addr fromOld(old);
  EXPECT_EQ(fromOld.getArrayID(), 0xFFFFFFFFFFFFFFFFull);  // sign-extended
  EXPECT_EQ(fromOld.getChunkID(), UC);
  EXPECT_EQ(fromOld.getItemID(), U);
  EXPECT_EQ(fromOld.getSASPhyID(), U);
}

TEST(AddrTest, CopyDropsChunkIdButAssignmentKeepsIt) {
  Addr chunk(0, U, 2, U, U, 7, U, U);
  ASSERT_EQ(chunk.getType(), Addr::kChunk);
  Addr copied(chunk);
  EXPECT_EQ(copied.getType(), Addr::kLogicalDrive);
  Addr assigned;
  assigned = chunk;
  EXPECT_EQ(assigned.getType(), Addr::kChunk);
  EXPECT_TRUE(assigned.IsEqual(chunk));
  EXPECT_FALSE(copied.IsEqual(chunk));
}

TEST(AddrTest, Addr2KindsAndAssignment) {
  Addr2 none(KESTLIB_TYPE_NONE, 0, U, U, U, U, UC, U, U);
  EXPECT_EQ(none.getType(), Addr::kInvalid);
  Addr2 onlyType(KESTLIB_TYPE_VELK, U, U, U, U, U, UC, U, U);
  EXPECT_EQ(onlyType.getType(), Addr::kKestlibOnly);
  EXPECT_TRUE(onlyType.isValid());
  Addr2 ctl(KESTLIB_TYPE_VELK, 0, U, U, U, U, UC, U, U);
  EXPECT_EQ(ctl.getType(), Addr::kController);

  Addr2 source(KESTLIB_TYPE_VELK, 1, U, U, 2, 3, 8, 4, 5);
  source.setAppName("velkor");
  Addr2 target(static_cast<EnumKestlibType>(1), 9, 9, 9, 9, 9, 6, 9, 6);
  target = source;
  EXPECT_EQ(target.getChunkID(), 6u);   // kept
  EXPECT_EQ(target.getSASPhyID(), 6u);  // kept
  EXPECT_EQ(target.getItemID(), 4u);
  EXPECT_EQ(target.getKestlibType(), KESTLIB_TYPE_VELK);
  EXPECT_STREQ(target.getAppName(), "velkor");

  Addr2 fromPlain(static_cast<EnumKestlibType>(1), 9, 9, 9, 9, 9, 6, 9, 6);
  fromPlain.setAppName("other");
  fromPlain = static_cast<const Addr&>(source);
  EXPECT_EQ(fromPlain.getKestlibType(), 1);
  EXPECT_STREQ(fromPlain.getAppName(), "other");
  EXPECT_EQ(fromPlain.getDeviceID(), 3u);

  Addr2 copied(source);
  EXPECT_EQ(copied.getChunkID(), UC);
  EXPECT_STREQ(copied.getAppName(), "velkor");
  copied.clear();
  EXPECT_STREQ(copied.getAppName(), "velkor");
  EXPECT_EQ(copied.getKestlibType(), KESTLIB_TYPE_NONE);
}

TEST(AddrTest, Addr2EqualityIgnoresAppNameAndAppNameIsCut) {
  Addr2 a(KESTLIB_TYPE_VELK, 0, U, U, U, U, UC, U, U);
  Addr2 b(a);
  b.setAppName("x");
  EXPECT_TRUE(a.IsEqual2(b));
  b.setKestlibType(static_cast<EnumKestlibType>(1));
  EXPECT_FALSE(a.IsEqual2(b));
  a.setAppName("an application name well beyond the field");
  EXPECT_EQ(std::string(a.getAppName()), std::string("an application name well be"));
  a.setAppName(nullptr);
  EXPECT_STREQ(a.getAppName(), "");
}

TEST(AddrTest, CollectionsCopyAndCompare) {
  Addr chunk(0, U, 2, U, U, 7, U, U);
  Addr dev(0, U, U, 1, 2, UC, U, U);
  AddrCollection c;
  c.addAddr(chunk);
  c.addAddr(dev);
  ASSERT_EQ(c.getAddrCount(), 2u);
  EXPECT_EQ(c.getAddr(0).getChunkID(), UC);
  EXPECT_EQ(c.getAddr(0).getType(), Addr::kLogicalDrive);

  AddrCollection reversed;
  reversed.addAddr(dev);
  reversed.addAddr(chunk);
  EXPECT_NE(c, reversed);
  AddrCollection copy(c);
  EXPECT_EQ(copy, c);
  copy.removeAddr();
  EXPECT_EQ(copy.getAddrCount(), 0u);
  EXPECT_EQ(c.getAddrCount(), 2u);

  Addr2Collection c2;
  Addr2 a2(KESTLIB_TYPE_VELK, 0, U, U, 1, 2, 5, U, U);
  c2.addAddr(a2);
  c2.getAddr(0).setChunkID(11);
  for (int i = 0; i < 100; ++i) c2.addAddr(a2);  // growth keeps stored ids
  EXPECT_EQ(c2.getAddr(0).getChunkID(), 11u);
  // Copying a collection copies each element with Addr2's copy constructor,
  // which leaves chunk ids unset.
  Addr2Collection other(c2);
  EXPECT_EQ(other.getAddr(0).getChunkID(), UC);
  EXPECT_NE(other, c2);
  c2.getAddr(0).setChunkID(UC);
  Addr2Collection same(c2);
  EXPECT_EQ(same, c2);
}

TEST(AddrTest, DebugOutput) {
  std::string text;
  text += captureStream([](FILE* f) { Addr(0, U, 2, U, U, 7, U, U).debug(f); });
  text += captureStream([](FILE* f) { Addr(0, 1, U, U, U, UC, U, U).debug(f); });
  text += captureStream([](FILE* f) { Addr(0, U, U, U, U, UC, U, 3).debug(f); });
  text += captureStream([](FILE* f) { Addr().debug(f); });
  text +=
      captureStream([](FILE* f) { Addr2(KESTLIB_TYPE_VELK, U, U, U, U, U, UC, U, U).debug(f); });
  EXPECT_GOLDEN(text, "velkor/support/addr_debug.txt");
}
