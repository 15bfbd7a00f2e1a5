// The controller's enclosure table over emulated controllers: the basic and
// the extended firmware list, partner enclosures, failures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/model/ExtEnclList.h"
#include "tolmar/model/VuruZivager.h"

namespace {

using tolmar::EnclRecord;
using tolmar::ExtEnclList;

constexpr uint32_t kOpEnclListRead = 0x09010000;
constexpr uint32_t kOpEnclPdInfoRead = 0x02020000;

// Capability bytes of the controller information record: enumeration and
// more than 8 PHYs (1506), partner ids (1507), the extended list (1959).
nlohmann::json enclCapabilityBytes(bool partner, bool extended) {
  nlohmann::json raw = {{"0x5E2", "24"}};
  if (partner) raw["0x5E3"] = "01";
  if (extended) raw["0x7A7"] = "10";
  return {{"raw", raw}};
}

nlohmann::json enclosureItem(int id, int connector, int partner = 0xFFFF) {
  return {{"deviceId", id}, {"connector", connector}, {"partner", partner}};
}

class EnclosureTable : public ctlrdata_test::EmulatedController {
 protected:
  void load(const nlohmann::json& enclosures, bool partner = true, bool extended = false,
            const nlohmann::json& more = nlohmann::json::object()) {
    nlohmann::json extra = {{"info", enclCapabilityBytes(partner, extended)},
                            {"enclosures", enclosures}};
    for (auto it = more.begin(); it != more.end(); ++it) extra[it.key()] = it.value();
    openController(ctlrdata_test::machineWith(extra));
    emulator::zorvath::clearFrameLog();
  }
  void TearDown() override {
    tolmar::VuruZivager::releaseInstances();
    EmulatedController::TearDown();
  }
  ExtEnclList* list() { return ExtEnclList::getInstance(ctrl_.get()); }
  std::vector<uint16_t> extractedIds() {
    std::vector<uint16_t> ids;
    for (uint16_t i = 0; i < list()->getExtEnclCount(); ++i) {
      uint16_t id = 0;
      EXPECT_EQ(list()->getExtEnclDevId(static_cast<uint8_t>(i), &id), 0);
      ids.push_back(id);
    }
    return ids;
  }
  std::vector<uint16_t> fullIds() {
    std::vector<uint16_t> ids;
    for (uint16_t i = 0; i < list()->getEnclCount(); ++i) {
      uint16_t id = 0;
      EXPECT_EQ(list()->getEnclDevId(static_cast<uint8_t>(i), &id), 0);
      ids.push_back(id);
    }
    return ids;
  }
};

TEST_F(EnclosureTable, BasicListKeepsInvalidEntriesOnlyInTheFullArray) {
  load({enclosureItem(252, 0, 8), enclosureItem(8, 1, 252), enclosureItem(0xFFFF, 2),
        enclosureItem(10, 2)});
  ASSERT_EQ(list()->getEnclosureList(ctrl_.get()), 0);
  EXPECT_EQ(fullIds(), (std::vector<uint16_t>{252, 8, 0xFFFF, 10}));
  ASSERT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), 0);
  EXPECT_EQ(extractedIds(), (std::vector<uint16_t>{252, 10}));
  // Filling one array leaves the other as it was.
  EXPECT_EQ(list()->getEnclCount(), 4);
  EXPECT_FALSE(list()->isExtended());
}

TEST_F(EnclosureTable, RecordFieldsFromEitherList) {
  nlohmann::json e = {{"deviceId", 252},  {"slots", 300},    {"powerSupplies", 2}, {"fans", 3},
                      {"tempSensors", 4}, {"alarms", 5},     {"sims", 6},          {"faulty", true},
                      {"type", 2},        {"further", 0x5A}, {"position", 7},      {"connector", 1},
                      {"subtype", 9},     {"drives", 400}};
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    load(nlohmann::json::array({e}), true, extended);
    ASSERT_EQ(list()->getEnclosureList(ctrl_.get()), 0);
    const EnclRecord* r = nullptr;
    ASSERT_EQ(list()->getEnclEntry(0, &r), 0);
    EXPECT_EQ(r->deviceId, 252);
    // The basic list carries 8-bit counts and no subtype.
    EXPECT_EQ(r->slotCount, extended ? 300 : 300 % 256);
    EXPECT_EQ(r->pdCount, extended ? 400 : 400 % 256);
    EXPECT_EQ(r->enclSubtype, extended ? 9 : 0);
    EXPECT_EQ(
        std::vector<int>({r->psCount, r->fanCount, r->tempSensorCount, r->alarmCount, r->simCount,
                          r->isFaulty, r->enclType, r->further, r->position, r->connectorIndex}),
        (std::vector<int>{2, 3, 4, 5, 6, 1, 2, 0x5A, 7, 1}));
    EXPECT_EQ(r->reserved0, 0);
    EXPECT_EQ(std::vector<uint8_t>(r->reserved2, r->reserved2 + 512), std::vector<uint8_t>(512, 0));
    EXPECT_EQ(list()->isExtended(), extended);
  }
}

