// Foreign configurations, spin-up and virtual drives outside the snapshot:
// the frames the model sends (opcode, mailbox, length, direction) and what
// the emulated controller makes of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "platform/Os.h"
#include "tests/support/Golden.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/model/VuruZivager.h"

namespace cfgchanges_test {

using emulator::zorvath::frameLog;
using emulator::zorvath::ReceivedFrame;
using nlohmann::json;
using namespace tolmar;

// RAID 1 on drives 8-9 (target 0, array 0) and RAID 0 on drive 10 (target 5,
// array 1). Foreign configuration 0: RAID 1 on 20-21 (array 0, target 0);
// foreign configuration 1: RAID 5 on 22-24 (array 5, target 3) with drive 25
// dedicated to it.
const char* kForeignMachine = R"({
  "controllers": [{
    "family": "zorvath", "host": 0, "pci": "0000:02:00.0",
    "info": {"productName": "Z", "maxLds": 64 %INFO%},
    "drives": [
      {"deviceId": 8, "enclosure": 252, "slot": 0, "state": 24, "blocks": 2000},
      {"deviceId": 9, "enclosure": 252, "slot": 1, "state": 24, "blocks": 2000},
      {"deviceId": 10, "enclosure": 252, "slot": 2, "state": 24, "blocks": 2000},
      {"deviceId": 20, "enclosure": 252, "slot": 3, "state": 0, "flags": 16, "blocks": 1000},
      {"deviceId": 21, "enclosure": 252, "slot": 4, "state": 0, "flags": 16, "blocks": 1000},
      {"deviceId": 22, "enclosure": 252, "slot": 5, "state": 0, "flags": 16, "blocks": 1000},
      {"deviceId": 23, "enclosure": 252, "slot": 6, "state": 0, "flags": 16, "blocks": 1000},
      {"deviceId": 24, "enclosure": 252, "slot": 7, "state": 0, "flags": 16, "blocks": 1000},
      {"deviceId": 25, "enclosure": 252, "slot": 8, "state": 0, "flags": 16, "blocks": 1000}],
    "arrays": [{"ref": 0, "size": 2000, "drives": [8, 9]}, {"ref": 1, "size": 2000, "drives": [10]}],
    "virtualDrives": [
      {"target": 0, "level": 1, "drivesPerSpan": 2, "spans": [{"array": 0, "start": 0, "blocks": 2000}]},
      {"target": 5, "level": 0, "drivesPerSpan": 1, "spans": [{"array": 1, "start": 0, "blocks": 700}]}],
    "foreignConfigs": [
      {"arrays": [{"ref": 0, "size": 1000, "drives": [20, 21]}],
       "virtualDrives": [{"target": 0, "name": "old", "level": 1, "drivesPerSpan": 2,
                          "spans": [{"array": 0, "start": 0, "blocks": 1000}]}]},
      {"arrays": [{"ref": 5, "size": 1000, "drives": [22, 23, 24]}],
       "virtualDrives": [{"target": 3, "level": 5, "drivesPerSpan": 3,
                          "spans": [{"array": 5, "start": 0, "blocks": 1000}]}],
       "spares": [{"deviceId": 25, "dedicated": [5]}]}]
    %MORE%
  }]
})";

// The fixture machine with extra info fields and extra controller members.
std::string machineWith(const std::string& info, const std::string& more = "") {
  std::string d = kForeignMachine;
  d.replace(d.find("%INFO%"), 6, info);
  d.replace(d.find("%MORE%"), 6, more);
  return d;
}

class ConfigChanges : public ctlrdata_test::EmulatedController {
 protected:
  void load(const std::string& description) {
    openController(description);
    if (!ctrl_) return;
    rm_ = VuruZivager::getInstance(ctrl_.get());
    ASSERT_NE(rm_, nullptr);
    emulator::zorvath::clearFrameLog();
  }
  // Also run between the cases of one test: the next machine replaces this
  // one only after it is gone.
  void TearDown() override {
    VuruZivager::releaseInstances();
    EmulatedController::TearDown();
  }
  json description() const { return json::parse(machine_->description()); }
  std::vector<const ReceivedFrame*> framesOf(uint32_t opcode) const {
    std::vector<const ReceivedFrame*> out;
    for (const ReceivedFrame& f : frameLog())
      if (f.frameCommand == 5 && f.opcode == opcode) out.push_back(&f);
    return out;
  }
  VuruZivager* rm_ = nullptr;
};

