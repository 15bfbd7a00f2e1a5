// Configuration pages through the Adapter facade: the request head each
// operation sends, the PHY split, and manufacturing page 8.
#include <vector>

#include "tests/tolmar/model/ControllerDataFixture.h"

namespace ctlrpages_test {

using namespace ctlrdata_test;
using nlohmann::json;

constexpr uint32_t kPage = 0x07040000;

json phys(size_t n) {
  json list = json::array();
  for (size_t i = 0; i < n; ++i) list.push_back({{"connector", 0}});
  return list;
}

// Manufacturing page 8 with n entries (count at byte 24).
std::vector<uint8_t> mfgPage8(uint8_t n) {
  std::vector<uint8_t> p(28 + 20 * (n > 0 ? n : 1), 0);
  p[0] = 0xA8;
  p[24] = n;
  for (size_t i = 28; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i);
  return p;
}

TEST_F(ControllerData, PhyPageRequestsAndTheUpperHalf) {
  std::vector<uint8_t> counters(28, 0);
  counters[8] = 5;  // an error counter of PHY 9
  load({{"phys", phys(16)}, {"configPages", {{"15.19/1/9", hex(counters)}}}});
  struct Case {
    bool hmi2;
    uint8_t byte1, address, upper;
  };
  for (Case c : {Case{false, 0, 1, 1}, Case{true, 1, 9, 0}}) {
    SCOPED_TRACE(c.hmi2);
    emulator::zorvath::clearFrameLog();
    uint8_t page[28] = {};
    EXPECT_EQ(
        c.hmi2 ? adapter_->getConfigPageInfoHMI2(9, page) : adapter_->getConfigPageInfo(9, page),
        0);
    EXPECT_EQ(page[8], 5);
    auto q = sentWith(kPage);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].length, 59u);
    EXPECT_EQ(q[0].flags, 0x18);
    EXPECT_EQ(q[0].mailbox, mailbox({}));
    std::vector<uint8_t> head(59, 0);
    head[0] = 1;
    head[1] = c.byte1;
    head[4] = 28;
    head[6] = 0x13;
    head[22] = 1;
    head[23] = 0x0F;
    head[24] = c.address;
    head[28] = c.upper;
    EXPECT_EQ(hex(q[0].dataOut), hex(head));
  }
  // A PHY the controller does not have is refused before anything is sent.
  emulator::zorvath::clearFrameLog();
  uint8_t page[28];
  EXPECT_EQ(adapter_->getConfigPageInfo(16, page), -1);
  EXPECT_EQ(adapter_->getConfigPageInfoHMI2(16, page), -1);
  EXPECT_EQ(adapter_->getConfigPageInfo(0, nullptr), -1);
  EXPECT_TRUE(sentWith(kPage).empty());
}

TEST_F(ControllerData, ManufacturingPageReadsAsManyEntriesAsItHas) {
  struct Case {
    uint8_t entries;
    size_t reads;
    uint32_t length;
  };
  for (Case c : {Case{0, 1, 48}, Case{1, 1, 48}, Case{3, 2, 88}, Case{11, 2, 248}}) {
    SCOPED_TRACE(int(c.entries));
    load({{"configPages", {{"9.0/8/0", hex(mfgPage8(c.entries))}}}});
    std::vector<uint8_t> page;
    uint32_t length = 0;
    EXPECT_EQ(adapter_->readManufacturingPage(9, 0, 8, 0, 1, &page, &length), 0);
    EXPECT_EQ(length, c.length);
    ASSERT_EQ(page.size(), c.length);
    EXPECT_EQ(page[24], c.entries);
    auto q = sentWith(kPage);
    ASSERT_EQ(q.size(), c.reads);
    EXPECT_EQ(q[0].length, 79u);
    EXPECT_EQ(q[0].dataOut[0], 6);  // the NVRAM copy
    EXPECT_EQ(q[0].dataOut[21], 48);
    EXPECT_EQ(q[0].dataOut[22], 8);
    EXPECT_EQ(q[0].dataOut[23], 9);
    EXPECT_EQ(q.back().length, 31 + c.length);
    EXPECT_EQ(q.back().dataOut[21], c.length);
  }
  // A count whose page no longer fits the one-byte length is refused.
  load({{"configPages", {{"9.0/8/0", hex(mfgPage8(12))}}}});
  std::vector<uint8_t> page = {1, 2};
  uint32_t length = 7;
  EXPECT_EQ(adapter_->readManufacturingPage(9, 0, 8, 0, 0, &page, &length), -1);
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(page.size(), 2u);
  EXPECT_EQ(adapter_->readManufacturingPage(9, 0, 7, 0, 0, &page, &length), -1);
  EXPECT_EQ(sentWith(kPage).size(), 1u);
}

