// The drive table row: every column in order, for the states, disk-group
// forms, sizes, interfaces, models, spin states and drive types a controller
// reports, the tape row, both wordings and the queries behind single columns
// failing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/tolmar/model/ModelRowsFixture.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/model/VuruZivager.h"

namespace {

using namespace tolmar;

// Disk groups: array 0 (RAID 1 on drives 8, 9), array 1 (an emulated-drive
// volume on drive 10), array 2 (RAID 1 on 11, 12), array 3 (RAID 0 on 13).
// Drive 14 is a hot spare dedicated to arrays 0 and 3, 15 a global spare,
// 16 a spare of neither kind; the rest are unconfigured, foreign, JBOD or
// unusual drives, one per column case.
nlohmann::json driveRowMachine() {
  return nlohmann::json::parse(R"({
    "info": {"productName": "Zorvath ZR56-16R", "maxLds": 64},
    "records": {"0x04070100/0": "00 00 00 00 00 00 05 00 00 00 00 00 00 00 00 00"},
    "drives": [
      {"deviceId": 8, "enclosure": 252, "slot": 0, "state": 24, "blocks": 1953525168,
       "model": "ST1000NM0045"},
      {"deviceId": 9, "enclosure": 252, "slot": 1, "state": 24, "blocks": 1953525168},
      {"deviceId": 10, "enclosure": 252, "slot": 2, "state": 24, "blocks": 2000,
       "coercedBlocks": 1000, "epd": true},
      {"deviceId": 11, "enclosure": 252, "slot": 3, "state": 24, "blocks": 4000,
       "interface": 3, "medium": 1, "model": "ALDERSN AZ7LH960HAJR-00005"},
      {"deviceId": 12, "enclosure": 252, "slot": 4, "state": 24, "blocks": 4000},
      {"deviceId": 13, "enclosure": 252, "slot": 5, "state": 24, "blocks": 4000,
       "interface": 5, "nvme": true, "medium": 1, "model": "Ent NVMe CM6 RI 1.92TB"},
      {"deviceId": 14, "enclosure": 252, "slot": 6, "state": 2, "flags": 8, "blocks": 4000},
      {"deviceId": 15, "enclosure": 252, "slot": 7, "state": 2, "flags": 4, "blocks": 4000},
      {"deviceId": 16, "enclosure": 252, "slot": 8, "state": 2, "blocks": 4000},
      {"deviceId": 17, "slot": 3, "state": 0, "unsupported": true, "blocks": 4000,
       "security": 1, "piEligible": true, "powerState": 1},
      {"deviceId": 18, "enclosure": 252, "slot": 10, "state": 1, "unsupported": true,
       "blocks": 4000, "powerState": 255},
      {"deviceId": 19, "enclosure": 252, "slot": 11, "state": 33, "blocks": 4000,
       "medium": 2, "powerState": 2},
      {"deviceId": 20, "enclosure": 252, "slot": 12, "state": 0, "flags": 16, "blocks": 4000},
      {"deviceId": 21, "enclosure": 252, "slot": 13, "state": 64, "blocks": 2000,
       "coercedBlocks": 1000},
      {"deviceId": 22, "enclosure": 252, "slot": 14, "state": 0, "blocks": 250,
       "blockSize": 4096, "interface": 4},
      {"deviceId": 23, "enclosure": 252, "slot": 15, "state": 0, "blocks": 4000,
       "blockSize": 520, "interface": 6},
      {"deviceId": 24, "enclosure": 252, "slot": 16, "state": 0, "scsiType": 1,
       "interfaceType": 2, "model": "ULTRIUM-HH8", "raw": {"0x190": "06"}},
      {"deviceId": 25, "enclosure": 252, "slot": 17, "state": 0, "blocks": 0,
       "interface": 3, "satBridge": true, "model": "ST4000NM0035-1V4107"},
      {"deviceId": 26, "enclosure": 252, "slot": 18, "state": 0, "blocks": 4000,
       "model": "MZ7KH480HAHQ", "raw": {"0xBD": "30"}},
      {"deviceId": 27, "enclosure": 252, "slot": 19, "state": 0, "blocks": 4000,
       "interface": 3, "model": ""},
      {"deviceId": 28, "enclosure": 252, "slot": 20, "state": 0, "blocks": 4000,
       "interface": 5, "model": "PM1733 NVME"},
      {"deviceId": 29, "enclosure": 252, "slot": 21, "state": 0, "blocks": 4000,
       "interface": 1},
      {"deviceId": 30, "enclosure": 252, "slot": 22, "state": 0, "blocks": 4000,
       "raw": {"0xBD": "70"}},
      {"deviceId": 31, "enclosure": 252, "slot": 23, "state": 24, "blocks": 1000,
       "epd": true, "raw": {"0x1A4": "00 00"}}],
    "arrays": [
      {"ref": 0, "size": 4000, "drives": [8, 9]},
      {"ref": 1, "size": 2000, "drives": [10]},
      {"ref": 2, "size": 4000, "drives": [11, 12]},
      {"ref": 3, "size": 4000, "drives": [13]},
      {"ref": 4, "size": 1000, "drives": [31]}],
    "virtualDrives": [
      {"target": 0, "level": 1, "drivesPerSpan": 2,
       "spans": [{"array": 0, "start": 0, "blocks": 4000}]},
      {"target": 1, "level": 0, "drivesPerSpan": 1, "epd": true,
       "spans": [{"array": 1, "start": 0, "blocks": 2000}]},
      {"target": 2, "level": 1, "drivesPerSpan": 2,
       "spans": [{"array": 2, "start": 0, "blocks": 4000}]},
      {"target": 3, "level": 0, "drivesPerSpan": 1,
       "spans": [{"array": 3, "start": 0, "blocks": 4000}]},
      {"target": 4, "level": 0, "drivesPerSpan": 1, "epd": true,
       "spans": [{"array": 4, "start": 0, "blocks": 1000}]}],
    "spares": [{"deviceId": 14, "dedicated": [0, 3]}]
  })");
}