std::vector<uint8_t> mailboxOf(const ReceivedFrame& f) {
  return std::vector<uint8_t>(f.mailbox, f.mailbox + 12);
}
uint16_t flagsOf(const ReceivedFrame& f) {
  return static_cast<uint16_t>(f.packet[20 + 16] | (f.packet[20 + 17] << 8));
}
std::vector<uint8_t> mbox(uint8_t b0, uint8_t b1) {
  std::vector<uint8_t> m(12, 0);
  m[0] = b0;
  m[1] = b1;
  return m;
}

std::vector<uint16_t> memberIds(Array* array) {
  ArrayList<PhysicalDevice*>* pds = nullptr;
  std::vector<uint16_t> out;
  if (array->getPdList(&pds) != 0 || pds == nullptr) return out;
  for (uint16_t i = 0; i < pds->getCount(); ++i) {
    uint16_t id = 0;
    pds->get(i)->getDeviceId(&id);
    out.push_back(id);
  }
  return out;
}

uint16_t targetOf(VirtualDisk* vd) {
  auto* id = dynamic_cast<VdIdKfx*>(vd->getId());
  return id != nullptr ? id->getTargetId() : 0xFFFF;
}

TEST_F(ConfigChanges, OneForeignConfigurationIsReadInTwoPasses) {
  load(machineWith(""));
  RmCfg* raw = nullptr;
  ASSERT_EQ(rm_->getFrnRmCfg(&raw, 1, 0), 0);
  std::unique_ptr<RmCfg> cfg(raw);
  auto frames = framesOf(0x04060200);
  ASSERT_EQ(frames.size(), 2u);
  for (const ReceivedFrame* f : frames) {
    EXPECT_EQ(mailboxOf(*f), mbox(1, 1));  // byte 1 is always set for this opcode
    EXPECT_EQ(flagsOf(*f), 0x0014);
  }
  // Header read, then exactly the record: one array, one virtual drive, one spare.
  EXPECT_EQ(frames[0]->vectorLengths, std::vector<uint64_t>{872});
  EXPECT_EQ(frames[1]->vectorLengths, std::vector<uint64_t>{32 + 288 + 256 + 40});
  EXPECT_TRUE(framesOf(0x04060300).empty());

  EXPECT_EQ(cfg->isForeign(), 1);
  EXPECT_EQ(cfg->getCfgData().size(), 32u + 288 + 256 + 40);
  ASSERT_NE(cfg->getArrayList(), nullptr);
  ASSERT_EQ(cfg->getArrayList()->getCount(), 1);
  Array* array = cfg->getArrayList()->get(0);
  EXPECT_EQ(memberIds(array), (std::vector<uint16_t>{22, 23, 24}));
  ASSERT_NE(cfg->getVdList(), nullptr);
  ASSERT_EQ(cfg->getVdList()->getCount(), 1);
  EXPECT_EQ(targetOf(cfg->getVdList()->get(0)), 3);
  uint8_t level = 0;
  cfg->getVdList()->get(0)->getPrl(&level);
  EXPECT_EQ(level, 5);
  // The dedicated spare hangs off its foreign array, not off the record.
  EXPECT_EQ(cfg->getSpareList(), nullptr);
  ArrayList<Spare*>* spares = nullptr;
  ASSERT_EQ(array->getSpareList(&spares), 0);
  ASSERT_NE(spares, nullptr);
  EXPECT_EQ(spares->getCount(), 1);
  // The controller's own drives keep no link into a record the caller frees.
  ArrayList<PhysicalDevice*>* pds = nullptr;
  ASSERT_EQ(array->getPdList(&pds), 0);
  Array* link = reinterpret_cast<Array*>(1);
  pds->get(0)->getArray(&link);
  EXPECT_EQ(link, nullptr);
}

