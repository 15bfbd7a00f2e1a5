// The virtual-drive list row: every column's texts, the drive-group number
// beside emulated-drive volumes, the SSD-caching and schedule columns, the
// failures that cut a row short, the reads a row costs and the legend.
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

// Disk groups in array order: a0 (target 0), a1 (target 1), a2 (EPD volume,
// target 9), a3+a4 (target 2), a5 (target 3), a6 (target 4), a7 (target 5),
// a8 (target 6), a9 (target 7).
nlohmann::json vdRowMachine() {
  return nlohmann::json::parse(R"({
    "info": {"productName": "Zorvath ZR56-16R", "maxLds": 64},
    "drives": [
      {"deviceId": 0, "enclosure": 252, "slot": 0, "state": 24, "blocks": 4000},
      {"deviceId": 1, "enclosure": 252, "slot": 1, "state": 24, "blocks": 4000},
      {"deviceId": 2, "enclosure": 252, "slot": 2, "state": 24, "blocks": 4000},
      {"deviceId": 3, "enclosure": 252, "slot": 3, "state": 24, "blocks": 4000},
      {"deviceId": 4, "enclosure": 252, "slot": 4, "state": 24, "blocks": 4000,
       "blockSize": 4096},
      {"deviceId": 5, "enclosure": 252, "slot": 5, "state": 24, "blocks": 4000,
       "blockSize": 4096},
      {"deviceId": 6, "enclosure": 252, "slot": 6, "state": 24, "blocks": 4000, "epd": true},
      {"deviceId": 7, "enclosure": 252, "slot": 7, "state": 24, "blocks": 4000},
      {"deviceId": 8, "enclosure": 252, "slot": 8, "state": 24, "blocks": 4000},
      {"deviceId": 9, "enclosure": 252, "slot": 9, "state": 24, "blocks": 4000},
      {"deviceId": 10, "enclosure": 252, "slot": 10, "state": 24, "blocks": 4000},
      {"deviceId": 11, "enclosure": 252, "slot": 11, "state": 24, "blocks": 4000},
      {"deviceId": 12, "enclosure": 252, "slot": 12, "state": 24, "blocks": 4000},
      {"deviceId": 13, "enclosure": 252, "slot": 13, "state": 24, "blocks": 4000},
      {"deviceId": 14, "enclosure": 252, "slot": 14, "state": 24, "blocks": 4000, "medium": 2},
      {"deviceId": 15, "enclosure": 252, "slot": 15, "state": 24, "blocks": 4000, "medium": 2},
      {"deviceId": 16, "enclosure": 252, "slot": 16, "state": 24, "blocks": 4000, "medium": 1},
      {"deviceId": 17, "enclosure": 252, "slot": 17, "state": 24, "blocks": 4000, "medium": 1}],
    "arrays": [
      {"ref": 0, "size": 4000, "drives": [0, 1, 2, 3]},
      {"ref": 1, "size": 4000, "drives": [4, 5]},
      {"ref": 2, "size": 4000, "drives": [6]},
      {"ref": 3, "size": 4000, "drives": [7, 8, 9]},
      {"ref": 4, "size": 4000, "drives": [10, 11, 12]},
      {"ref": 5, "size": 4000, "drives": [13]},
      {"ref": 6, "size": 4000, "drives": [14, 15]},
      {"ref": 7, "size": 4000, "drives": [16]},
      {"ref": 8, "size": 4000, "drives": [17]},
      {"ref": 9, "size": 4000, "drives": [14]}],
    "virtualDrives": [
      {"target": 0, "name": "Mirror-Data", "level": 1, "drivesPerSpan": 4,
       "cachePolicy": 13, "accessPolicy": 1, "consistent": true,
       "spans": [{"array": 0, "start": 0, "blocks": 1000}]},
      {"target": 1, "name": "Big-Sectors", "level": 0, "drivesPerSpan": 2, "state": 2,
       "cachePolicy": 108, "accessPolicy": 14,
       "spans": [{"array": 1, "start": 0, "blocks": 1000}]},
      {"target": 9, "level": 0, "drivesPerSpan": 1, "epd": true,
       "spans": [{"array": 2, "start": 0, "blocks": 4000}]},
      {"target": 2, "name": "ABCDEFGHIJKLMNO", "level": 5, "drivesPerSpan": 3, "state": 1,
       "cachePolicy": 8, "accessPolicy": 2,
       "spans": [{"array": 3, "start": 0, "blocks": 2000},
                 {"array": 4, "start": 0, "blocks": 2000}]},
      {"target": 3, "name": "Odd-Level", "level": 3, "drivesPerSpan": 1, "state": 0,
       "cachePolicy": 29, "accessPolicy": 3,
       "spans": [{"array": 5, "start": 0, "blocks": 2000}]},
      {"target": 4, "name": "Flash", "level": 0, "drivesPerSpan": 2, "flashVolume": true,
       "cachePolicy": 12, "accessPolicy": 15, "state": 7,
       "spans": [{"array": 6, "start": 0, "blocks": 1000}]},
      {"target": 5, "name": "Not-Flash", "level": 0, "drivesPerSpan": 1, "flashVolume": true,
       "cachePolicy": 4, "spans": [{"array": 7, "start": 0, "blocks": 1000}]},
      {"target": 6, "name": "Cache", "level": 0, "drivesPerSpan": 1, "ssdCache": 1,
       "blocks": 5000, "cachePolicy": 4, "spans": [{"array": 8, "start": 0, "blocks": 1000}]},
      {"target": 7, "name": "Cache-WB", "level": 17, "qualifier": 1, "drivesPerSpan": 1,
       "ssdCache": 2, "blocks": 3000, "cachePolicy": 5,
       "spans": [{"array": 9, "start": 0, "blocks": 1000}]}]
  })");
}

