// Deleting several containers in one command, and the container tree a
// deletion ends tasks on.
#include <gtest/gtest.h>

#include <vector>

#include "tests/velkor/fsa/containers/CreationFirmware.h"
#include "velkor/fsa/containers/ContainerDelete.h"

namespace creation_test {
namespace delete_test {

std::vector<tag_FSA_CONTAINER> containers(std::initializer_list<uint32_t> uids) {
  std::vector<tag_FSA_CONTAINER> out;
  for (uint32_t uid : uids) out.push_back(tag_FSA_CONTAINER{uid & 0xFF, uid, kSerial});
  return out;
}

TEST(MultipleDelete, RequestLayoutAndAllDeleted) {
  Firmware f;
  auto list = containers({0xA00003, 0xA00007});
  uint32_t count = 2;
  EXPECT_EQ(FsaDeleteMultipleContainer(f.adapter.handle(), list.data(), &count), 709);
  EXPECT_EQ(count, 0u);
  const auto sent = f.sentOf(264);
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& r = sent[0]->payload;
  EXPECT_EQ(le32(r, 0), 2u);
  EXPECT_EQ(le32(r, 4), 0xA00003u);
  EXPECT_EQ(le32(r, 8), 0xA00007u);
  EXPECT_EQ(le32(r, 12), 0u);
  EXPECT_EQ(r[1028], 2);
  EXPECT_EQ(r[1029], 2);
  EXPECT_EQ(r[1030], 0);
  EXPECT_EQ(list[0].uid, 0u) << "the list is cleared";
}

TEST(MultipleDelete, TheOnesThatStayComeBack) {
  Firmware f;
  f.survivors = {0xA00005};
  auto list = containers({0xA00003, 0xA00005, 0xA00007});
  uint32_t count = 3;
  EXPECT_EQ(FsaDeleteMultipleContainer(f.adapter.handle(), list.data(), &count), 710);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(list[0].uid, 0xA00005u);
  EXPECT_EQ(list[1].uid, 0u);
}

TEST(MultipleDelete, RefusedWithoutSending) {
  struct Case {
    const char* name;
    uint32_t count;
    FSA_ACCESS access;
    FSA_STATUS status;
  };
  const Case cases[] = {{"more than the request holds", 257, FSA_ACC_READ_WRITE, 7},
                        {"a read-only handle", 1, FSA_ACC_READ_ONLY, 122}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Firmware f;
    f.ctx()->accessMode = k.access;
    std::vector<tag_FSA_CONTAINER> list(k.count);
    uint32_t count = k.count;
    EXPECT_EQ(FsaDeleteMultipleContainer(f.adapter.handle(), list.data(), &count), k.status);
    EXPECT_TRUE(f.sent.empty());
  }
}

TEST(ContainerTree, StripeOfTwoMirrors) {
  Firmware f;
  // Mirrors 1 (parts 1, 2) and 2 (parts 3, 4); stripe 3 over both (parts 5, 6
  // stand for the member containers: start 0, the member's number at 40).
  for (uint32_t t = 0; t < 4; ++t) f.parts.push_back(Part{t, 1000, 5000, static_cast<uint16_t>(1 + t / 2), 2, 2});
  f.parts.push_back(Part{1, 0, 0, 3, 3, 2});
  f.parts.push_back(Part{2, 0, 0, 3, 3, 2});
  f.container(1, 2, {1, 2});
  f.container(2, 2, {3, 4});
  f.container(3, 3, {5, 6});
  EXPECT_EQ(GetContainerTree(f.ctx(), 3), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(GetContainerTree(f.ctx(), 1), (std::vector<uint32_t>{1}));
}

}  // namespace delete_test
}  // namespace creation_test