class DriveRowTable : public ctlrdata_test::EmulatedManager {
 protected:
  // Any listed drive, spares and unusual states included.
  PhysicalDevice* drive(uint16_t deviceId) { return rm_->getRmData()->getPd(deviceId); }
  std::string rowOf(uint16_t deviceId, int32_t* status = nullptr) {
    PhysicalDevice* pd = drive(deviceId);
    EXPECT_NE(pd, nullptr);
    if (pd == nullptr) return "(no drive)";
    tolmar::json::Object row;
    int32_t st = pd->PdInfo(row);
    if (status != nullptr) *status = st;
    return ctlrdata_test::rowText(row);
  }
};

struct RowCase {
  uint16_t deviceId;
  const char* row;
};

TEST_F(DriveRowTable, EveryColumnInOrder) {
  load(driveRowMachine());
  const RowCase cases[] = {
      // Configured SAS disk: the disk group as a number, the product text kept whole.
      {8,
       "EID:Slt=252:0 | DID=#8 | State=Onln | DG=#0 | Size=931.512 GB | Intf=SAS | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=ST1000NM0045     | Sp=U | Type=-"},
      // An EPD volume's drive: no disk group, raw size, "EPD" from the setting 5.
      {10,
       "EID:Slt=252:2 | DID=#10 | State=Onln | DG=- | Size=1000 KB | Intf=SAS | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=DISK             | Sp=U | Type=EPD"},
      // The EPD disk group before it does not count; SATA model from IDENTIFY, trimmed.
      {11,
       "EID:Slt=252:3 | DID=#11 | State=Onln | DG=#1 | Size=1.953 MB | Intf=SATA | Med=SSD | "
       "SED=N | PI=N | SeSz=512B | Model=ALDERSN AZ7LH960HAJR-00005 | Sp=U | Type=-"},
      // NVMe model from the identify data, its trailing blanks kept.
      {13,
       "EID:Slt=252:5 | DID=#13 | State=Onln | DG=#2 | Size=1.953 MB | Intf=NVMe | Med=SSD | "
       "SED=N | PI=N | SeSz=512B | Model=Ent NVMe CM6 RI 1.92TB                   | Sp=U | "
       "Type=-"},
      // Spares: dedicated to disk groups 0 and 2, global, neither.
      {14,
       "EID:Slt=252:6 | DID=#14 | State=DHS | DG=0,2 | Size=1.953 MB | Intf=SAS | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=DISK             | Sp=U | Type=-"},
      {15,
       "EID:Slt=252:7 | DID=#15 | State=GHS | DG=- | Size=1.953 MB | Intf=SAS | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=DISK             | Sp=U | Type=-"},
      {16,
       "EID:Slt=252:8 | DID=#16 | State=HSP | DG=- | Size=1.953 MB | Intf=SAS | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=DISK             | Sp=U | Type=-"},
      // Outside any enclosure; unsupported; self-encrypting, PI eligible, spun down.
      {17,
       "EID:Slt= :3 | DID=#17 | State=UGUnsp | DG=- | Size=1.953 MB | Intf=SAS | Med=HDD | "
       "SED=Y | PI=Y | SeSz=512B | Model=DISK             | Sp=D | Type=-"},
      {18,
       "EID:Slt=252:10 | DID=#18 | State=UBUnsp | DG=- | Size=1.953 MB | Intf=SAS | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=DISK             | Sp=T | Type=-"},
      // Unknown state, medium 2 (no "Med" member), power state 2.
      {19,
       "EID:Slt=252:11 | DID=#19 | State=- | DG=- | Size=1.953 MB | Intf=SAS | SED=N | PI=N | "
       "SeSz=512B | Model=DISK             | Sp=- | Type=-"},
      {20,
       "EID:Slt=252:12 | DID=#20 | State=UGood | DG=F | Size=1.953 MB | Intf=SAS | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=DISK             | Sp=U | Type=-"},
      // JBOD: the raw size, not the coerced one.
      {21,
       "EID:Slt=252:13 | DID=#21 | State=JBOD | DG=- | Size=1000 KB | Intf=SAS | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=DISK             | Sp=U | Type=-"},
      // 4096-byte sectors: 4 KB per block; FC has no model text.
      {22,
       "EID:Slt=252:14 | DID=#22 | State=UGood | DG=- | Size=1000 KB | Intf=FC | Med=HDD | "
       "SED=N | PI=N | SeSz=4 KB | Model=N/A | Sp=U | Type=-"},
      // A sector size below 1024 that is not 512 counts 0 KB per block.
      {23,
       "EID:Slt=252:15 | DID=#23 | State=UGood | DG=- | Size=0 KB | Intf=AHCI | Med=HDD | "
       "SED=N | PI=N | SeSz=0 KB | Model=N/A | Sp=U | Type=-"},
      // Tape: fixed columns, the interface from the device interface type.
      {24,
       "EID:Slt=252:16 | DID=#24 | State=UGood | DG=- | Size=- | Intf=SAS | Med=TAPE | SED=- | "
       "PI=- | SeSz=- | Model=ULTRIUM-HH8 | Sp=- | Type=-"},
      // SATA behind a bridge: the INQUIRY text.
      {25,
       "EID:Slt=252:17 | DID=#25 | State=UGood | DG=- | Size=0 KB | Intf=SATA | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=ST4000NM0035-1V4 | Sp=U | Type=-"},
      // SATA whose IDENTIFY fails: the INQUIRY text.
      {26,
       "EID:Slt=252:18 | DID=#26 | State=UGood | DG=- | Size=1.953 MB | Intf=SATA | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=MZ7KH480HAHQ     | Sp=U | Type=-"},
      // An all-blank SATA model shows one blank.
      {27,
       "EID:Slt=252:19 | DID=#27 | State=UGood | DG=- | Size=1.953 MB | Intf=SATA | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=  | Sp=U | Type=-"},
      // NVMe whose identify fails: the INQUIRY text.
      {28,
       "EID:Slt=252:20 | DID=#28 | State=UGood | DG=- | Size=1.953 MB | Intf=NVMe | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=PM1733 NVME      | Sp=U | Type=-"},
      {29,
       "EID:Slt=252:21 | DID=#29 | State=UGood | DG=- | Size=1.953 MB | Intf=Parallel SCSI | "
       "Med=HDD | SED=N | PI=N | SeSz=512B | Model=N/A | Sp=U | Type=-"},
      {30,
       "EID:Slt=252:22 | DID=#30 | State=UGood | DG=- | Size=1.953 MB | Intf=Unknown | "
       "Med=HDD | SED=N | PI=N | SeSz=512B | Model=N/A | Sp=U | Type=-"},
      // Block size 0 counts as 512-byte sectors.
      {31,
       "EID:Slt=252:23 | DID=#31 | State=Onln | DG=- | Size=500 KB | Intf=SAS | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=DISK             | Sp=U | Type=EPD"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.deviceId);
    int32_t status = -2;
    EXPECT_EQ(rowOf(c.deviceId, &status), c.row);
    EXPECT_EQ(status, 0);
  }
}

