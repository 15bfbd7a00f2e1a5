// Connector muxes, connectors, PHYs and lanes through the Adapter facade.
#include <cstring>
#include <vector>

#include "tests/tolmar/model/ControllerDataFixture.h"

namespace ctlrwiring_test {

using namespace ctlrdata_test;
using nlohmann::json;

constexpr uint32_t kMuxWrite = 0x07020200;

TEST_F(ControllerData, MuxModesChangeInOneWrite) {
  load({{"muxModes", {1, 0, 2}}});
  uint8_t count = 0, mode = 0xEE;
  EXPECT_EQ(adapter_->beginMuxInfoUpdate(), 0);
  EXPECT_EQ(adapter_->getMuxCount(&count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(adapter_->getMuxMode(&mode, 2), 0);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(adapter_->getMuxMode(&mode, 3), -1);
  struct Case {
    uint8_t mode, mux;
    int32_t status;
  };
  const Case refused[] = {{0, 0, -1}, {2, 1, -1}, {1, 3, -1}};  // mode 0, fixed mux, no mux 3
  for (const Case& c : refused)
    EXPECT_EQ(adapter_->setMuxMode(c.mode, c.mux), c.status) << int(c.mode) << " " << int(c.mux);
  EXPECT_EQ(adapter_->endMuxInfoUpdate(), 0);
  EXPECT_TRUE(sentWith(kMuxWrite).empty());

  EXPECT_EQ(adapter_->setMuxMode(3, 0), 0);
  EXPECT_EQ(adapter_->setMuxMode(1, 2), 0);
  EXPECT_EQ(adapter_->endMuxInfoUpdate(), 0);
  auto writes = sentWith(kMuxWrite);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(hex(writes[0].dataOut), "03 03 00 01 00 ");
  EXPECT_EQ(writes[0].length, 5u);
  EXPECT_EQ(writes[0].flags, 0x08);
  EXPECT_EQ(controller()["muxModes"], json({3, 0, 1}));
  EXPECT_EQ(sentWith(0x07020100).size(), 1u);  // read once
}

TEST_F(ControllerData, MuxChangeNeedsABeginAndACountThatFits) {
  load({{"muxModes", {1}}});
  EXPECT_EQ(adapter_->setMuxMode(2, 0), -1);  // no begin: nothing held
  EXPECT_EQ(adapter_->endMuxInfoUpdate(), -1);
  EXPECT_TRUE(sent().empty());
  // A count above the record's four muxes is held to four.
  load({{"records", {{"0x07020100", "09 01 01 01 01"}}}});
  uint8_t count = 0, mode = 0;
  EXPECT_EQ(adapter_->beginMuxInfoUpdate(), 0);
  EXPECT_EQ(adapter_->getMuxCount(&count), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(adapter_->getMuxMode(&mode, 4), -1);
  EXPECT_EQ(adapter_->setMuxMode(2, 4), -1);
  EXPECT_EQ(adapter_->setMuxMode(2, 8), -1);
  EXPECT_EQ(adapter_->endMuxInfoUpdate(), 0);
  EXPECT_TRUE(sentWith(kMuxWrite).empty());
}

TEST_F(ControllerData, ConnectorsByIndex) {
  json connectors = json::array();
  for (int i = 0; i < 8; ++i)
    connectors.push_back({{"name", "C" + std::to_string(i) + ".x"}, {"location", i % 2}});
  load({{"connectors", connectors}});
  uint8_t count = 0, location = 0xEE;
  std::string name = "untouched";
  EXPECT_EQ(adapter_->getConnectorCount(&count), 0);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(adapter_->getConnectorName(3, &name), 0);
  EXPECT_EQ(name, "C3.x");
  EXPECT_EQ(adapter_->getConnectorLocation(3, &location), 0);
  EXPECT_EQ(location, 1);
  EXPECT_EQ(adapter_->getConnectorName(8, &name), -1);
  EXPECT_EQ(name, "");
  location = 0xEE;
  EXPECT_EQ(adapter_->getConnectorLocation(8, &location), -1);
  EXPECT_EQ(location, 0xEE);
  std::vector<uint8_t> all(168, 0xCC);
  EXPECT_EQ(adapter_->getConnectorsValue(all.data()), 0);
  EXPECT_EQ(all[0], 8);
  EXPECT_EQ(all[12], 'C');
  auto reads = sentWith(0x07030000);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].length, 168u);
  EXPECT_EQ(reads[0].flags, 0x10);
}

TEST_F(ControllerData, PhyEntriesAndTheirBounds) {
  load({{"phys",
         {{{"sasAddress", 0x500605B0000272A0ull},
           {"connector", 1},
           {"port", 33},
           {"portValid", true},
           {"speed", 10}},
          {{"connector", 255}}}}});
  uint32_t count = 0, port = 0, valid = 0, speed = 0;
  uint64_t address = 0;
  uint8_t connector = 0, disabled = 9;
  EXPECT_EQ(adapter_->getPhyCount(&count), 0);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(adapter_->getSASAddress(0, &address), 0);
  EXPECT_EQ(address, 0x500605B0000272A0ull);
  EXPECT_EQ(adapter_->getSASPortNumber(0, &port), 0);
  EXPECT_EQ(port, 33u);
  EXPECT_EQ(adapter_->getSASPortNumberValid(0, &valid), 0);
  EXPECT_EQ(valid, 1u);
  EXPECT_EQ(adapter_->getLinkSpeed(0, &speed), 0);
  EXPECT_EQ(speed, 10u);
  EXPECT_EQ(adapter_->getConnectorIndex(0, &connector), 0);
  EXPECT_EQ(connector, 1);
  EXPECT_EQ(adapter_->isPhyDisable(0, &disabled), 0);
  EXPECT_EQ(disabled, 0);
  EXPECT_EQ(adapter_->isPhyDisable(1, &disabled), 0);
  EXPECT_EQ(disabled, 1);
  EXPECT_EQ(adapter_->getConnectorIndex(1, &connector), 0);
  EXPECT_EQ(connector, 255);
  uint8_t entry[16] = {};
  EXPECT_EQ(adapter_->getPhyConnection(entry, 0), 0);
  EXPECT_EQ(entry[11], 1);
  // PHYs the list does not hold are refused, never read past the list.
  for (uint32_t phy : {2u, 23u, 24u, 255u}) {
    address = 7;
    EXPECT_EQ(adapter_->getSASAddress(phy, &address), -1) << phy;
    EXPECT_EQ(address, 7u);
  }
  EXPECT_EQ(sentWith(0x07010000).size(), 1u);
}

TEST_F(ControllerData, PhyCountAboveTheListIsBounded) {
  std::vector<uint8_t> list(392, 0);
  list[0] = 200;  // the firmware claims 200 PHYs; 24 fit
  list[8 + 16 * 23 + 11] = 0xFF;
  load({{"records", {{"0x07010000", hex(list)}}}});
  uint8_t disabled = 0;
  EXPECT_EQ(adapter_->isPhyDisable(23, &disabled), 0);
  EXPECT_EQ(disabled, 1);
  EXPECT_EQ(adapter_->isPhyDisable(24, &disabled), -1);
  EXPECT_EQ(adapter_->isPhyDisable(199, &disabled), -1);
}

TEST_F(ControllerData, FailedPhyReadIsAskedAgain) {
  load({{"phys", {{{"connector", 2}}}}, {"statuses", {{"0x07010000", 4}}}});
  uint32_t count = 9;
  EXPECT_EQ(adapter_->getPhyCount(&count), 4);
  EXPECT_EQ(count, 9u);
  redescribe({{"phys", {{{"connector", 2}}}}});
  EXPECT_EQ(adapter_->getPhyCount(&count), 0);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(sentWith(0x07010000).size(), 2u);
}

TEST_F(ControllerData, LinkSpeedAndLanes) {
  load({{"phys", {json::object(), json::object(), json::object()}},
        {"lanes", {{{"connector", 0}}, {{"connector", 1}}}}});
  EXPECT_EQ(adapter_->setLinkSpeed(0x102, 0x10B), 0);  // low bytes only
  auto set = sentWith(0x07050000);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].mailbox, mailbox({{0, 2}, {1, 0x0B}}));
  EXPECT_EQ(set[0].flags, 0);
  EXPECT_EQ(controller()["phys"][2]["speed"], 0x0B);

  uint8_t entry[16];
  std::memset(entry, 0xCC, sizeof entry);
  EXPECT_EQ(adapter_->getLaneConnectionInfo(entry, 1), 0);
  EXPECT_EQ(entry[11], 1);
  std::memset(entry, 0xCC, sizeof entry);
  EXPECT_EQ(adapter_->getLaneConnectionInfo(entry, 2), 0);  // the count: untouched
  EXPECT_EQ(entry[0], 0xCC);
  auto lanes = sentWith(0x0C010000);
  ASSERT_EQ(lanes.size(), 2u);
  EXPECT_EQ(lanes[0].length, 392u);
  redescribe({{"statuses", {{"0x0C010000", 3}}}});
  EXPECT_EQ(adapter_->getLaneConnectionInfo(entry, 0), 3);
}

}  // namespace ctlrwiring_test
