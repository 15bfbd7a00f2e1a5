// Drives behind JBOD and emulated-drive volumes: which virtual drive uses a
// drive, the drives of a virtual drive, the JBOD row, the connector names of
// a drive's paths and the legends of the drive tables.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/tolmar/model/ModelRowsFixture.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/DriveConnectorNames.h"
#include "tolmar/model/DriveLegends.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/model/VuruZivager.h"

namespace {

using namespace tolmar;

// RAID 1 on drives 8-9 (array 0); emulated-drive volumes: target 1 on drive
// 10 (512-byte sectors), target 2 on drive 11 (4096-byte sectors), target 3
// on drive 20, which the controller no longer lists; drive 12 unconfigured,
// drive 13 seen by the host directly.
nlohmann::json jbodMachine() {
  return nlohmann::json::parse(R"({
    "info": {"productName": "Zorvath ZR56-16R", "maxLds": 64},
    "drives": [
      {"deviceId": 8, "enclosure": 252, "slot": 0, "state": 24, "blocks": 4000},
      {"deviceId": 9, "enclosure": 252, "slot": 1, "state": 24, "blocks": 4000},
      {"deviceId": 10, "enclosure": 252, "slot": 2, "state": 24, "blocks": 2000, "epd": true,
       "vendor": "ABCDEFGH"},
      {"deviceId": 11, "enclosure": 8, "slot": 3, "state": 24, "blocks": 250, "blockSize": 4096,
       "epd": true, "vendor": "MRDA"},
      {"deviceId": 12, "enclosure": 252, "slot": 4, "state": 0, "blocks": 3000},
      {"deviceId": 13, "enclosure": 252, "slot": 5, "state": 64, "blocks": 3000}],
    "arrays": [
      {"ref": 0, "size": 4000, "drives": [8, 9]},
      {"ref": 1, "size": 2000, "drives": [10]},
      {"ref": 2, "size": 250, "drives": [11]},
      {"ref": 3, "size": 100, "drives": [20]}],
    "virtualDrives": [
      {"target": 0, "level": 1, "drivesPerSpan": 2,
       "spans": [{"array": 0, "start": 0, "blocks": 4000}]},
      {"target": 1, "level": 0, "drivesPerSpan": 1, "epd": true,
       "spans": [{"array": 1, "start": 0, "blocks": 2000}]},
      {"target": 2, "level": 0, "drivesPerSpan": 1, "epd": true,
       "spans": [{"array": 2, "start": 0, "blocks": 250}]},
      {"target": 3, "level": 0, "drivesPerSpan": 1, "epd": true,
       "spans": [{"array": 3, "start": 0, "blocks": 100}]}]
  })");
}

std::vector<uint16_t> jbodDeviceIds(ArrayList<PhysicalDevice*>* list) {
  std::vector<uint16_t> out;
  for (uint16_t i = 0; list != nullptr && i < list->getCount(); ++i) {
    const RaidElementId* id = list->get(i)->getId();
    out.push_back(id != nullptr ? id->getNumber() : 0xFFFF);
  }
  return out;
}

class JbodRows : public ctlrdata_test::EmulatedManager {
 protected:
  PhysicalDevice* drive(uint16_t deviceId) {
    ArrayList<PhysicalDevice*>* pds = nullptr;
    EXPECT_EQ(rm_->getPdList(&pds), 0);
    for (uint16_t i = 0; pds != nullptr && i < pds->getCount(); ++i) {
      const RaidElementId* id = pds->get(i)->getId();
      if (id != nullptr && id->getNumber() == deviceId) return pds->get(i);
    }
    return nullptr;
  }
};

TEST_F(JbodRows, VirtualDriveOfADrive) {
  load(jbodMachine());
  struct Case {
    uint16_t deviceId;
    int32_t status;
    int target;  // -1: none written
  };
  const Case cases[] = {{8, 0, 0}, {9, 0, 0}, {10, 0, 1}, {11, 0, 2}, {12, -1, -1}, {13, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviceId);
    PhysicalDevice* pd = drive(c.deviceId);
    ASSERT_NE(pd, nullptr);
    VirtualDisk* vd = nullptr;
    EXPECT_EQ(pd->getPdVdConfig(&vd), c.status);
    if (c.target < 0) {
      EXPECT_EQ(vd, nullptr);
      continue;
    }
    ASSERT_NE(vd, nullptr);
    EXPECT_EQ(dynamic_cast<VdIdKfx*>(vd->getId())->getTargetId(), c.target);
  }
}

