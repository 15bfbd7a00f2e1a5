// The emulated HBA library's answers to configuration-page requests: the
// page header, reads bounded by the request and the record, and the
// refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/hba/HbaLibrary.h"
#include "tests/support/TempMachine.h"

namespace {

void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A machine with IT controllers: library id 3 with 16 PHYs, library id 4
// without manufacturing page 5, library id 5 with more PHYs than the page's
// length byte can describe.
std::string machine() {
  nlohmann::json m;
  m["hba"]["versions"] = {{"it", "02.00.00.01"}};
  m["controllers"] = nlohmann::json::array({{{"family", "hba"}, {"libId", 3}, {"phys", 16}},
                                            {{"family", "hba"}, {"libId", 4}},
                                            {{"family", "hba"}, {"libId", 5}, {"phys", 63}}});
  return m.dump();
}

class EmulatedConfigPages : public ::testing::Test {
 protected:
  EmulatedConfigPages() : machine_(machine()), guard_(machine_.directory()) {
    uint8_t init[40] = {};
    EXPECT_EQ(emulatedHbaLibraryIT(init), 0u);
  }

  // Sends a page record through a pass-through request to library id `ctrl`.
  uint32_t send(uint32_t ctrl, std::vector<uint8_t>& record, uint32_t opcode = 0x07040000,
                uint32_t inputSize = 36) {
    uint8_t input[36] = {};
    put32(input, static_cast<uint32_t>(record.size()));
    put32(input + 4, opcode);
    input[12] = 3;
    const uint64_t address = reinterpret_cast<uintptr_t>(record.data());
    std::memcpy(input + 28, &address, 8);
    uint8_t request[40] = {};
    request[0] = 6;
    request[1] = 3;
    put32(request + 4, ctrl);
    request[16] = 1;
    put32(request + 28, inputSize);
    const uint64_t inputAddress = reinterpret_cast<uintptr_t>(input);
    std::memcpy(request + 32, &inputAddress, 8);
    return emulatedHbaLibraryIT(request);
  }

  // A zeroed record for manufacturing page 5 with `room` bytes of data.
  static std::vector<uint8_t> record(uint8_t action, uint8_t pageLength, size_t room,
                                     uint8_t number = 5, uint8_t type = 9) {
    std::vector<uint8_t> r(31 + room, 0);
    r[0] = action;
    r[1] = 1;
    r[21] = pageLength;
    r[22] = number;
    r[23] = type;
    return r;
  }
  static std::vector<uint8_t> data(const std::vector<uint8_t>& r) {
    return std::vector<uint8_t>(r.begin() + 31, r.end());
  }

  testsupport::TempMachine machine_;
  testsupport::EmulatedOsGuard guard_;
};

TEST_F(EmulatedConfigPages, HeaderThenReadOfManufacturingPage5) {
  std::vector<uint8_t> header = record(0, 4, 32);
  ASSERT_EQ(send(3, header), 0u);
  std::vector<uint8_t> expectedHeader(32, 0);
  expectedHeader[1] = 68;  // 16 + 16 x 16 bytes
  expectedHeader[2] = 5;
  expectedHeader[3] = 9;
  EXPECT_EQ(data(header), expectedHeader);

  std::vector<uint8_t> page = record(6, 68, 272);
  ASSERT_EQ(send(3, page), 0u);
  EXPECT_EQ(page[31 + 1], 68);
  EXPECT_EQ(page[31 + 4], 16);
}

TEST_F(EmulatedConfigPages, ReadsStayWithinTheRequestAndTheRecord) {
  struct Case {
    uint8_t action;
    uint8_t pageLength;
    size_t room;
    size_t copied;  // page bytes expected in the data area
  };
  const Case cases[] = {
      {6, 2, 64, 8},       // what was asked for
      {1, 2, 64, 8},       // read current the same way
      {6, 0, 64, 64},      // length 0: what the record holds
      {6, 100, 40, 40},    // more than the record holds
      {5, 200, 400, 272},  // more than the page holds
      {6, 0, 1, 0},        // no whole unit of room
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.action) + "/" + std::to_string(c.pageLength) + "/" +
                 std::to_string(c.room));
    // The data area starts filled with a byte that no page byte equals.
    std::vector<uint8_t> page = record(c.action, c.pageLength, c.room);
    std::fill(page.begin() + 31, page.end(), 0xEE);
    ASSERT_EQ(send(3, page), 0u);
    const std::vector<uint8_t> area = data(page);
    const size_t copied = std::find(area.begin(), area.end(), 0xEE) - area.begin();
    EXPECT_EQ(copied, c.copied);
    EXPECT_EQ(std::count(area.begin() + copied, area.end(), 0xEE), area.size() - copied);
    if (c.copied >= 5) {
      EXPECT_EQ(area[4], 16);
    }
  }
}

TEST_F(EmulatedConfigPages, Refusals) {
  struct Case {
    const char* what;
    uint32_t ctrl;
    std::vector<uint8_t> rec;
    uint32_t opcode;
    uint32_t inputSize;
    uint32_t status;
  };
  std::vector<Case> cases = {
      {"no page 5 on this controller", 4, record(0, 4, 32), 0x07040000, 36, 0x8111},
      {"more PHYs than a page holds", 5, record(0, 4, 32), 0x07040000, 36, 0x8111},
      {"no such page", 3, record(0, 4, 32, 0), 0x07040000, 36, 0x8111},
      {"extended page", 3, record(0, 4, 32, 5, 0x0F), 0x07040000, 36, 0x8111},
      {"record without data room", 3, std::vector<uint8_t>(31, 0), 0x07040000, 36, 0x800C},
      {"short input record", 3, record(0, 4, 32), 0x07040000, 35, 0x800C},
      {"other direct command", 3, record(0, 4, 32), 0x07010000, 36, 0x8003},
      {"write is not served", 3, record(2, 8, 32), 0x07040000, 36, 0x800E},
      {"unknown controller", 9, record(0, 4, 32), 0x07040000, 36, 0x800A},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> before = c.rec;
    EXPECT_EQ(send(c.ctrl, c.rec, c.opcode, c.inputSize), c.status);
    EXPECT_EQ(c.rec, before);
  }
  // The extended manufacturing opcode reaches the same pages.
  std::vector<uint8_t> header = record(0, 4, 32);
  EXPECT_EQ(send(3, header, 0x01400100), 0u);
  EXPECT_EQ(header[31 + 1], 68);
}

}  // namespace