TEST_F(DriveRowTable, StateTableAndNominalSizesOfTheAlternativeWording) {
  load(driveRowMachine());
  oem3Wording = true;
  // Every drive shows the nominal size of its raw capacity.
  const RowCase cases[] = {
      {8,
       "EID:Slt=252:0 | DID=#8 | State=Onln | DG=#0 | Size=1.00 TB | Intf=SAS | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=ST1000NM0045     | Sp=U | Type=-"},
      {10,
       "EID:Slt=252:2 | DID=#10 | State=Onln | DG=- | Size=0.00 GB | Intf=SAS | Med=HDD | "
       "SED=N | PI=N | SeSz=512B | Model=DISK             | Sp=U | Type=EPD"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.deviceId);
    EXPECT_EQ(rowOf(c.deviceId), c.row);
  }
}

TEST_F(DriveRowTable, StateAbbreviations) {
  struct Case {
    int state;
    int flags;
    bool unsupported;
    const char* text;
  };
  const Case cases[] = {
      {0x00, 0, false, "UGood"},  {0x00, 0, true, "UGUnsp"},   {0x01, 0, false, "UBad"},
      {0x01, 0, true, "UBUnsp"},  {0x02, 4, false, "GHS"},     {0x02, 8, false, "DHS"},
      {0x02, 12, false, "GHS"},   {0x02, 0, false, "HSP"},     {0x04, 0, false, "Sntze"},
      {0x10, 0, false, "Offln"},  {0x11, 0, false, "Failed"},  {0x14, 0, false, "Rbld"},
      {0x18, 0, false, "Onln"},   {0x20, 0, false, "Cpybck"},  {0x40, 0, false, "JBOD"},
      {0x80, 0, false, "UGShld"}, {0x82, 0, false, "HSPShld"}, {0x90, 0, false, "CFShld"},
      {0x21, 0, false, "-"},      {0x03, 0, false, "-"},
  };
  nlohmann::json drives = nlohmann::json::array();
  for (size_t k = 0; k < std::size(cases); ++k)
    drives.push_back({{"deviceId", 40 + k},
                      {"enclosure", 252},
                      {"slot", k},
                      {"state", cases[k].state},
                      {"flags", cases[k].flags},
                      {"unsupported", cases[k].unsupported},
                      {"blocks", 4000}});
  load({{"drives", drives}});
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].state);
    PhysicalDevice* pd = drive(static_cast<uint16_t>(40 + k));
    ASSERT_NE(pd, nullptr);
    tolmar::json::Object row;
    ASSERT_EQ(pd->PdInfo(row), 0);
    EXPECT_EQ(static_cast<const std::string&>(row["State"].get<tolmar::json::String>()->Value()),
              cases[k].text);
  }
}

