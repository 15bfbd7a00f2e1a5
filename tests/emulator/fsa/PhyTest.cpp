// Command 612: a controller PHY's 80-byte record from data byte 32 of the
// reply (device types in the upper four bits of bytes 0 and 36), and the
// clearing of its error counters.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_phy_test {

using Bytes = std::vector<uint8_t>;
using fsa_test::le32;

using fsa_test::hex;

class Phys : public fsa_test::FsaAdapter {
 protected:
  void SetUp() override {
    openFixture();
    fd_ = openNode(0);
  }
  Bytes phy(uint32_t index, uint32_t operation) {
    Bytes f = fsa_test::fib(612, 20);
    fsa_test::putLe(&f[32], index, 4);
    fsa_test::putLe(&f[48], operation, 4);
    EXPECT_EQ(send(fd_, f), 0);
    return f;
  }
  int fd_ = -1;
};

TEST_F(Phys, ARecordAsTheFixtureGivesIt) {
  const Bytes f = phy(0, 0);
  EXPECT_EQ(le32(&f[32]), 0u);
  Bytes record(80, 0);
  const std::pair<size_t, const char*> layout[] = {
      {0, "10 00 0e 00 50 01 89 a7 f5 af 00 00 50 01 89 a7 f5 af 00 00"},
      {29, "0b 08 0b bb"},
      {36, "10 00 00 08 50 00 c5 00 12 34 56 01 50 00 c5 00 12 34 56 01"},
      {64, "03 00 00 00 02 00 00 00 01 00 00 00"},
  };
  for (const auto& [offset, text] : layout) {
    Bytes v = hex(text);
    std::copy(v.begin(), v.end(), record.begin() + static_cast<long>(offset));
  }
  EXPECT_EQ(Bytes(f.begin() + 64, f.begin() + 144), record);
  EXPECT_EQ(Bytes(f.begin() + 144, f.end()), Bytes(512 - 144, 0));
}

TEST_F(Phys, ClearingZeroesTheCountersOfThatPhyOnly) {
  EXPECT_EQ(le32(&phy(0, 2)[32]), 0u);
  const Bytes after = phy(0, 1);
  EXPECT_EQ(Bytes(after.begin() + 32 + 32 + 64, after.begin() + 32 + 32 + 80), Bytes(16, 0));
  const nlohmann::json d = nlohmann::json::parse(machine_->description());
  EXPECT_EQ(d["controllers"][0]["phys"][0]["invalidDwords"], 0);
  EXPECT_EQ(d["controllers"][0]["phys"][1]["sasAddress"], "50 01 89 a7 f5 af 00 00");
}

TEST_F(Phys, AnIndexBeyondTheControllersPortsIsRefused) {
  const Bytes f = phy(8, 0);  // the fixture's controller has 8 ports
  EXPECT_EQ(le32(&f[32]), 22u);
  EXPECT_EQ(Bytes(f.begin() + 64, f.begin() + 144), Bytes(80, 0));
  EXPECT_EQ(le32(&phy(0, 3)[32]), 22u) << "an unknown operation";
}

// A port that the description leaves out is a PHY all the same: its own
// identifier, nothing attached, no errors.
TEST_F(Phys, APortTheDescriptionLeavesOutAnswersUnattached) {
  const Bytes f = phy(7, 0);
  EXPECT_EQ(le32(&f[32]), 0u);
  Bytes record(80, 0);
  record[20] = 7;
  EXPECT_EQ(Bytes(f.begin() + 64, f.begin() + 144), record);
}

}  // namespace fsa_phy_test