std::string rowsText(const tolmar::json::Array& rows) {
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

TEST_F(ConfigChanges, ForeignGroupsShowAsForeign) {
  load(machineWith(R"(, "raw": {"0x5E2": "10"})"));
  RmCfg* raw = nullptr;
  ASSERT_EQ(rm_->getFrnRmCfg(&raw, 255, 1), 0);
  std::unique_ptr<RmCfg> cfg(raw);
  ASSERT_NE(cfg->getVdList(), nullptr);
  ASSERT_EQ(cfg->getVdList()->getCount(), 2);
  // The drives under each foreign virtual drive carry the foreign mark.
  for (uint16_t i = 0; i < 2; ++i) {
    uint8_t foreign = 0;
    EXPECT_EQ(cfg->getVdList()->get(i)->hasForeignCfg(&foreign), 0);
    EXPECT_EQ(foreign, 1) << i;
  }
  ASSERT_NE(cfg->getDiskGroupList(), nullptr);
  ASSERT_EQ(cfg->getDiskGroupList()->getCount(), 2);
  tolmar::json::Array rows;
  for (uint16_t g = 0; g < 2; ++g)
    cfg->getDiskGroupList()->get(g)->getTopology(rows, static_cast<uint8_t>(g), 0, 255, 1);
  EXPECT_GOLDEN(rowsText(rows), "tolmar/model/foreign-topology.txt");
}

TEST_F(ConfigChanges, ArraysSharingAReferenceAreNotBelieved) {
  json d = json::parse(machineWith(""));
  d["controllers"][0]["arrays"][1]["ref"] = 0;
  load(d.dump());
  RmCfg* cfg = nullptr;
  EXPECT_EQ(rm_->getRmCfg(&cfg), -1);
  EXPECT_EQ(cfg, nullptr);
}

TEST_F(ConfigChanges, ManagerMakesAVirtualDriveItDoesNotHold) {
  load(machineWith(""));
  ASSERT_EQ(rm_->initialize(), 0);
  ArrayList<VirtualDisk*>* held = nullptr;
  ASSERT_EQ(rm_->getVdList(&held), 0);
  ASSERT_EQ(held->getCount(), 2);
  // Another run added a third virtual drive after the snapshot was taken.
  json d = description();
  d["controllers"][0]["virtualDrives"].push_back(json::parse(
      R"({"target": 7, "level": 0, "drivesPerSpan": 1,
          "spans": [{"array": 1, "start": 700, "blocks": 300}]})"));
  machine_->setDescription(d.dump());

  VdIdKfx known(1, 0xFFFF);
  VirtualDisk* vd = nullptr;
  ASSERT_EQ(rm_->getVd(&known, &vd), 0);
  EXPECT_EQ(vd, held->get(1));  // the snapshot's own element
  EXPECT_EQ(known.getTargetId(), 5);

  VdIdKfx fresh(2, 0xFFFF);
  vd = nullptr;
  ASSERT_EQ(rm_->getVd(&fresh, &vd), 0);
  std::unique_ptr<VirtualDisk> made(vd);  // the caller's
  ASSERT_NE(vd, nullptr);
  EXPECT_EQ(fresh.getTargetId(), 7);
  uint64_t start = 0;
  ASSERT_EQ(vd->getFirstSpanStartBlock(&start), 0);
  EXPECT_EQ(start, 700u);
  // The snapshot itself does not change until the next initialize.
  EXPECT_EQ(held->getCount(), 2);
}

TEST_F(ConfigChanges, ForeignScanFrameAndItsFailure) {
  struct Case {
    const char* what;
    const char* more;
    int32_t count;
    uint8_t status;
    size_t scansAfterAskingAgain;
  };
  const Case cases[] = {
      {"two found: held", "", 2, 0, 1},
      {"scan refused: asked again", R"(, "statuses": {"0x04060100": 3})", -1, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(machineWith("", c.more));
    uint8_t status = 0xEE;
    EXPECT_EQ(rm_->getFrnCfgCount(&status), c.count);
    EXPECT_EQ(status, c.status);
    auto frames = framesOf(0x04060100);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(mailboxOf(*frames[0]), std::vector<uint8_t>(12, 0));
    EXPECT_EQ(flagsOf(*frames[0]), 0x0014);
    EXPECT_EQ(frames[0]->vectorLengths, std::vector<uint64_t>{196});
    // A count is held; a failure is not.
    EXPECT_EQ(rm_->getFrnCfgCount(nullptr), c.count);
    EXPECT_EQ(framesOf(0x04060100).size(), c.scansAfterAskingAgain);
    TearDown();
  }
}

TEST_F(ConfigChanges, ArrayLimitComesFromTheCachedControllerInformation) {
  load(machineWith(R"(, "maxLdsPerArray": 1)"));
  ASSERT_EQ(rm_->initialize(), 0);
  ArrayList<DiskGroup*>* groups = nullptr;
  ASSERT_EQ(rm_->getDiskGroupList(&groups), 0);
  uint8_t allowed = 1;
  EXPECT_EQ(rm_->configAllowedOnDg(groups->get(0), &allowed), 26);  // its one drive is there
  EXPECT_EQ(allowed, 0);
  size_t reads = framesOf(0x01010000).size();
  EXPECT_EQ(rm_->configAllowedOnDg(groups->get(0), &allowed), 26);
  EXPECT_EQ(framesOf(0x01010000).size(), reads);
}

TEST_F(ConfigChanges, ConfigurationRecordIsReadOncePerSnapshot) {
  load(machineWith(""));
  ASSERT_EQ(rm_->initialize(), 0);
  const size_t snapshot = framesOf(0x04010000).size();
  ASSERT_GE(snapshot, 1u);
  uint8_t count = 0;
  ASSERT_EQ(rm_->getVdCount(&count), 0);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(rm_->getVdCount(&count), 0);
  EXPECT_EQ(framesOf(0x04010000).size(), snapshot);
  // The controller status is never answered from the snapshot.
  rm_->getControllerStatus();
  EXPECT_EQ(framesOf(0x04010000).size(), 2 * snapshot);  // one whole read more
  // A new snapshot with nothing sent since that may have changed the
  // controller is built from what is held; after such a command (the
  // properties written back) it reads the drives and the record anew.
  emulator::zorvath::clearFrameLog();
  ASSERT_EQ(rm_->initialize(), 0);
  EXPECT_EQ(framesOf(0x04010000).size(), 0u);
  EXPECT_EQ(framesOf(0x02010000).size(), 0u);
  uint8_t props[64] = {};
  tolmar::DcmdKfxDpParams write(0x01020200, 0u, 0u, 0u, props, sizeof props, 0, 0);
  ctrl_->processCommand(&write);
  ASSERT_EQ(rm_->initialize(), 0);
  EXPECT_EQ(framesOf(0x04010000).size(), snapshot);
  EXPECT_GE(framesOf(0x02010000).size(), 1u);
}

TEST_F(ConfigChanges, AllForeignConfigurationsNeedTheNewerInterface) {
  struct Case {
    const char* what;
    const char* info;
    uint8_t index, merged;
    int32_t result;
    uint32_t opcode;  // 0: no foreign read sent
    size_t arrays;
  };
  const Case cases[] = {
      {"all, merged, old interface", "", 255, 1, -1, 0, 0},
      // The thermal-poll capability bit says nothing about foreign imports.
      {"all, merged, thermal-poll bit only", R"(, "raw": {"0x7E8": "04"})", 255, 1, -1, 0, 0},
      {"all, merged, newer interface", R"(, "raw": {"0x5E2": "10"})", 255, 1, 0, 0x04060300, 2},
      {"all, not merged: no test", "", 255, 0, 0, 0x04060200, 2},
      {"one, merged, old interface", "", 0, 1, 0, 0x04060300, 1},
      {"out of range", R"(, "raw": {"0x5E2": "10"})", 2, 1, 3, 0x04060300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(machineWith(c.info));
    RmCfg* raw = nullptr;
    EXPECT_EQ(rm_->getFrnRmCfg(&raw, c.index, c.merged), c.result);
    std::unique_ptr<RmCfg> cfg(raw);
    size_t sent = framesOf(0x04060200).size() + framesOf(0x04060300).size();
    if (c.opcode == 0) {
      EXPECT_EQ(sent, 0u);
    } else {
      auto frames = framesOf(c.opcode);
      ASSERT_FALSE(frames.empty());
      EXPECT_EQ(mailboxOf(*frames[0]), mbox(c.index, 1));
    }
    if (c.result == 0) {
      ASSERT_NE(cfg, nullptr);
      EXPECT_EQ(cfg->getArrayList()->getCount(), c.arrays);
    }
    TearDown();
  }
}

TEST_F(ConfigChanges, ImportMakesTheDrivesVisibleAndReadsTheCountAgain) {
  load(machineWith(""));
  uint8_t status = 0xFF;
  EXPECT_EQ(rm_->getFrnCfgCount(&status), 2);
  ASSERT_EQ(rm_->importFrnCfg(0), 0);
  auto frames = framesOf(0x04060400);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(mailboxOf(*frames[0]), mbox(0, 1));
  EXPECT_EQ(flagsOf(*frames[0]), 0x0004);  // no data either way
  EXPECT_TRUE(frames[0]->vectorLengths.empty());

  json d = description();
  const json& c = d["controllers"][0];
  EXPECT_EQ(c["scanWrites"], json::array({"- - -"}));
  ASSERT_EQ(c["foreignConfigs"].size(), 1u);
  // Target 0 and array 0 were taken: the imported ones get the lowest free.
  ASSERT_EQ(c["virtualDrives"].size(), 3u);
  EXPECT_EQ(c["virtualDrives"][2]["target"], 1);
  EXPECT_EQ(c["virtualDrives"][2]["spans"][0]["array"], 2);
  EXPECT_EQ(c["arrays"][2]["ref"], 2);
  for (int i : {3, 4}) {
    EXPECT_EQ(c["drives"][i]["state"], 24);
    EXPECT_EQ(c["drives"][i]["flags"], 0);
  }
  // The count held before the import is not believed any more.
  EXPECT_EQ(rm_->getFrnCfgCount(&status), 1);
}

TEST_F(ConfigChanges, FailedImportChangesNothing) {
  load(machineWith("", R"(, "statuses": {"0x04060400": 12})"));
  uint8_t status = 0;
  EXPECT_EQ(rm_->getFrnCfgCount(&status), 2);
  EXPECT_EQ(rm_->importFrnCfg(1), 12);
  json d = description();
  EXPECT_FALSE(d["controllers"][0].contains("scanWrites"));
  EXPECT_EQ(d["controllers"][0]["foreignConfigs"].size(), 2u);
  EXPECT_EQ(rm_->getFrnCfgCount(&status), 2);
  // All of them without the newer interface: refused before anything is sent.
  emulator::zorvath::clearFrameLog();
  EXPECT_EQ(rm_->importFrnCfg(255), -1);
  EXPECT_TRUE(framesOf(0x04060400).empty());
}

TEST_F(ConfigChanges, ClearTakesOnlyAnIndexTheControllerHas) {
  struct Case {
    const char* what;
    bool foreign;
    uint8_t index;
    int32_t result;
    bool sent;
    size_t left;
  };
  const Case cases[] = {
      {"beyond the count", true, 2, -1, false, 2},
      {"second", true, 1, 0, true, 1},
      {"all", true, 255, 0, true, 0},
      {"none there, index 0", false, 0, -1, false, 0},
      {"none there, all", false, 255, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string d = machineWith("");
    if (!c.foreign) {
      json j = json::parse(d);
      j["controllers"][0].erase("foreignConfigs");
      d = j.dump();
    }
    load(d);
    EXPECT_EQ(rm_->clearFrnCfg(c.index), c.result);
    auto frames = framesOf(0x04060500);
    ASSERT_EQ(frames.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(mailboxOf(*frames[0]), mbox(c.index, 1));
    }
    json after = description();
    EXPECT_EQ(after["controllers"][0].value("foreignConfigs", json::array()).size(), c.left);
    TearDown();
  }
}

TEST_F(ConfigChanges, ClearedDrivesStayUnconfiguredWithoutTheForeignMark) {
  load(machineWith(""));
  ASSERT_EQ(rm_->clearFrnCfg(1), 0);
  json c = description()["controllers"][0];
  for (int i = 5; i <= 8; ++i) {
    EXPECT_EQ(c["drives"][i]["state"], 0) << i;
    EXPECT_EQ(c["drives"][i]["flags"], 0) << i;
  }
  EXPECT_EQ(c["drives"][3]["flags"], 16);  // the other configuration keeps its drives
}

// A drive whose power state and device id the test chooses.
class PoweredDrive : public PdData {
 public:
  PoweredDrive(Controller* c, uint16_t id, uint16_t power, int32_t powerStatus = 0)
      : PdData(c, nullptr), id_(id), power_(power), powerStatus_(powerStatus) {}
  int32_t getDeviceId(uint16_t* out) override {
    *out = id_;
    return 0;
  }
  int32_t getPDPowerState(uint16_t* out) override {
    if (powerStatus_ != 0) return powerStatus_;
    *out = power_;
    return 0;
  }
  int32_t getEnclDeviceId(uint16_t*) override { return -1; }
  int32_t getSlotNumber(uint8_t*) override { return -1; }
  int32_t getFwState(uint16_t*) override { return -1; }
  int32_t getDeviceType(uint8_t*) override { return -1; }
  int32_t getDeviceInterface(uint8_t*) override { return -1; }
  int32_t getPhyDeviceType(uint8_t*) override { return -1; }
  int32_t getBlockSize(uint16_t*) override { return -1; }
  int32_t getCoercedSize(uint64_t*) override { return -1; }
  int32_t isPdMissing(uint8_t*) override { return -1; }
  int32_t isConfigurable(uint8_t*) override { return -1; }
  int32_t isPDPIEligibile(uint16_t*) override { return -1; }
  int32_t isPdEpd(uint8_t*) override { return -1; }
  int32_t isCopyBackAllowedToStart(uint8_t*) override { return -1; }
  int32_t PdInfo(tolmar::json::Object&) override { return -1; }
  int32_t getProgress(uint8_t*) override { return -1; }
  int32_t doesPdContainFrnCfg(uint8_t*) override { return -1; }
  int32_t isPDdisabledForRemoval() override { return -1; }

 private:
  uint16_t id_, power_;
  int32_t powerStatus_;
};

class SpinUp : public ConfigChanges {
 protected:
  // Spans of drives: {device id, power state}.
  void makeSpans(std::vector<std::vector<std::pair<uint16_t, uint16_t>>> spans) {
    for (auto& span : spans) {
      auto* list = new ArrayList<PhysicalDevice*>(4);
      for (auto [id, power] : span) {
        drives_.emplace_back(
            new PhysicalDevice(new PoweredDrive(ctrl_.get(), id, power), ctrl_.get()));
        list->add(drives_.back().get());
      }
      spans_.add(list);
    }
  }
  void TearDown() override {
    while (spans_.getCount() != 0) {
      delete spans_.get(0);
      spans_.remove(0);
    }
    drives_.clear();
    ConfigChanges::TearDown();
  }
  ArrayList<ArrayList<PhysicalDevice*>*> spans_{4};
  std::vector<std::unique_ptr<PhysicalDevice>> drives_;
};

constexpr const char* kSpinUpNeeded = R"(, "pdOperations": 512)";

TEST_F(SpinUp, PoweredDownDrivesOfAllSpansInOneRequest) {
  load(machineWith(kSpinUpNeeded));
  makeSpans({{{3, 1}, {4, 0}}, {{7, 0xFF}}});
  time_t before = platform::os().time(nullptr);
  uint32_t spun = 99, found = 99;
  // Neither drive 3 nor 7 belongs to this controller: it refuses the request
  // and no count comes back.
  EXPECT_EQ(rm_->SpinUpPds(&spans_, &spun, &found), 12);
  EXPECT_EQ(spun, 99u);
  EXPECT_EQ(found, 2u);
  auto frames = framesOf(0x020D0200);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(mailboxOf(*frames[0]), std::vector<uint8_t>(12, 0));
  EXPECT_EQ(flagsOf(*frames[0]), 0x001C);
  EXPECT_EQ(frames[0]->vectorLengths, std::vector<uint64_t>{14});
  EXPECT_EQ(frames[0]->dataOut, (std::vector<uint8_t>{14, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 7, 0}));
  // The drives get their time to come up whatever the answer.
  EXPECT_GE(platform::os().time(nullptr) - before, 5);
}

TEST_F(SpinUp, ControllerCountComesBackAndAFailedRequestIsRetried) {
  load(machineWith(kSpinUpNeeded, R"(, "statuses": {"0x020D0200": 45})"));
  makeSpans({{{20, 1}, {21, 1}}});
  uint32_t spun = 99, found = 0;
  EXPECT_EQ(rm_->SpinUpPds(&spans_, &spun, &found), 45);
  EXPECT_EQ(found, 2u);
  EXPECT_EQ(spun, 99u);
  // The controller takes requests again; drives 20 and 21 are spun down.
  json d = description();
  d["controllers"][0].erase("statuses");
  d["controllers"][0]["drives"][3]["powerState"] = 1;
  d["controllers"][0]["drives"][4]["powerState"] = 1;
  machine_->setDescription(d.dump());
  // The next call sends the same drives again, without reading the controller.
  emulator::zorvath::clearFrameLog();
  found = 0;
  ArrayList<ArrayList<PhysicalDevice*>*> none(4);
  ASSERT_EQ(rm_->SpinUpPds(&none, &spun, &found), 0);
  EXPECT_TRUE(framesOf(0x01010000).empty());
  auto frames = framesOf(0x020D0200);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0]->dataOut,
            (std::vector<uint8_t>{14, 0, 0, 0, 2, 0, 0, 0, 0, 0, 20, 0, 21, 0}));
  EXPECT_EQ(spun, 2u);
  EXPECT_EQ(found, 0u);
  json after = description();
  EXPECT_EQ(after["controllers"][0]["drives"][3]["powerState"], 0);
  // Nothing pending any more: the next call scans again.
  emulator::zorvath::clearFrameLog();
  ASSERT_EQ(rm_->SpinUpPds(&none, &spun, &found), 0);
  EXPECT_EQ(framesOf(0x01010000).size(), 1u);
  EXPECT_TRUE(framesOf(0x020D0200).empty());
}

TEST_F(SpinUp, DeviceIdsAboveTwoHundredFiftyFiveAreSentWhole) {
  load(machineWith(kSpinUpNeeded));
  makeSpans({{{300, 1}, {44, 1}}});
  uint32_t spun = 0, found = 0;
  rm_->SpinUpPds(&spans_, &spun, &found);
  auto frames = framesOf(0x020D0200);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0]->dataOut,
            (std::vector<uint8_t>{14, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0x2C, 0x01, 44, 0}));
}