TEST_F(JbodRows, DrivesOfAVirtualDriveInSpanAndRowOrder) {
  nlohmann::json machine = jbodMachine();
  // A spanned mirror over arrays 2 and 0 lists array 2's drive first.
  machine["virtualDrives"][0]["spans"] = nlohmann::json::parse(
      R"([{"array": 2, "start": 0, "blocks": 100}, {"array": 0, "start": 0, "blocks": 100}])");
  load(machine);
  struct Case {
    uint8_t target;
    std::vector<uint16_t> drives;
  };
  const Case cases[] = {{0, {11, 8, 9}}, {1, {10}}, {3, {}}, {9, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.target));
    ArrayList<PhysicalDevice*> list(32);
    EXPECT_EQ(rm_->getPdListInLd(&list, c.target), 0);
    EXPECT_EQ(jbodDeviceIds(&list), c.drives);
  }
  EXPECT_EQ(rm_->getPdListInLd(nullptr, 1), -1);
}

TEST_F(JbodRows, RowOfAVolumeWithItsDrivesColumns) {
  load(jbodMachine());
  struct Case {
    uint8_t target;
    bool alt;
    int32_t status;
    std::string row;
  };
  // "Intf", "Med", "SeSz" and "Model" are the drive row's own; "Size" is the volume's.
  const Case cases[] = {
      {1, false, 0,
       "ID=#1 | EID:Slt=252:2 | DID=#10 | State=Onln | Intf=SAS | Med=HDD | Size=1000 KB | "
       "SeSz=512B | Model=DISK             | Vendor=ABCDEFGH | Port="},
      {2, false, 0,
       "ID=#2 | EID:Slt=8:3 | DID=#11 | State=Onln | Intf=SAS | Med=HDD | Size=1000 KB | "
       "SeSz=4 KB | Model=DISK             | Vendor=MRDA | Port="},
      {1, true, 0,
       "ID=#1 | EID:Slt=252:2 | DID=#10 | State=Onln | Intf=SAS | Med=HDD | Size=1000 KiB | "
       "SeSz=512B | Model=DISK             | Vendor=ABCDEFGH | Port="},
      // The volume's drive is gone: the row keeps only its id.
      {3, false, -1, "ID=#3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.target));
    oem3Wording = c.alt;
    VirtualDisk* vd = volume(c.target);
    ASSERT_NE(vd, nullptr);
    tolmar::json::Object row;
    EXPECT_EQ(vd->JbodInfo(row), c.status);
    EXPECT_EQ(ctlrdata_test::rowText(row), c.row);
  }
}

TEST_F(JbodRows, UnreadableVolumeInformationLeavesNoRow) {
  nlohmann::json machine = jbodMachine();
  machine["statuses"] = {{"0x03020000", 12}};
  load(machine);
  tolmar::json::Object row;
  EXPECT_EQ(volume(1)->JbodInfo(row), 12);
  EXPECT_TRUE(row.Empty());
}

TEST_F(JbodRows, VendorNameAndUnreadableRecord) {
  load(jbodMachine());
  std::string vendor = "unchanged";
  EXPECT_EQ(drive(10)->getPDVendorName(&vendor), 0);
  EXPECT_EQ(vendor, "ABCDEFGH");  // all eight letters, nothing more
  EXPECT_EQ(drive(11)->getPDVendorName(&vendor), 0);
  EXPECT_EQ(vendor, "MRDA");
  // Drive 20 is an array member the controller no longer lists.
  vendor = "unchanged";
  ASSERT_NE(drive(20), nullptr);
  EXPECT_NE(drive(20)->getPDVendorName(&vendor), 0);
  EXPECT_EQ(vendor, "unchanged");
}

TEST(JbodLegends, DriveJbodAndEmulatedDriveLegends) {
  std::string text;
  for (bool alt : {false, true}) {
    text += std::string("== wording ") + (alt ? "alternative" : "default") + "\n";
    text += "-- drives\n" + pdInfoLegendText(alt);
    text += "-- JBOD drives\n" + jbodInfoLegendText(alt);
    text += "-- emulated-drive volumes\n" + epdInfoLegendText(alt, true);
    text += "-- JBOD volumes\n" + epdInfoLegendText(alt, false);
  }
  EXPECT_GOLDEN(text, "tolmar/model/drive_table_legends.txt");
}

TEST(JbodConnectorNames, SplitAndJoin) {
  struct Split {
    const char* name;
    int result, first, second;
  };
  const Split splits[] = {{"C1.0", 0, 1, 0},    {"C1 & C2", 0, 1, 2},  {"C2.2", 1, -1, -1},
                          {"C0", 1, -1, -1},    {"C0.1.2", 1, -1, -1}, {"", 1, -1, -1},
                          {"C0.1x", 1, -1, -1}, {"10-12", 0, 10, 12}};
  for (const Split& s : splits) {
    int first = 7, second = 7;
    EXPECT_EQ(splitConnectorName(s.name, &first, &second), s.result) << s.name;
    EXPECT_EQ(first, s.first) << s.name;
    EXPECT_EQ(second, s.second) << s.name;
  }
  struct Join {
    const char* name1;
    const char* name2;
    const char* out;
  };
  const Join joins[] = {{"C1.0", "C0.1", "C0.1 & C1.0"},
                        {"C0.1", "C1.0", "C0.1 & C1.0"},
                        {"C2.2", "C1.x", "C1.x & C2.2"},
                        {"C1", "", "C1"},
                        {"", "C3", "C3"},
                        {"", "", "kept"}};
  for (const Join& j : joins) {
    std::string out = "kept";
    sortConName(j.name1, j.name2, &out);
    EXPECT_EQ(out, j.out) << j.name1 << " / " << j.name2;
  }
}

// A controller with connectors C0 and C1: PHYs 0-3 on C0 carry port 1, PHY 4
// on C1 carries port 1 too, PHY 5 on C1 carries port 2 (PHY 6 invalid).
nlohmann::json wiredMachine(const char* phyBits) {
  nlohmann::json machine = jbodMachine();
  machine["info"]["raw"] = {{"0x5E2", phyBits}};
  machine["connectors"] = nlohmann::json::parse(R"([{"name": "C0"}, {"name": "C1"}])");
  machine["phys"] = nlohmann::json::parse(R"([
      {"connector": 0, "port": 1, "portValid": true}, {"connector": 0, "port": 1, "portValid": true},
      {"connector": 0, "port": 1, "portValid": true}, {"connector": 0, "port": 1, "portValid": true},
      {"connector": 1, "port": 1, "portValid": true}, {"connector": 1, "port": 2, "portValid": true},
      {"connector": 1, "port": 2, "portValid": false}])");
  return machine;
}