TEST_F(DriveRowTable, ForeignStateShownInPlaceOfTheRecordsOwn) {
  load(driveRowMachine());
  PhysicalDevice* pd = drive(20);
  ASSERT_NE(pd, nullptr);
  auto* data = dynamic_cast<PdDataKfx*>(pd->getData());
  ASSERT_NE(data, nullptr);
  uint16_t state = 0;
  EXPECT_EQ(data->getFrnFwState(&state), 0);
  EXPECT_EQ(state, 0xFFFF);
  data->setFrnFwState(0x18);
  tolmar::json::Object row;
  ASSERT_EQ(pd->PdInfo(row), 0);
  EXPECT_EQ(ctlrdata_test::rowText(row),
            "EID:Slt=252:12 | DID=#20 | State=Onln | DG=F | Size=1.953 MB | Intf=SAS | Med=HDD | "
            "SED=N | PI=N | SeSz=512B | Model=DISK             | Sp=U | Type=-");
}

TEST_F(DriveRowTable, EpdTypeFollowsTheControllerSetting) {
  struct Case {
    nlohmann::json extra;
    const char* type;  // nullptr: no "Type" member
  };
  nlohmann::json other = driveRowMachine();
  other["records"]["0x04070100/0"] = "00 00 00 00 00 00 03 00 00 00 00 00 00 00 00 00";
  nlohmann::json failing = driveRowMachine();
  failing["statuses"] = {{"0x04070100", 3}};
  const Case cases[] = {{driveRowMachine(), "EPD"}, {other, "JBOD"}, {failing, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type == nullptr ? "unreadable" : c.type);
    load(c.extra);
    PhysicalDevice* pd = drive(10);
    ASSERT_NE(pd, nullptr);
    tolmar::json::Object row;
    ASSERT_EQ(pd->PdInfo(row), 0);
    std::string text = ctlrdata_test::rowText(row);
    if (c.type == nullptr) {
      EXPECT_EQ(text.find("Type"), std::string::npos) << text;
      EXPECT_NE(text.find("| Sp=U"), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find(std::string("| Sp=U | Type=") + c.type), std::string::npos) << text;
    }
    // A drive that is not an EPD shows "-" whatever the setting.
    EXPECT_NE(rowOf(8).find("| Type=-"), std::string::npos);
    VuruZivager::releaseInstances();
  }
}

