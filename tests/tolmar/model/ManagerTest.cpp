// The RAID manager over emulated controllers: registry, snapshot and the
// configuration model with disk groups, arrays, spans, spares and extents.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/model/VuruZivager.h"

namespace {

using namespace tolmar;

// RAID 1 on drives 8-9 (array 0), RAID 5 on 10-12 (array 1), RAID 10 over
// arrays 2 (13-14) and 3 (15-16); drive 17 unconfigured, 18 a global spare,
// 19 a spare dedicated to array 1, 20 a host-visible drive.
const char* kRaidMachine = R"({
  "controllers": [{
    "family": "zorvath", "host": 0, "pci": "0000:02:00.0",
    "info": {"productName": "Zorvath ZR56-16R", "maxLds": 64},
    "drives": [
      {"deviceId": 8, "enclosure": 252, "slot": 0, "state": 24, "blocks": 2000},
      {"deviceId": 9, "enclosure": 252, "slot": 1, "state": 24, "blocks": 2000},
      {"deviceId": 10, "enclosure": 252, "slot": 2, "state": 24, "blocks": 1000},
      {"deviceId": 11, "enclosure": 252, "slot": 3, "state": 24, "blocks": 1000},
      {"deviceId": 12, "enclosure": 252, "slot": 4, "state": 24, "blocks": 1000},
      {"deviceId": 13, "enclosure": 252, "slot": 5, "state": 24, "blocks": 1000},
      {"deviceId": 14, "enclosure": 252, "slot": 6, "state": 24, "blocks": 1000},
      {"deviceId": 15, "enclosure": 252, "slot": 7, "state": 24, "blocks": 1000},
      {"deviceId": 16, "enclosure": 252, "slot": 8, "state": 24, "blocks": 1000},
      {"deviceId": 17, "enclosure": 252, "slot": 9, "state": 0, "blocks": 3000},
      {"deviceId": 18, "enclosure": 252, "slot": 10, "state": 2, "blocks": 3000},
      {"deviceId": 19, "enclosure": 252, "slot": 11, "state": 2, "blocks": 3000},
      {"deviceId": 20, "enclosure": 252, "slot": 12, "state": 64, "blocks": 3000}],
    "arrays": [
      {"ref": 0, "size": 2000, "drives": [8, 9]},
      {"ref": 1, "size": 1000, "drives": [10, 11, 12]},
      {"ref": 2, "size": 1000, "drives": [13, 14]},
      {"ref": 3, "size": 1000, "drives": [15, 16]}],
    "virtualDrives": [
      {"target": 0, "level": 1, "drivesPerSpan": 2, "spans": [{"array": 0, "start": 0, "blocks": 1500}]},
      {"target": 1, "level": 5, "drivesPerSpan": 3, "spans": [{"array": 1, "start": 0, "blocks": 300}]},
      {"target": 2, "level": 5, "drivesPerSpan": 3, "spans": [{"array": 1, "start": 300, "blocks": 200}]},
      {"target": 3, "level": 1, "secondaryLevel": 3, "drivesPerSpan": 2,
       "spans": [{"array": 2, "start": 0, "blocks": 1000}, {"array": 3, "start": 0, "blocks": 1000}]}],
    "spares": [{"deviceId": 18}, {"deviceId": 19, "dedicated": [1], "revertible": true}]
  }]
})";

class Manager : public ctlrdata_test::EmulatedController {
 protected:
  void load(const char* description) {
    openController(description);
    if (!ctrl_) return;
    rm_ = VuruZivager::getInstance(ctrl_.get());
    ASSERT_NE(rm_, nullptr);
  }
  void TearDown() override {
    VuruZivager::releaseInstances();
    EmulatedController::TearDown();
  }
  VuruZivager* rm_ = nullptr;
};