TEST_F(SpinUp, NothingIsSentWhenTheControllerNeedsNoSpinUp) {
  struct Case {
    const char* what;
    const char* info;
    std::vector<std::vector<std::pair<uint16_t, uint16_t>>> spans;
  };
  const Case cases[] = {
      {"controller does not ask for it", "", {{{3, 1}}}},
      {"every drive already spinning", kSpinUpNeeded, {{{3, 0}, {4, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(machineWith(c.info));
    makeSpans(c.spans);
    uint32_t spun = 99, found = 99;
    EXPECT_EQ(rm_->SpinUpPds(&spans_, &spun, &found), 0);
    EXPECT_TRUE(framesOf(0x020D0200).empty());
    EXPECT_EQ(spun, 99u);
    EXPECT_EQ(framesOf(0x01010000).size(), 1u);
    TearDown();
  }
}

TEST_F(SpinUp, AFailingPowerStateReadStopsTheScan) {
  load(machineWith(kSpinUpNeeded));
  auto* list = new ArrayList<PhysicalDevice*>(4);
  drives_.emplace_back(new PhysicalDevice(new PoweredDrive(ctrl_.get(), 3, 1, 12), ctrl_.get()));
  list->add(drives_.back().get());
  spans_.add(list);
  uint32_t spun = 99, found = 99;
  EXPECT_EQ(rm_->SpinUpPds(&spans_, &spun, &found), 12);
  EXPECT_EQ(found, 99u);
  EXPECT_TRUE(framesOf(0x020D0200).empty());
}

TEST_F(ConfigChanges, VirtualDriveOutsideTheSnapshotByPosition) {
  load(machineWith(""));
  struct Case {
    uint16_t number;
    int32_t result;
    uint16_t target;
  };
  const Case cases[] = {{1, 0, 5}, {0, 0, 0}, {2, -1, 0}, {255, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    VdIdKfx id(c.number, 0xFFFF);
    VirtualDisk* vd = nullptr;
    EXPECT_EQ(rm_->getVd(&id, &vd), c.result);
    std::unique_ptr<VirtualDisk> owned(vd);
    if (c.result != 0) {
      EXPECT_EQ(vd, nullptr);
      continue;
    }
    ASSERT_NE(vd, nullptr);
    EXPECT_EQ(id.getTargetId(), c.target);  // the caller's id is completed
    EXPECT_EQ(targetOf(vd), c.target);
    EXPECT_EQ(vd->getId()->getNumber(), c.number);
    uint64_t capacity = 0;
    ASSERT_EQ(vd->getVdDataCapacity(&capacity), 0);
    EXPECT_EQ(capacity, c.target == 5 ? 700u : 2000u);
  }
  // The 255 case never reaches the controller; the others read the list.
  EXPECT_EQ(framesOf(0x03010000).size(), 3u);
}

}  // namespace cfgchanges_test