TEST_F(DriveRowTable, UnreadableRecordLeavesTheRowEmptyAndIsAskedAgain) {
  nlohmann::json m = driveRowMachine();
  m["failFrom"] = {{{"opcode", "0x02020000"}, {"from", 1}, {"status", 12}}};
  load(m);
  auto* data = new PdDataKfx(ctrl_.get(), 8);
  std::unique_ptr<PhysicalDevice> pd(PhysicalDevice::create(data, ctrl_.get()));
  emulator::zorvath::clearFrameLog();
  for (int attempt = 0; attempt < 2; ++attempt) {
    tolmar::json::Object row;
    EXPECT_EQ(pd->PdInfo(row), 12);  // the firmware status, unchanged
    EXPECT_EQ(ctlrdata_test::rowText(row), "");
  }
  EXPECT_EQ(ctlrdata_test::framesWith(0x02020000).size(), 2u);
}

// The disk-group column must not rebuild the snapshot that owns the drive.
TEST_F(DriveRowTable, RowOfADriveBeforeAnySnapshotIsTaken) {
  openController(ctlrdata_test::machineWith(driveRowMachine()));
  ASSERT_TRUE(ctrl_);
  rm_ = dynamic_cast<SnapShotVuruZivager*>(VuruZivager::getInstance(ctrl_.get()));
  ASSERT_NE(rm_, nullptr);
  EXPECT_EQ(rowOf(12),
            "EID:Slt=252:4 | DID=#12 | State=Onln | DG=#1 | Size=1.953 MB | Intf=SAS | Med=HDD | "
            "SED=N | PI=N | SeSz=512B | Model=DISK             | Sp=U | Type=-");
  EXPECT_EQ(rowOf(14).substr(0, 46), "EID:Slt=252:6 | DID=#14 | State=DHS | DG=0,2 |");
}

TEST_F(DriveRowTable, TwoRowsOfOneDriveReadItsRecordOnce) {
  load(driveRowMachine());
  auto* data = new PdDataKfx(ctrl_.get(), 8);
  std::unique_ptr<PhysicalDevice> pd(PhysicalDevice::create(data, ctrl_.get()));
  emulator::zorvath::clearFrameLog();
  tolmar::json::Object first, second;
  ASSERT_EQ(pd->PdInfo(first), 0);
  ASSERT_EQ(pd->PdInfo(second), 0);
  EXPECT_EQ(ctlrdata_test::rowText(first), ctlrdata_test::rowText(second));
  EXPECT_EQ(ctlrdata_test::framesWith(0x02020000).size(), 1u);
}

TEST_F(DriveRowTable, AtaAndNvmeIdentityRequests) {
  load(driveRowMachine());
  PhysicalDevice* sata = drive(11);
  ASSERT_NE(sata, nullptr);
  auto* data = dynamic_cast<PdDataKfx*>(sata->getData());
  ASSERT_NE(data, nullptr);
  uint8_t revision[68] = {};
  uint8_t length = 0;
  emulator::zorvath::clearFrameLog();
  ASSERT_EQ(data->getSATAPDRevision(revision, &length), 0);
  EXPECT_EQ(length, 68);
  // Model number at 20, first word swapped back into reading order.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(revision + 20), 26), "ALDERSN AZ7LH960HAJR-00005");
  const auto& log = emulator::zorvath::frameLog();
  ASSERT_EQ(log.size(), 1u);
  const uint8_t* frame = log[0].packet.data() + 20;
  EXPECT_EQ(frame[0], 4);   // drive SCSI I/O
  EXPECT_EQ(frame[4], 11);  // target: the device id
  EXPECT_EQ(frame[6], 12);  // CDB length
  EXPECT_EQ(ctlrdata_test::spacedHex(frame + 32, 12), "a1 08 0b 00 00 00 00 00 00 ec 00 00");

  PhysicalDevice* nvme = drive(13);
  ASSERT_NE(nvme, nullptr);
  auto* nvmeData = dynamic_cast<PdDataKfx*>(nvme->getData());
  ASSERT_NE(nvmeData, nullptr);
  std::vector<uint8_t> identify(4096, 0);
  emulator::zorvath::clearFrameLog();
  ASSERT_EQ(nvmeData->getNVMeIdentityData(identify.data()), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(identify.data() + 24), 22),
            "Ent NVMe CM6 RI 1.92TB");
  ASSERT_EQ(emulator::zorvath::frameLog().size(), 1u);
  const auto& sentBlock = emulator::zorvath::frameLog()[0].dataOut;
  ASSERT_GE(sentBlock.size(), 68u);
  EXPECT_EQ(ctlrdata_test::spacedHex(sentBlock.data(), 5), "01 40 00 30 06");
  EXPECT_EQ(sentBlock[44], 1);  // CNS 1: Identify Controller
}