TEST_F(EnclosureTable, OneEnclosureOfEachPartnerPairStays) {
  struct Case {
    int idA, connA, idB, connB;
    uint16_t kept;
  };
  const Case cases[] = {
      {252, 0, 8, 1, 252},  // the smaller connector index stays
      {252, 1, 8, 0, 8},
      {252, 0, 8, 0, 8},  // same connector: the smaller device id stays
      {8, 3, 252, 3, 8},
  };
  for (bool extended : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.idA) + "/" + std::to_string(c.connA) + " " +
                   std::to_string(c.idB) + "/" + std::to_string(c.connB) +
                   (extended ? " extended" : " basic"));
      load({enclosureItem(c.idA, c.connA, c.idB), enclosureItem(c.idB, c.connB, c.idA),
            enclosureItem(20, 5)},
           true, extended);
      ASSERT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), 0);
      EXPECT_EQ(extractedIds(), (std::vector<uint16_t>{c.kept, 20}));
    }
  }
}

TEST_F(EnclosureTable, PartnersStayInModeOneAndWithoutPartnerSupport) {
  nlohmann::json pair = {enclosureItem(252, 0, 8), enclosureItem(8, 1, 252)};
  load(pair);
  ASSERT_EQ(list()->extractEnclosureList(ctrl_.get(), 1), 0);
  EXPECT_EQ(extractedIds(), (std::vector<uint16_t>{252, 8}));
  // Mode 1 still reads every enclosure's drive-information record.
  auto reads = ctlrdata_test::sentWith(kOpEnclPdInfoRead);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].mailbox, ctlrdata_test::mailbox({{0, 252}}));
  EXPECT_EQ(reads[1].mailbox, ctlrdata_test::mailbox({{0, 8}}));
  load(pair, false);
  ASSERT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), 0);
  EXPECT_EQ(extractedIds(), (std::vector<uint16_t>{252, 8}));
}

TEST_F(EnclosureTable, EachListIsReadOncePerFilling) {
  load({enclosureItem(252, 0), enclosureItem(8, 1)});
  ASSERT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), 0);
  auto reads = ctlrdata_test::sentWith(kOpEnclListRead);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].mailbox, ctlrdata_test::mailbox({}));
  EXPECT_EQ(reads[0].length, 4616u);
  EXPECT_EQ(reads[0].flags, 0x10);
  // The extended list: a 40-byte head, then the whole list.
  load({enclosureItem(252, 0), enclosureItem(8, 1)}, true, true);
  ASSERT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), 0);
  reads = ctlrdata_test::sentWith(kOpEnclListRead);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].mailbox, ctlrdata_test::mailbox({{0, 1}}));
  EXPECT_EQ(reads[0].length, 40u);
  EXPECT_EQ(reads[1].mailbox, ctlrdata_test::mailbox({{0, 1}}));
  EXPECT_EQ(reads[1].length, 8u + 8u + 2 * 32u);
}