std::vector<uint16_t> deviceIds(ArrayList<PhysicalDevice*>* list) {
  std::vector<uint16_t> out;
  for (uint16_t i = 0; list != nullptr && i < list->getCount(); ++i) {
    uint16_t id = 0;
    list->get(i)->getDeviceId(&id);
    out.push_back(id);
  }
  return out;
}

TEST_F(Manager, OneManagerPerController) {
  load(kRaidMachine);
  EXPECT_EQ(VuruZivager::getInstance(ctrl_.get()), rm_);
  EXPECT_EQ(VuruZivager::getInstanceCount(), 1);
  VuruZivager::releaseInstances();
  EXPECT_EQ(VuruZivager::getInstanceCount(), 0);
  rm_ = VuruZivager::getInstance(ctrl_.get());
  EXPECT_NE(rm_, nullptr);
  EXPECT_EQ(RmDataFactory::getInstance()->getCreatorCount(), 1u);
}

TEST_F(Manager, SnapshotDrivesAndConfiguration) {
  load(kRaidMachine);
  ArrayList<VirtualDisk*>* vds = nullptr;
  EXPECT_EQ(rm_->getVdList(&vds), -1);  // nothing held before initialize
  ASSERT_EQ(rm_->initialize(), 0);
  ArrayList<PhysicalDevice*>* all = nullptr;
  ASSERT_EQ(rm_->getPdList(&all), 0);
  EXPECT_EQ(deviceIds(all), (std::vector<uint16_t>{17, 20, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  ArrayList<PhysicalDevice*>* again = nullptr;
  rm_->getPdList(&again);
  EXPECT_EQ(all, again);
  ASSERT_EQ(rm_->getVdList(&vds), 0);
  ASSERT_EQ(vds->getCount(), 4);
  ArrayList<DiskGroup*>* groups = nullptr;
  ASSERT_EQ(rm_->getDiskGroupList(&groups), 0);
  ASSERT_EQ(groups->getCount(), 3);  // RAID 1, RAID 5 pair, RAID 10
  EXPECT_EQ(groups->get(0)->getArrayCount(), 1);
  EXPECT_EQ(groups->get(1)->getArrayCount(), 1);
  EXPECT_EQ(groups->get(2)->getArrayCount(), 2);
  EXPECT_EQ(groups->get(2)->getSpanCountText(), "Number of Spans: 2\n");
  EnclSlotId where(252, 9);
  PhysicalDevice* pd = rm_->getPd(&where);
  ASSERT_NE(pd, nullptr);
  uint16_t id = 0;
  pd->getDeviceId(&id);
  EXPECT_EQ(id, 17);
  EXPECT_EQ(rm_->getPd(uint16_t{16}), all->get(10));
}

TEST_F(Manager, ExtentsAndCapacities) {
  load(kRaidMachine);
  ASSERT_EQ(rm_->initialize(), 0);
  ArrayList<Array*>* arrays = nullptr;
  ASSERT_EQ(rm_->getArrayList(&arrays), 0);
  ASSERT_EQ(arrays->getCount(), 4);
  struct Extent {
    uint64_t start, blocks;
    bool free;
    bool operator==(const Extent&) const = default;
  };
  auto extents = [](Array* a) {
    std::vector<Extent> out;
    ArrayList<ArraySpaceInfo*>* map = nullptr;
    if (a->getSpaceInfoList(&map) != 0) return out;
    for (uint16_t i = 0; i < map->getCount(); ++i) {
      out.push_back({map->get(i)->getStartBlock(), map->get(i)->getNumBlocks(),
                     map->get(i)->getVd() == nullptr});
      delete map->get(i);
    }
    delete map;
    return out;
  };
  // RAID 1 of 1500 data blocks on two drives of 2000: 1500 used, 500 free.
  EXPECT_EQ(extents(arrays->get(0)), (std::vector<Extent>{{0, 1500, false}, {1500, 500, true}}));
  // RAID 5 on three drives: 600 data blocks take 300 per drive, 400 take 200.
  EXPECT_EQ(extents(arrays->get(1)),
            (std::vector<Extent>{{0, 300, false}, {300, 200, false}, {500, 500, true}}));
  // A spanned mirror without enhanced RAID 1E: one extent of the whole capacity.
  EXPECT_EQ(extents(arrays->get(2)), (std::vector<Extent>{{0, 2000, false}}));
  ArrayList<ArraySpaceInfo*>* free = nullptr;
  EXPECT_EQ(arrays->get(2)->getFreeSpaceList(&free), kNoFreeExtent);
  ArrayList<DiskGroup*>* groups = nullptr;
  rm_->getDiskGroupList(&groups);
  EXPECT_EQ(groups->get(1)->getTotalFreeSpace(), 1000u);   // 500 per drive x (3 - 1)
  EXPECT_EQ(groups->get(0)->getTotalFreeSpace(), 500u);    // (500 x 2) / 2
  EXPECT_EQ(groups->get(2)->getSpannedCapacity(), 2000u);  // (2 / 2) x 1000 x 2 arrays
  EXPECT_EQ(groups->get(2)->getTotalFreeSpace(), 0u);
}

TEST_F(Manager, SparesHangWhereTheyBelong) {
  load(kRaidMachine);
  ASSERT_EQ(rm_->initialize(), 0);
  ArrayList<Spare*>* globals = nullptr;
  ASSERT_EQ(rm_->getSpareList(&globals), 0);
  ASSERT_NE(globals, nullptr);
  ASSERT_EQ(globals->getCount(), 1);
  EXPECT_EQ(globals->get(0)->getSpareTypeText(), "Hotspare Information: \nType: Global\n");
  ArrayList<VirtualDisk*>* vds = nullptr;
  rm_->getVdList(&vds);
  ArrayList<Spare*>* dedicated = nullptr;
  ASSERT_EQ(vds->get(1)->getSpareList(&dedicated), 0);
  ASSERT_NE(dedicated, nullptr);
  ASSERT_EQ(dedicated->getCount(), 1);
  EXPECT_EQ(dedicated->get(0)->getSpareTypeText(),
            "Hotspare Information: \nType: Dedicated, is revertible\nArray #: 1\n");
  ArrayList<Spare*>* none = reinterpret_cast<ArrayList<Spare*>*>(1);
  vds->get(0)->getSpareList(&none);
  EXPECT_EQ(none, nullptr);
}

TEST_F(Manager, ReplacementMustHoldTheMembersShare) {
  load(kRaidMachine);
  ASSERT_EQ(rm_->initialize(), 0);
  PhysicalDevice* member = rm_->getPd(uint16_t{10});
  PhysicalDevice* big = rm_->getPd(uint16_t{17});
  PhysicalDevice* globalSpare = rm_->getPd(uint16_t{18});
  ASSERT_TRUE(member && big && globalSpare);
  uint8_t flag = 0;
  EXPECT_EQ(rm_->canReplacePd(member, big, &flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(rm_->canReplacePd(member, globalSpare, &flag), 0);
  EXPECT_EQ(flag, 1);
}

TEST_F(Manager, TooSmallReplacementIsRefused) {
  std::string desc = kRaidMachine;
  const std::string from =
      "\"deviceId\": 17, \"enclosure\": 252, \"slot\": 9, \"state\": 0, \"blocks\": 3000";
  desc.replace(desc.find(from), from.size(),
               "\"deviceId\": 17, \"enclosure\": 252, \"slot\": 9, \"state\": 0, \"blocks\": 900");
  load(desc.c_str());
  ASSERT_EQ(rm_->initialize(), 0);
  uint8_t flag = 1;
  // Array 1 needs 1000 blocks per drive.
  EXPECT_EQ(rm_->canReplacePd(rm_->getPd(uint16_t{10}), rm_->getPd(uint16_t{17}), &flag), 0);
  EXPECT_EQ(flag, 0);
}

TEST_F(Manager, ConfigurableDrivesAndLimits) {
  load(kRaidMachine);
  ASSERT_EQ(rm_->initialize(), 0);
  ArrayList<PhysicalDevice*>* list = nullptr;
  ASSERT_EQ(rm_->getConfigurablePdList(&list, 0), 0);
  EXPECT_EQ(deviceIds(list), (std::vector<uint16_t>{17}));
  delete list;
  EXPECT_EQ(rm_->getConfigurablePdList(&list, 1), 12);  // no SATA drive
  uint8_t allowed = 0, pi = 0;
  EXPECT_EQ(rm_->configAllowed(&allowed, &pi), 0);
  EXPECT_EQ(allowed, 1);
}

TEST_F(Manager, VirtualDriveLimitReachedOrPassed) {
  std::string desc = kRaidMachine;
  desc.replace(desc.find("\"maxLds\": 64"), 12, "\"maxLds\": 3");
  load(desc.c_str());
  ASSERT_EQ(rm_->initialize(), 0);
  uint8_t allowed = 1, pi = 0;
  EXPECT_EQ(rm_->configAllowed(&allowed, &pi), 26);  // four drives over a limit of three
  EXPECT_EQ(allowed, 0);
  ArrayList<DiskGroup*>* groups = nullptr;
  rm_->getDiskGroupList(&groups);
  EXPECT_EQ(rm_->configAllowedOnDg(groups->get(0), &allowed), 26);
  EXPECT_EQ(rm_->getLastFwStatus(), 0x0201001A);
  EXPECT_EQ(rm_->getLastFwStatus(), 0);
}

TEST_F(Manager, ControllerStatusFromTheFirmware) {
  std::string desc = kRaidMachine;
  load(desc.c_str());
  EXPECT_EQ(rm_->getControllerStatus(), 0);
  machine_->setDescription(
      R"({"controllers": [{"family": "zorvath", "host": 0, "pci": "0000:02:00.0",
     "arrays": [{"ref": 0, "size": 10, "drives": []}],
     "virtualDrives": [{"target": 0, "level": 0, "state": 2, "drivesPerSpan": 1,
                        "spans": [{"array": 0, "start": 0, "blocks": 10}]}]}]})");
  EXPECT_EQ(rm_->getControllerStatus(), 1);
}

std::string tableText(const tolmar::json::Array& rows) {
  std::string out;
  for (auto r = rows.Begin(); r != rows.End(); ++r) {
    const tolmar::json::Object* o = r->get<tolmar::json::Object>();
    for (auto m = o->Begin(); m != o->End(); ++m) {
      if (m != o->Begin()) out += " | ";
      out += m->name + "=";
      if (const tolmar::json::String* s = m->element.get<tolmar::json::String>()) out += s->Value();
      if (const tolmar::json::Number* n = m->element.get<tolmar::json::Number>())
        out += "#" + std::to_string(n->Value());
    }
    out += "\n";
  }
  return out;
}

TEST_F(Manager, TopologyOfMirrorParityAndSpannedMirror) {
  std::string desc = kRaidMachine;
  // A background task on the RAID 5 drive 11 and a missing member of array 3.
  auto swap = [&desc](const std::string& from, const std::string& to) {
    desc.replace(desc.find(from), from.size(), to);
  };
  swap("\"deviceId\": 11, \"enclosure\": 252, \"slot\": 3,",
       "\"deviceId\": 11, \"enclosure\": 252, \"slot\": 3, \"progress\": 1,");
  swap("\"drives\": [15, 16]", "\"drives\": [15, 99]");
  load(desc.c_str());
  ASSERT_EQ(rm_->initialize(), 0);
  ArrayList<DiskGroup*>* groups = nullptr;
  ASSERT_EQ(rm_->getDiskGroupList(&groups), 0);
  tolmar::json::Array rows;
  for (uint16_t g = 0; g < groups->getCount(); ++g)
    groups->get(g)->getTopology(rows, static_cast<uint8_t>(g), 0, 0, 0);
  EXPECT_GOLDEN(tableText(rows) + "\n" + DiskGroup::getTopologyLegend(),
                "tolmar/model/topology.txt");
}

TEST_F(Manager, DiskGroupFromDriveLists) {
  load(kRaidMachine);
  ASSERT_EQ(rm_->initialize(), 0);
  ArrayList<DiskGroup*>* groups = nullptr;
  ASSERT_EQ(rm_->getDiskGroupList(&groups), 0);
  auto spansOf = [this](std::vector<std::vector<uint16_t>> ids) {
    auto* spans = new ArrayList<ArrayList<PhysicalDevice*>*>(4);
    for (auto& span : ids) {
      auto* list = new ArrayList<PhysicalDevice*>(4);
      for (uint16_t id : span) list->add(rm_->getPd(id));
      spans->add(list);
    }
    return spans;
  };
  auto release = [](ArrayList<ArrayList<PhysicalDevice*>*>* spans) {
    for (uint16_t i = 0; i < spans->getCount(); ++i) delete spans->get(i);
    delete spans;
  };
  struct Case {
    std::vector<std::vector<uint16_t>> spans;
    uint8_t uneven;
    int32_t status;
    int group;  // index in the group list, -1 for none
  };
  const Case cases[] = {
      {{}, 0, 7, -1},
      {{{17}}, 0, 0, -1},          // unconfigured: a new group
      {{{17, 10}}, 0, 1, -1},      // configurable and configured mixed
      {{{8, 9}, {17}}, 0, 3, -1},  // spans of different drive counts
      {{{8, 9}}, 0, 0, 0},         // the RAID 1 group
      {{{10, 11}}, 0, 5, -1},      // part of an array
  };
  for (const Case& c : cases) {
    auto* spans = spansOf(c.spans);
    DiskGroup* found = reinterpret_cast<DiskGroup*>(1);
    EXPECT_EQ(rm_->getDgFromPds(spans, &found, c.uneven), c.status);
    if (c.status == 0) {
      EXPECT_EQ(found, c.group < 0 ? nullptr : groups->get(static_cast<uint16_t>(c.group)));
    }
    release(spans);
  }
  DiskGroup* found = nullptr;
  EXPECT_EQ(rm_->getDgFromPds(nullptr, &found, 0), 6);
}

TEST_F(Manager, SpareRowsOfADrive) {
  load(kRaidMachine);
  ASSERT_EQ(rm_->initialize(), 0);
  tolmar::json::Object global, dedicated, plain;
  EXPECT_EQ(rm_->getPd(uint16_t{18})->getSpareInfo(global), 0);
  EXPECT_EQ(rm_->getPd(uint16_t{19})->getSpareInfo(dedicated), 0);
  EXPECT_EQ(rm_->getPd(uint16_t{17})->getSpareInfo(plain), 0);
  EXPECT_TRUE(plain.Empty());
  auto text = [](tolmar::json::Object& o, const char* k) { return o[k].get<tolmar::json::String>()->Value(); };
  EXPECT_EQ(text(global, "Type"), "Global Hot Spare");
  EXPECT_EQ(text(global, "Revertible"), "No");
  EXPECT_EQ(global.Find("Dedicated Array(s)"), global.End());
  EXPECT_EQ(text(dedicated, "Type"), "Dedicated Hot Spare");
  EXPECT_EQ(text(dedicated, "Revertible"), "Yes");
  EXPECT_EQ(text(dedicated, "Dedicated Array(s)"), "1");
  uint8_t foreign = 1;
  ArrayList<VirtualDisk*>* vds = nullptr;
  rm_->getVdList(&vds);
  EXPECT_EQ(vds->get(0)->hasForeignCfg(&foreign), 0);
  EXPECT_EQ(foreign, 0);
}

TEST_F(Manager, TruncatedAndFailingRepliesNeverRunPastTheRecords) {
  struct Case {
    const char* fault;
  };
  const Case cases[] = {
      {R"({"family": "zorvath", "opcode": "0x04010000", "truncate": 40, "count": 4})"},
      {R"({"family": "zorvath", "opcode": "0x02010000", "truncate": 12, "count": 4})"},
      {R"({"family": "zorvath", "opcode": "0x02020000", "truncate": 3, "count": 40})"},
      {R"({"family": "zorvath", "opcode": "0x04010000", "status": 45, "count": 4})"},
      {R"({"family": "zorvath", "opcode": "0x02010000", "status": 45, "count": 4})"},
  };
  for (const Case& c : cases) {
    std::string desc = kRaidMachine;
    desc.insert(desc.find("\"controllers\""), std::string("\"faults\": [") + c.fault + "],\n  ");
    load(desc.c_str());
    rm_->initialize();
    ArrayList<DiskGroup*>* groups = nullptr;
    if (rm_->getDiskGroupList(&groups) == 0 && groups != nullptr) {
      tolmar::json::Array rows;
      for (uint16_t g = 0; g < groups->getCount(); ++g)
        groups->get(g)->getTopology(rows, 0, 0, 0, 0);
    }
    // The next machine replaces this one only after it is gone.
    TearDown();
    ids_.reset();
    guard_.reset();
    machine_.reset();
  }
}

TEST_F(Manager, DeletingAVirtualDriveWithdrawsItFromTheOsFirst) {
  std::string desc = kRaidMachine;
  desc.insert(desc.find("\"controllers\""),
              "\"uname\": {\"release\": \"2.4.21\"},\n  \"files\": "
              "{\"/proc/scsi/zorvath_sas/hba_map/0/bus_devfn\": \"131072\\n\"},\n  ");
  load(desc.c_str());
  ASSERT_EQ(rm_->initialize(), 0);
  ArrayList<VirtualDisk*>* vds = nullptr;
  ASSERT_EQ(rm_->getVdList(&vds), 0);
  ASSERT_EQ(rm_->deleteVd(vds->get(1), 0, 0, 0), 0);
  nlohmann::json d = nlohmann::json::parse(machine_->description());
  EXPECT_EQ(d["zorvath"]["procScsiWrites"],
            nlohmann::json::array({"scsi remove-single-device 0 2 1 0\n"}));
  ASSERT_EQ(d["controllers"][0]["virtualDrives"].size(), 3u);
  EXPECT_EQ(d["controllers"][0]["virtualDrives"][1]["target"], 2);
  // The snapshot lists the deleted drive until the next initialize.
  rm_->getVdList(&vds);
  EXPECT_EQ(vds->getCount(), 4);
  ASSERT_EQ(rm_->initialize(), 0);
  rm_->getVdList(&vds);
  EXPECT_EQ(vds->getCount(), 3);
}

TEST_F(Manager, ForeignCountIsReadAgainAfterInitialize) {
  std::string desc = kRaidMachine;
  desc.insert(desc.find("\"drives\""), "\"foreignConfigs\": [{}, {}],\n    ");
  load(desc.c_str());
  uint8_t status = 0xFF;
  EXPECT_EQ(rm_->getFrnCfgCount(&status), 2);
  EXPECT_EQ(status, 0);
  // Another program imported one of them.
  std::string after = machine_->description();
  after.replace(after.find("[{}, {}]"), 8, "[{}]");
  machine_->setDescription(after);
  EXPECT_EQ(rm_->getFrnCfgCount(&status), 2);  // held until the next snapshot
  ASSERT_EQ(rm_->initialize(), 0);
  EXPECT_EQ(rm_->getFrnCfgCount(&status), 1);
}

TEST_F(Manager, BootDevicesFromTheBiosData) {
  struct Case {
    const char* bios;  // first nine bytes of the BIOS data
    int vdTarget;      // -1: none
    int pdDevice;      // -1: none
  };
  const Case cases[] = {
      {"01 00 00 00 00 00 00 00 00", 1, -1},
      {"11 00 00 00 00 00 00 00 01", -1, 17},
      {"ff ff 00 00 00 00 00 00 00", -1, -1},
      {"09 00 00 00 00 00 00 00 00", -1, -1},  // a target no virtual drive has
  };
  for (const Case& c : cases) {
    std::string desc = kRaidMachine;
    desc.insert(desc.find("\"drives\""),
                std::string("\"records\": {\"0x010C0100\": \"") + c.bios + "\"},\n    ");
    load(desc.c_str());
    ASSERT_EQ(rm_->initialize(), 0);
    Adapter* adapter = nullptr;
    ASSERT_EQ(rm_->getAdapter(&adapter), 0);
    VirtualDisk* vd = nullptr;
    PhysicalDevice* pd = nullptr;
    EXPECT_EQ(adapter->getBootVd(&vd), 0);
    EXPECT_EQ(adapter->getBootPd(&pd), 0);
    if (c.vdTarget < 0) {
      EXPECT_EQ(vd, nullptr) << c.bios;
    } else {
      ArrayList<VirtualDisk*>* vds = nullptr;
      rm_->getVdList(&vds);
      EXPECT_EQ(vd, vds->get(static_cast<uint16_t>(c.vdTarget))) << c.bios;
    }
    EXPECT_EQ(pd, c.pdDevice < 0 ? nullptr : rm_->getPd(static_cast<uint16_t>(c.pdDevice)))
        << c.bios;
    TearDown();
    ids_.reset();
    guard_.reset();
    machine_.reset();
  }
}

TEST_F(Manager, SsdCacheRoom) {
  struct Case {
    const char* sizes;  // largest, then in use (16 bits each)
    uint8_t room, full;
  };
  const Case cases[] = {
      {"00 00 00 00", 0, 0}, {"04 00 04 00", 1, 1}, {"04 00 02 00", 1, 0}, {"04 00 05 00", 0, 0}};
  for (const Case& c : cases) {
    std::string desc = kRaidMachine;
    desc.replace(desc.find("\"maxLds\": 64"), 12,
                 std::string("\"maxLds\": 64, \"raw\": {\"0x790\": \"") + c.sizes + "\"}");
    load(desc.c_str());
    Adapter* adapter = nullptr;
    ASSERT_EQ(rm_->getAdapter(&adapter), 0);
    uint8_t room = 9, full = 9;
    EXPECT_EQ(adapter->getSSCCapacityState(&room, &full), 0);
    EXPECT_EQ(room, c.room) << c.sizes;
    EXPECT_EQ(full, c.full) << c.sizes;
    TearDown();
    ids_.reset();
    guard_.reset();
    machine_.reset();
  }
}

TEST(Topology, PolicyWords) {
  struct Case {
    uint8_t code;
    const char* word;
  };
  for (const Case& c : {Case{0, "dflt"}, Case{1, "auto"}, Case{2, "max"}, Case{6, "maxnchc"},
                        Case{254, "none"}, Case{3, "dflt"}, Case{255, "dflt"}})
    EXPECT_EQ(DiskGroup::getPolicyText(c.code), c.word) << int(c.code);
}

}  // namespace

namespace {

TEST_F(Manager, AFailedConfigurationReadIsNeverAnEmptyConfiguration) {
  std::string desc = kRaidMachine;
  desc.insert(desc.find("\"controllers\""),
              R"("faults": [{"family": "zorvath", "opcode": "0x04010000", "status": 45, "count": 40}],
  )");
  load(desc.c_str());
  rm_->initialize();
  ArrayList<DiskGroup*>* groups = nullptr;
  EXPECT_NE(rm_->getDiskGroupList(&groups), 0)
      << "the firmware's failure must reach the caller, not an empty list of groups";
}

}  // namespace
