// Container numbers in use, free numbers, partitions per drive and the
// container size, over a scripted firmware.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ContainerNumbers.h"
#include "velkor/fsa/containers/PartitionList.h"

namespace ctnumbers_test {

using namespace fsatest;

std::vector<uint8_t> part(uint32_t start, uint32_t count, uint16_t number, uint16_t members, uint8_t shared = 0) {
  std::vector<uint8_t> p(420, 0);
  put32(p.data(), 24, start);
  put32(p.data(), 28, count);
  put32(p.data(), 32, 0x1234);  // owner: this adapter
  put32(p.data(), 48, 4);
  std::memcpy(p.data() + 52, &number, 2);
  std::memcpy(p.data() + 56, &members, 2);
  p[106] = shared;
  put32(p.data(), 112, 1);
  return p;
}

struct Firmware {
  ScopedFibDriver driver;
  OpenAdapter adapter{FSA_ACC_READ_ONLY, true};
  std::vector<std::vector<uint8_t>> memory{std::vector<uint8_t>(420, 0)};
  std::set<uint32_t> real;  // numbers the firmware knows (command 153)
  uint32_t visible = 4;
  uint64_t blocks = 2097152;
  std::map<uint32_t, int> sent;
  Firmware() {
    adapter.context().containerCount = 4;
    driver.os().script = [this](unsigned long, uint8_t* b, size_t) {
      uint32_t code, p1;
      std::memcpy(&code, b + 36, 4);
      std::memcpy(&p1, b + 40, 4);
      ++sent[code];
      uint32_t st = 218, w1 = 0, w2 = 0;
      std::vector<uint8_t> data;
      switch (code) {
        case 153: st = real.count(p1) ? 1 : 0; break;
        case 11: st = 9; break;
        case 2: st = static_cast<uint32_t>(memory.size()); break;
        case 212: st = 202; for (auto& p : memory) data.insert(data.end(), p.begin(), p.end()); break;
        case 1: st = 1; break;
        case 15: st = 132; data.assign(8, 0); put32(data.data(), 0, 0x21956); break;
        case 214: st = 204; break;
        case 63: data.assign(32, 0); put32(data.data(), 12, 0x00000002); put32(data.data(), 20, 6);
          put32(data.data(), 24, 100000); break;
        case 4: st = 4; w1 = visible; w2 = 3; break;
        case 178: st = 4; data.assign(1160, 0); put32(data.data(), 0, 2);
          std::memcpy(data.data() + 4, &blocks, 8); break;
        default: break;
      }
      put32(b, 32, 0);
      put32(b, 36, code);
      put32(b, 40, st);
      put32(b, 44, w1);
      put32(b, 48, w2);
      put32(b, 52, 0xFFFFFFFF);
      if (!data.empty()) std::memcpy(b + 64, data.data(), std::min<size_t>(data.size(), 1984));
      return 0;
    };
  }
  FSAAPI_CONTEXT* ctx() { return &adapter.context(); }
};

TEST(ContainerNumbers, APhantomHoldsItsNumber) {
  Firmware fw;
  fw.real = {0, 1};
  fw.memory.push_back(part(128, 100, 2, 1));  // container 2: partitions only
  EXPECT_EQ(CT_GetNextFreeContainer(fw.ctx(), false, false), 3u);
  EXPECT_EQ(fw.sent[212], 1) << "the sorted list is built once for all the numbers tried";
  EXPECT_EQ(CT_GetNextFreeContainer(fw.ctx(), true, false), 3u);
  EXPECT_EQ(CT_PhantomOrRealExists(fw.ctx(), 2, false, 0), 1);
}

TEST(ContainerNumbers, AllNumbersInUse) {
  Firmware fw;
  fw.real = {0, 1, 2, 3};
  try {
    CT_GetNextFreeContainer(fw.ctx(), false, false);
    FAIL();
  } catch (const FsaRaised& r) {
    EXPECT_EQ(r.status, 17);
  }
  EXPECT_EQ(CT_GetNextFreeAccessibleContainer(fw.ctx(), false, false), -1);
}

TEST(ContainerNumbers, SharedPartitionsCountAsOne) {
  Firmware fw;
  fw.memory.push_back(part(128, 100, 1, 1, 1));
  fw.memory.push_back(part(228, 100, 2, 1, 1));
  fw.memory.push_back(part(328, 100, 3, 1));
  EXPECT_EQ(CT_GetNumberOfPartitionsAlreadyOnDevice(fw.ctx(), 0, 2, 0), 2u);
  EXPECT_EQ(CT_GetNumberOfPartitionsAlreadyOnDevice(fw.ctx(), 0, 9, 0), 0u);
}

TEST(ContainerNumbers, PartitionLimit) {
  Firmware fw;  // limit 3 (answer word 2 of command 4)
  fw.memory.push_back(part(128, 100, 1, 1));
  fw.memory.push_back(part(228, 100, 2, 1));
  EXPECT_NO_THROW(CT_CheckMaxNumberOfPartitions(fw.ctx(), 1));
  try {
    CT_CheckMaxNumberOfPartitions(fw.ctx(), 2);
    FAIL();
  } catch (const FsaRaised& r) {
    EXPECT_EQ(r.status, 528);
  }
}

TEST(ContainerNumbers, UidOfTheContainerOwningAPartition) {
  Firmware fw;
  auto a = part(128, 100, 1, 1);
  put32(a.data(), 20, 5);  // written at age 5
  fw.memory.push_back(a);
  fw.driver.os().script = [inner = fw.driver.os().script](unsigned long r, uint8_t* b, size_t s) {
    uint32_t code;
    std::memcpy(&code, b + 36, 4);
    const int rc = inner(r, b, s);
    if (code == 167) put32(b, 44, 0x7777);
    return rc;
  };
  auto probe = part(128, 100, 1, 1);
  put32(probe.data(), 20, 6);  // another age: no exact match, a loose one
  uint32_t uid = 1;
  CT_FindUidForCtrWithPartition(fw.ctx(), 1, probe.data(), &uid, true);
  EXPECT_EQ(uid, 0x7777u);
  put32(probe.data(), 32, 0x9999);  // another owner: no match at all
  CT_FindUidForCtrWithPartition(fw.ctx(), 1, probe.data(), &uid, true);
  EXPECT_EQ(uid, 0u);
}

TEST(ContainerNumbers, ContainerSizeInBytes) {
  Firmware fw;
  EXPECT_EQ(CT_GetContainerSize(fw.ctx(), 0), 1073741824u);
}

}  // namespace ctnumbers_test