TEST_F(EnclosureTable, FailuresLeaveNoEnclosureOfAnEarlierFilling) {
  nlohmann::json two = {enclosureItem(252, 0), enclosureItem(8, 1)};
  // A failed list read is a failure, not a controller without enclosures.
  load(two, true, false, {{"statuses", {{"0x09010000", 3}}}});
  EXPECT_EQ(list()->getEnclosureList(ctrl_.get()), 3);
  EXPECT_EQ(list()->getEnclCount(), 0);
  EXPECT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), 3);
  EXPECT_EQ(list()->getExtEnclCount(), 0);

  // A controller filled before: its enclosures are gone after this one fails.
  load(two);
  ASSERT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), 0);
  ASSERT_EQ(list()->getEnclosureList(ctrl_.get()), 0);
  ASSERT_EQ(list()->getExtEnclCount(), 2);
  load(two, true, false, {{"failFrom", {{{"opcode", "0x02020000"}, {"from", 2}, {"status", 12}}}}});
  EXPECT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), 12);
  EXPECT_EQ(list()->getExtEnclCount(), 0);
  EXPECT_EQ(ctlrdata_test::sentWith(kOpEnclPdInfoRead).size(), 2u);  // stopped at the failure
  EXPECT_EQ(list()->getEnclCount(), 2);                              // the other array untouched

  load(two, true, true, {{"statuses", {{"0x09010000", 45}}}});
  EXPECT_EQ(list()->getEnclosureList(ctrl_.get()), 45);
  EXPECT_EQ(list()->getEnclCount(), 0);
  EXPECT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), 45);
}

TEST_F(EnclosureTable, MalformedExtendedListsAreRefused) {
  // An entry length too short for its fields, and a count beyond the data.
  const char* lists[] = {
      "28 00 00 00 01 00 00 00  00 00 00 00 00 00 fc 00 08 00",
      "28 00 00 00 03 00 00 00  20 00 00 00 00 00 fc 00 08 00 00 00 00 00 00 00"
      " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
  };
  for (const char* hex : lists) {
    SCOPED_TRACE(hex);
    load(nlohmann::json::array(), true, true, {{"records", {{"0x09010000", hex}}}});
    EXPECT_EQ(list()->getEnclosureList(ctrl_.get()), -1);
    EXPECT_EQ(list()->getEnclCount(), 0);
    EXPECT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), -1);
    EXPECT_EQ(list()->getExtEnclCount(), 0);
  }
}

TEST_F(EnclosureTable, BasicCountsBeyondTheListsRoomStopAtItsEnd) {
  // A basic list claiming 40 enclosures holds room for 32 of 144 bytes.
  std::vector<uint8_t> bytes(4616, 0);
  bytes[0] = 40;
  for (int i = 0; i < 32; ++i) {
    bytes[8 + 144 * i] = static_cast<uint8_t>(100 + i);
    bytes[8 + 144 * i + 13] = 0xFF;
  }
  nlohmann::json devices = nlohmann::json::array();  // their drive-information records
  for (int i = 0; i < 40; ++i) devices.push_back(enclosureItem(100 + i, 0));
  load(devices, false, false, {{"records", {{"0x09010000", ctlrdata_test::spacedHex(bytes)}}}});
  ASSERT_EQ(list()->getEnclosureList(ctrl_.get()), 0);
  EXPECT_EQ(list()->getEnclCount(), 32);
  ASSERT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), 0);
  EXPECT_EQ(list()->getExtEnclCount(), 32);
  EXPECT_EQ(extractedIds().back(), 131);
}

TEST_F(EnclosureTable, IndexesBeyondTheCountAreRefused) {
  load(nlohmann::json::array({enclosureItem(252, 0)}));
  ASSERT_EQ(list()->getEnclosureList(ctrl_.get()), 0);
  ASSERT_EQ(list()->extractEnclosureList(ctrl_.get(), 0), 0);
  uint16_t id = 7;
  const EnclRecord* r = nullptr;
  EXPECT_EQ(list()->getEnclDevId(1, &id), -1);
  EXPECT_EQ(list()->getExtEnclDevId(1, &id), -1);
  EXPECT_EQ(list()->getEnclEntry(1, &r), -1);
  EXPECT_EQ(list()->getExtEnclEntry(1, &r), -1);
  EXPECT_EQ(id, 7);
  EXPECT_EQ(r, nullptr);
}

TEST_F(EnclosureTable, NoControllerNoList) {
  load(nlohmann::json::array({enclosureItem(252, 0)}));
  EXPECT_EQ(list()->getEnclosureList(nullptr), -1);
  EXPECT_EQ(list()->extractEnclosureList(nullptr, 0), -1);
  EXPECT_EQ(list()->getEnclCount(), 0);
}

}  // namespace