TEST_F(JbodRows, ConnectorNamesOfTheDrivesPaths) {
  struct Case {
    const char* phyBits;  // byte 1506: bit 2 more than 8 PHYs
    const char* ports;    // byte 166: path 0 low nibble, path 1 high nibble
    bool path0, path1;
    const char* name;
  };
  const Case cases[] = {
      {"04", "01", true, false, "C0 & C1 x5"},
      {"04", "02", true, false, "C1 x1"},
      {"04", "21", true, true, "C0 & C1 x5 & C1 x1"},
      {"04", "20", false, true, "C1 x1"},
      {"04", "03", true, false, ""},  // no PHY carries port 3
      {"00", "01", true, false, ""},  // 8 PHYs or fewer: no name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phyBits) + "/" + c.ports);
    nlohmann::json machine = wiredMachine(c.phyBits);
    nlohmann::json& pd = machine["drives"][2];
    pd["raw"] = {{"0xA6", c.ports},
                 {"0xC8", c.path0 ? "01 00 00 00 00 00 00 50" : "00"},
                 {"0xD0", c.path1 ? "02 00 00 00 00 00 00 50" : "00"}};
    load(machine);
    std::string name;
    EXPECT_EQ(drive(10)->getPDConnectorName(&name), 0);
    EXPECT_EQ(name, c.name);
    VuruZivager::releaseInstances();
  }
}