TEST_F(ControllerData, ManufacturingPageWriteIsReadBack) {
  load({{"configPages", {{"9.0/8/0", hex(mfgPage8(1))}}}});
  std::vector<uint8_t> next = mfgPage8(2);
  next[30] = 0x5C;
  EXPECT_EQ(
      adapter_->writeManufacturingPage(9, 0, 8, 0, 0, &next, static_cast<uint32_t>(next.size())),
      0);
  auto q = sentWith(kPage);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].dataOut[0], 2);  // a write action, never a read one
  EXPECT_EQ(q[0].dataOut[21], 68);
  EXPECT_EQ(q[0].length, 99u);
  std::vector<uint8_t> page;
  uint32_t length = 0;
  EXPECT_EQ(adapter_->readManufacturingPage(9, 0, 8, 0, 0, &page, &length), 0);
  EXPECT_EQ(hex(page), hex(next));
  EXPECT_EQ(adapter_->writeManufacturingPage(9, 0, 8, 0, 1, &next, 68), 0);
  EXPECT_EQ(sentWith(kPage).back().dataOut[0], 4);  // the NVRAM copy
  // Other pages, lengths beyond the data or the page field: refused unsent.
  size_t before = sentWith(kPage).size();
  EXPECT_EQ(adapter_->writeManufacturingPage(9, 0, 7, 0, 0, &next, 68), -1);
  EXPECT_EQ(adapter_->writeManufacturingPage(1, 0, 8, 0, 0, &next, 68), -1);
  EXPECT_EQ(adapter_->writeManufacturingPage(9, 0, 8, 0, 0, &next, 69), -1);
  std::vector<uint8_t> huge(300, 0);
  EXPECT_EQ(adapter_->writeManufacturingPage(9, 0, 8, 0, 0, &huge, 300), -1);
  EXPECT_EQ(adapter_->writeManufacturingPage(9, 0, 8, 0, 0, nullptr, 0), -1);
  EXPECT_EQ(sentWith(kPage).size(), before);
}

TEST_F(ControllerData, GenericPageByItsHeader) {
  std::vector<uint8_t> body = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  load({{"configPages", {{"3.0/2/5", hex(body)}}}});
  std::vector<uint8_t> page;
  uint32_t length = 0;
  EXPECT_EQ(adapter_->getConfigPageGeneric(3, 0, 2, 5, 0, &page, &length), 0);
  EXPECT_EQ(length, 12u);
  EXPECT_EQ(hex(page), hex(body));
  auto q = sentWith(kPage);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].dataOut[0], 0);  // the header first
  EXPECT_EQ(q[0].length, 35u);
  EXPECT_EQ(q[1].dataOut[0], 1);
  EXPECT_EQ(q[1].length, 43u);
  // A page the controller does not have.
  EXPECT_EQ(adapter_->getConfigPageGeneric(3, 0, 9, 5, 0, &page, &length), -1);
  EXPECT_EQ(adapter_->getConfigPageGeneric(3, 0, 2, 5, 0, nullptr, &length), -1);
}

}  // namespace ctlrpages_test