TEST_F(DriveRowTable, DiskGroupPlacementAndDedicatedGroups) {
  load(driveRowMachine());
  struct Case {
    uint16_t deviceId;
    int32_t status;
    int dg, span, arm;
  };
  const Case cases[] = {{8, 0, 0, 0, 0},   {9, 0, 0, 0, 1},   {12, 0, 1, 0, 1}, {13, 0, 2, 0, 0},
                        {10, -1, 0, 0, 0}, {31, -1, 0, 0, 0}, {21, -1, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviceId);
    auto* data = dynamic_cast<PdDataKfx*>(drive(c.deviceId)->getData());
    ASSERT_NE(data, nullptr);
    uint8_t dg = 0xEE, span = 0xEE, arm = 0xEE, layout = 0xEE;
    EXPECT_EQ(data->getPdConfigInfo(&dg, &span, &arm, &layout), c.status);
    if (c.status != 0) continue;
    EXPECT_EQ(dg, c.dg);
    EXPECT_EQ(span, c.span);
    EXPECT_EQ(arm, c.arm);
    EXPECT_EQ(layout, 1);
  }
  std::vector<uint8_t> groups;
  auto* spare = dynamic_cast<PdDataKfx*>(drive(14)->getData());
  EXPECT_EQ(spare->getDedicatedDGList(&groups), 0);
  EXPECT_EQ(groups, (std::vector<uint8_t>{0, 2}));
  groups.clear();
  auto* global = dynamic_cast<PdDataKfx*>(drive(15)->getData());
  EXPECT_EQ(global->getDedicatedDGList(&groups), 0);
  EXPECT_TRUE(groups.empty());
}

// With enhanced RAID 1E, a RAID 1 of more than two drives has no span and
// arm layout: only the disk group is written.
TEST_F(DriveRowTable, EnhancedRaid1EHidesTheLayoutOfWideMirrors) {
  load(nlohmann::json::parse(R"({
    "info": {"raw": {"0x7A6": "10"}},
    "drives": [
      {"deviceId": 8, "enclosure": 252, "slot": 0, "state": 24, "blocks": 4000},
      {"deviceId": 9, "enclosure": 252, "slot": 1, "state": 24, "blocks": 4000},
      {"deviceId": 10, "enclosure": 252, "slot": 2, "state": 24, "blocks": 4000},
      {"deviceId": 11, "enclosure": 252, "slot": 3, "state": 24, "blocks": 4000},
      {"deviceId": 12, "enclosure": 252, "slot": 4, "state": 24, "blocks": 4000},
      {"deviceId": 13, "enclosure": 252, "slot": 5, "state": 24, "blocks": 4000}],
    "arrays": [{"ref": 0, "size": 4000, "drives": [8, 9]},
               {"ref": 1, "size": 4000, "drives": [10, 11, 12, 13]}],
    "virtualDrives": [
      {"target": 0, "level": 1, "drivesPerSpan": 2,
       "spans": [{"array": 0, "start": 0, "blocks": 4000}]},
      {"target": 1, "level": 1, "drivesPerSpan": 4,
       "spans": [{"array": 1, "start": 0, "blocks": 4000}]}]
  })"));
  struct Case {
    uint16_t deviceId;
    int dg, span, arm, layout;  // span and arm 0xEE: not written
  };
  const Case cases[] = {{9, 0, 0, 1, 1}, {13, 1, 0xEE, 0xEE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviceId);
    auto* data = dynamic_cast<PdDataKfx*>(drive(c.deviceId)->getData());
    ASSERT_NE(data, nullptr);
    uint8_t dg = 0xEE, span = 0xEE, arm = 0xEE, layout = 0xEE;
    EXPECT_EQ(data->getPdConfigInfo(&dg, &span, &arm, &layout), 0);
    EXPECT_EQ(dg, c.dg);
    EXPECT_EQ(span, c.span);
    EXPECT_EQ(arm, c.arm);
    EXPECT_EQ(layout, c.layout);
  }
}

}  // namespace