// More than 16 PHYs: the ports of the paths are bytes 196 and 197. NVMe
// drives: their lanes from the lane list (byte 13: bit 7 valid, bits 1-6 the
// port; byte 11 the connector) and the width from the drive's width code when
// the controller reports NVMe widths.
TEST_F(JbodRows, ConnectorNamesOfWidePortsAndNvmeLanes) {
  // Two valid lanes of port 1 on connector 1, one invalid lane of port 1 on
  // connector 0, one valid lane of port 2 on connector 0.
  std::vector<std::string> laneBytes(392, "00");
  laneBytes[0] = "04";
  const int lanes[4][3] = {{1, 0x82, 1}, {1, 0x82, 1}, {0, 0x02, 1}, {0, 0x84, 2}};
  for (int l = 0; l < 4; ++l) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", lanes[l][0]);
    laneBytes[8 + 16 * l + 11] = hex;
    std::snprintf(hex, sizeof hex, "%02x", lanes[l][1]);
    laneBytes[8 + 16 * l + 13] = hex;
  }
  std::string laneList;
  for (const std::string& b : laneBytes) laneList += (laneList.empty() ? "" : " ") + b;
  struct Case {
    const char* label;
    nlohmann::json infoRaw;
    nlohmann::json driveRaw;
    const char* name;
  };
  const Case cases[] = {
      {"wide ports",
       {{"0x7EB", "04"}},
       {{"0xC4", "02 01"}, {"0xC8", "01"}, {"0xD0", "01"}},
       "C0 & C1 x5 & C1 x1"},
      {"wide port of path 1 only", {{"0x7EB", "04"}}, {{"0xC4", "02 02"}, {"0xD0", "01"}}, "C1 x1"},
      {"NVMe without widths",
       {{"0x5E2", "04"}},
       {{"0x191", "05"}, {"0xA6", "01"}, {"0xC8", "01"}},
       "C1 x2"},
      {"NVMe width code 3",
       {{"0x5E2", "04"}, {"0x84B", "04"}},
       {{"0x191", "05"}, {"0x196", "30"}, {"0xA6", "01"}, {"0xC8", "01"}},
       "C1 x4"},
      {"NVMe width code 0",
       {{"0x5E2", "04"}, {"0x84B", "04"}},
       {{"0x191", "05"}, {"0xA6", "02"}, {"0xC8", "01"}},
       "C0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    nlohmann::json machine = wiredMachine("00");
    machine["info"]["raw"] = c.infoRaw;
    machine["records"] = {{"0x0C010000", laneList}};
    machine["drives"][2]["raw"] = c.driveRaw;
    load(machine);
    std::string name;
    EXPECT_EQ(drive(10)->getPDConnectorName(&name), 0);
    EXPECT_EQ(name, c.name);
    VuruZivager::releaseInstances();
  }
}

// A drive in an enclosure behind an expander: its port's PHYs are the
// expander's, so no width is shown; SGPIO backplanes (type 3), enclosure
// subtypes 5 and 6 and drives on no connector keep it.
TEST_F(JbodRows, ConnectorNamesWithoutWidthBehindAnEnclosure) {
  struct Case {
    const char* label;
    bool extendedList;         // subtypes come with the extended enclosure list
    nlohmann::json enclosure;  // null: none listed
    const char* connectors;    // bytes 194 and 195
    const char* name;
  };
  const Case cases[] = {
      {"SES enclosure", false, {{"deviceId", 252}, {"type", 2}}, "00 ff", "C0 & C1 "},
      {"SES enclosure, extended list", true, {{"deviceId", 252}, {"type", 2}}, "00 ff", "C0 & C1 "},
      {"second path's connector", false, {{"deviceId", 252}, {"type", 2}}, "ff 01", "C0 & C1 "},
      {"SGPIO backplane", false, {{"deviceId", 252}, {"type", 3}}, "00 ff", "C0 & C1 x5"},
      {"subtype 5", true, {{"deviceId", 252}, {"type", 2}, {"subtype", 5}}, "00 ff", "C0 & C1 x5"},
      {"subtype 6", true, {{"deviceId", 252}, {"type", 2}, {"subtype", 6}}, "00 ff", "C0 & C1 x5"},
      {"on no connector", false, {{"deviceId", 252}, {"type", 2}}, "ff ff", "C0 & C1 x5"},
      {"another enclosure", false, {{"deviceId", 8}, {"type", 2}}, "00 ff", "C0 & C1 x5"},
      {"no enclosure", false, nullptr, "00 ff", "C0 & C1 x5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    nlohmann::json machine = wiredMachine("04");
    if (c.extendedList) machine["info"]["raw"]["0x7A7"] = "10";
    if (!c.enclosure.is_null()) machine["enclosures"] = nlohmann::json::array({c.enclosure});
    machine["drives"][2]["raw"] = {{"0xA6", "01"}, {"0xC2", c.connectors}, {"0xC8", "01"}};
    load(machine);
    std::string name;
    EXPECT_EQ(drive(10)->getPDConnectorName(&name), 0);
    EXPECT_EQ(name, c.name);
    VuruZivager::releaseInstances();
  }
}
}  // namespace