class VdRow : public ctlrdata_test::EmulatedManager {
 protected:
  std::string row(uint8_t targetId, int32_t* status) {
    VirtualDisk* vd = volume(targetId);
    EXPECT_NE(vd, nullptr);
    if (vd == nullptr) return "<no virtual drive>";
    json::Object r;
    *status = vd->getVdInfo(r);
    return ctlrdata_test::rowText(r);
  }
};

TEST_F(VdRow, EveryColumn) {
  load(vdRowMachine());
  struct Case {
    uint8_t target;
    const char* text;
  };
  const Case cases[] = {
      // One span of four mirrored drives: "1" unless the controller treats R1E as R10.
      {0,
       "DG/VD=0/0 | TYPE=RAID1 | State=Optl | Access=RW | Consist=Yes | Cache=RWBD | Tvn=- | "
       "sCC=OFF | Size=1000 KB | Name=Mirror-Data"},
      // 4096-byte sectors: 2000 blocks are 8000 KiB.
      {1,
       "DG/VD=1/1 | TYPE=RAID0 | State=Dgrd | Access=TRANS | Consist=No | Cache=RWTC | Tvn=- | "
       "sCC=OFF | Size=7.812 MB | Name=Big-Sectors"},
      // After the EPD volume's group: two spans of RAID 5; a 15-character name.
      {2,
       "DG/VD=2/2 | TYPE=RAID50 | State=Pdgd | Access=RO | Consist=No | Cache=NRWTD | Tvn=- | "
       "sCC=OFF | Size=3.906 MB | Name=ABCDEFGHIJKLMNO"},
      // A level the table does not know: the bare prefix and no capacity.
      {3,
       "DG/VD=3/3 | TYPE=RAID | State=OfLn | Access=B | Consist=No | Cache=RAWBD | Tvn=- | "
       "sCC=OFF | Size=0 KB | Name=Odd-Level"},
      {4,
       "DG/VD=4/4 | TYPE=Quessa0 | State=Optl | Access=HD | Consist=No | Cache=RWTD | Tvn=- | "
       "sCC=OFF | Size=1000 KB | Name=Flash"},
      // The volume flag without drives of physical type 2.
      {5,
       "DG/VD=5/5 | TYPE=RAID0 | State=Optl | Access=RW | Consist=No | Cache=RWTD | Tvn=- | "
       "sCC=OFF | Size=500 KB | Name=Not-Flash"},
      // Cache drives: the size from the information record.
      {6,
       "DG/VD=6/6 | TYPE=Tvn0 | State=Optl | Access=RW | Consist=No | Cache=RWTD | Tvn=- | "
       "sCC=OFF | Size=2.441 MB | Name=Cache"},
      {7,
       "DG/VD=7/7 | TYPE=R1-EC | State=Optl | Access=RW | Consist=No | Cache=RWBD | Tvn=- | "
       "sCC=OFF | Size=1.464 MB | Name=Cache-WB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.target));
    int32_t status = -5;
    EXPECT_EQ(row(c.target, &status), c.text);
    EXPECT_EQ(status, 0);
  }
}

// Texts that depend on the controller: its OEM id, the R1E setting, the
// Quessa line, the consistency-check schedule and the binary units.
TEST_F(VdRow, ControllerDependentTexts) {
  std::string mfcR1e(80 * 3, ' ');
  for (size_t i = 0; i < 80; ++i) mfcR1e.replace(3 * i, 2, i == 50 ? "01" : "00");
  std::string ccOn = "01";
  for (int i = 1; i < 168; ++i) ccOn += " 00";
  struct Case {
    const char* what;
    nlohmann::json extra;
    bool binaryUnits;
    uint8_t target;
    const char* column;
    const char* text;
  };
  const Case cases[] = {
      {"OEM 2: forced write-back", {{"oem", 2}}, false, 3, "Cache", "RFWBD"},
      {"OEM 3 word for bit 4", {{"oem", 3}}, false, 3, "Cache", "RAWBD"},
      {"R1E as R10", {{"records", {{"0x010E0201", mfcR1e}}}}, false, 0, "TYPE", "RAID10"},
      {"Quessa line, read cache",
       {{"info", {{"productName", "Z"}, {"raw", {{"0x5B1", "10"}}}}}},
       false,
       6,
       "TYPE",
       "QuessaCache0"},
      {"Quessa line, write-back cache",
       {{"info", {{"productName", "Z"}, {"raw", {{"0x5B1", "10"}}}}}},
       false,
       7,
       "TYPE",
       "R1-EC"},
      {"checks scheduled", {{"records", {{"0x01140200", ccOn}}}}, false, 0, "sCC", "ON"},
      {"schedule unreadable", {{"statuses", {{"0x01140200", 3}}}}, false, 0, "sCC", "-"},
      {"binary units", nlohmann::json::object(), true, 1, "Size", "7.812 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json m = vdRowMachine();
    m.update(c.extra, true);
    load(m);
    oem3Wording = c.binaryUnits;
    VirtualDisk* vd = volume(c.target);
    ASSERT_NE(vd, nullptr);
    json::Object r;
    EXPECT_EQ(vd->getVdInfo(r), 0);
    json::Object::const_iterator it = static_cast<const json::Object&>(r).Find(c.column);
    ASSERT_NE(it, static_cast<const json::Object&>(r).End());
    const json::String* s = it->element.get<json::String>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Value(), c.text);
  }
}

// With SSD caching on the controller, the column shows the drive's caching
// status only while the controller's SSD cache has a size.
TEST_F(VdRow, SsdCachingColumn) {
  const char* listed = "00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00";  // target 0 cached
  const char* empty = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
  struct Case {
    const char* what;
    const char* cacheSize;  // the controller's current SSD-cache size, hex at 1938
    const char* list;
    const char* text;
  };
  const Case cases[] = {
      {"served, cache sized", "10 00", listed, "RW"},
      {"served, cache of size 0", "00 00", listed, "-"},
      {"not served", "10 00", empty, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json m = vdRowMachine();
    m["info"]["raw"] = {{"0x790", "01"}, {"0x792", c.cacheSize}};
    m["records"] = {{"0x03100200", c.list}};
    load(m);
    int32_t status = -5;
    std::string text = row(0, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(text.find(std::string("| Tvn=") + c.text + " |"), std::string::npos) << text;
  }
}

// A failing read ends the row with the members added so far and its status
// cut to 8 bits; an empty row is what the tables leave out.
TEST_F(VdRow, FailuresCutTheRow) {
  struct Case {
    const char* what;
    nlohmann::json extra;
    uint8_t target;
    int32_t status;
    const char* text;
  };
  const Case cases[] = {
      {"OEM id unreadable", {{"statuses", {{"0x010E8481", 45}}}}, 0, 45, ""},
      {"information unreadable",
       {{"statuses", {{"0x03020000", 12}}}},
       0,
       12,
       "DG/VD=0/0 | TYPE=RAID1 | State=Optl | Access=RW | Consist=Yes"},
      {"SSD-cache list unreadable",
       {{"statuses", {{"0x03100200", 3}}}, {"info", {{"raw", {{"0x790", "01"}}}}}},
       0,
       3,
       "DG/VD=0/0 | TYPE=RAID1 | State=Optl | Access=RW | Consist=Yes | Cache=RWBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json m = vdRowMachine();
    m.update(c.extra, true);
    load(m);
    int32_t status = -5;
    EXPECT_EQ(row(c.target, &status), c.text);
    EXPECT_EQ(status, c.status);
  }
}

// One row reads the OEM id and the virtual-drive information once each; the
// name comes from the information just read.
TEST_F(VdRow, ReadsOfOneRow) {
  load(vdRowMachine());
  VirtualDisk* vd = volume(0);
  ASSERT_NE(vd, nullptr);
  emulator::zorvath::clearFrameLog();
  json::Object r;
  ASSERT_EQ(vd->getVdInfo(r), 0);
  EXPECT_EQ(ctlrdata_test::framesWith(0x010E8481).size(), 1u);
  auto info = ctlrdata_test::framesWith(0x03020000);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0]->mailbox[0], 0);
  EXPECT_EQ(ctlrdata_test::framesWith(0x01010000).size(), 0u);

  // A renamed drive shows its new name in the next row of the same snapshot.
  nlohmann::json m = vdRowMachine();
  m["virtualDrives"][0]["name"] = "Renamed";
  machine_->setDescription(ctlrdata_test::machineWith(m));
  json::Object again;
  ASSERT_EQ(vd->getVdInfo(again), 0);
  EXPECT_EQ(ctlrdata_test::rowText(again).substr(ctlrdata_test::rowText(again).rfind("Name=")), "Name=Renamed");
}

// The topology's group rows take their type and state from the row.
TEST_F(VdRow, TopologyGroupRows) {
  load(vdRowMachine());
  ArrayList<DiskGroup*>* groups = nullptr;
  ASSERT_EQ(rm_->getDiskGroupList(&groups), 0);
  ASSERT_NE(groups, nullptr);
  std::vector<std::string> seen;
  for (uint16_t g = 0; g < groups->getCount(); ++g) {
    json::Array rows;
    groups->get(g)->getTopology(rows, static_cast<uint8_t>(g), 0, 255, 0);
    if (rows.Begin() == rows.End()) {
      seen.push_back("<none>");
      continue;
    }
    const json::Object* first = rows.Begin()->get<json::Object>();
    ASSERT_NE(first, nullptr);
    std::string text;
    for (const char* column : {"Type", "State"}) {
      auto it = first->Find(column);
      const json::String* value = it != first->End() ? it->element.get<json::String>() : nullptr;
      text += (text.empty() ? "" : " ") + (value != nullptr ? value->Value() : std::string("?"));
    }
    seen.push_back(text);
  }
  const std::vector<std::string> expected = {"RAID1 Optl",  "RAID0 Dgrd", "<none>",
                                             "RAID50 Pdgd", "RAID OfLn",  "Quessa0 Optl",
                                             "RAID0 Optl",  "Tvn0 Optl",  "R1-EC Optl"};
  EXPECT_EQ(seen, expected);
}

TEST_F(VdRow, Legends) {
  load(vdRowMachine());
  VirtualDisk* vd = volume(0);
  ASSERT_NE(vd, nullptr);
  const std::string tail =
      "Optl=Optimal|dflt=Default|RO=Read Only|RW=Read Write|HD=Hidden|TRANS=TransportReady\n"
      "B=Blocked|Consist=Consistent|R=Read Ahead Always|NR=No Read Ahead|WB=WriteBack\n";
  const std::string oem3 =
      "DG=Arrays|VD=Virtual Drive/Logical Drive|Rec=Recovery\n"
      "Tvn=Tiervane|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n" +
      tail + "AWB=Always WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\n" +
      "Check Consistency\n";
  const std::string kind2 =
      "VD=Virtual Drive| DG=Drive Group|Rec=Recovery\n"
      "Tvn=Tiervane|Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n" +
      tail + "FWB=Force WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\n" +
      "Check Consistency\n";
  const std::string other =
      "VD=Virtual Drive| DG=Drive Group|Rec=Recovery\n"
      "Tvn=Tiervane|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n" +
      tail + "AWB=Always WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\n" +
      "Check Consistency\n";
  struct Case {
    bool oem3Flag;
    uint32_t kind;
    const std::string* text;
  };
  const Case cases[] = {{true, 2, &oem3},   {true, 0, &oem3},   {false, 2, &kind2},
                        {false, 0, &other}, {false, 3, &other}, {false, 7, &other}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.oem3Flag) + "/" + std::to_string(c.kind));
    oem3Wording = c.oem3Flag;
    EXPECT_EQ(vd->getVdInfoLegend(c.kind), *c.text);
  }
}

}  // namespace
