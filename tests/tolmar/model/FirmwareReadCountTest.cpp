// How often the controller's records are read: once per snapshot or per
// controller where they are cached, and again after a command that may have
// changed the controller (the whole views' counts: ViewReadFormulaTest).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/KfxData.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kCtrlInfo = 0x01010000;
constexpr uint32_t kConfig = 0x04010000;

size_t framesOf(uint32_t opcode) {
  size_t n = 0;
  for (const auto& f : emulator::zorvath::frameLog())
    if (f.opcode == opcode) ++n;
  return n;
}

const char* kOneVdMachine = R"({
  "controllers": [{
    "family": "zorvath", "host": 0, "pci": "0000:02:00.0",
    "drives": [
      {"deviceId": 8, "enclosure": 252, "slot": 0, "state": 24, "blocks": 2000},
      {"deviceId": 9, "enclosure": 252, "slot": 1, "state": 24, "blocks": 2000},
      {"deviceId": 10, "enclosure": 252, "slot": 2, "state": 0, "blocks": 2000}],
    "arrays": [{"ref": 0, "size": 2000, "drives": [8, 9]}],
    "virtualDrives": [
      {"target": 0, "level": 1, "drivesPerSpan": 2, "spans": [{"array": 0, "start": 0, "blocks": 1500}]}]
  }]
})";

class RecordReuseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_ = std::make_unique<testsupport::TempMachine>(description());
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
    tolmar::ControllerMgmt::getInstance(255);
    ids_.reset(tolmar::LinuxControllerMgmt::getInstance()->discoverCtrlIds());
    ASSERT_TRUE(ids_);
    ASSERT_GE(ids_->getCount(), 1);
    ctrl_.reset(tolmar::LinuxControllerMgmt::getInstance()->createController(ids_->get(0)));
    ASSERT_TRUE(ctrl_);
    data_ = std::make_unique<tolmar::RmDataKfx>(ctrl_.get());
    emulator::zorvath::clearFrameLog();
  }
  virtual std::string description() const { return kOneVdMachine; }
  void TearDown() override {
    data_.reset();
    ctrl_.reset();
    if (ids_)
      for (uint16_t i = 0; i < ids_->getCount(); ++i) delete ids_->get(i);
    ids_.reset();
    guard_.reset();
    machine_.reset();
  }
  // A command that changes the controller: the properties record written back.
  void writeProperties() {
    uint8_t props[64] = {};
    tolmar::DcmdKfxDpParams p(0x01020200, 0u, 0u, 0u, props, sizeof props, 0, 0);
    ctrl_->processCommand(&p);
  }
  // The mix rules of a new controller-data object, as a snapshot reads them.
  void readMixRuleOfNewAdapter() {
    tolmar::Adapter* adapter = nullptr;
    ASSERT_EQ(data_->createAdapter(&adapter), 0);
    std::unique_ptr<tolmar::Adapter> owned(adapter);
    uint8_t flag = 0xFF;
    EXPECT_EQ(adapter->isAllowHDDSSDMix(&flag), 0);
    EXPECT_NE(flag, 0xFF);
  }

  std::unique_ptr<testsupport::TempMachine> machine_;
  std::unique_ptr<testsupport::EmulatedOsGuard> guard_;
  std::unique_ptr<tolmar::ArrayList<tolmar::ControllerId*>> ids_;
  std::unique_ptr<tolmar::Controller> ctrl_;
  std::unique_ptr<tolmar::RmDataKfx> data_;
};

TEST_F(RecordReuseTest, ChangeCountFollowsCommandsThatMayChangeTheController) {
  struct Case {
    uint32_t opcode;
    uint32_t mbox0;
    bool counts;
  } cases[] = {
      {kCtrlInfo, 0, false},   // a read
      {kConfig, 0, false},     // a read
      {0x01020200, 0, true},   // a record written
      {0x01030200, 0, true},   // an action without data
      {0x010F0600, 1, false},  // flash size query
      {0x010F0600, 0, true},   // flash erase
      {0x04070100, 0, false},  // automatic configuration read
      {0x04070100, 3, false},  // its supported values
      {0x04070100, 1, true},   // automatic configuration written
      {0x04070100, 2, true},
      {0x7F7F7F7F, 0, true},   // unknown to the table
  };
  for (const Case& c : cases) {
    uint64_t before = ctrl_->getChangeCount();
    std::vector<uint8_t> buf(4096, 0);
    tolmar::DcmdKfxDpParams p(c.opcode, c.mbox0, 0u, 0u, buf.data(), 0, 0, 0);
    ctrl_->processCommand(&p);
    EXPECT_EQ(ctrl_->getChangeCount() - before, c.counts ? 1u : 0u)
        << std::hex << c.opcode << " mbox " << c.mbox0;
  }
}

TEST_F(RecordReuseTest, ConfigurationRecordIsReadOncePerSnapshotAndAgainAfterAChange) {
  std::vector<uint8_t> first, again, afterChange;
  ASSERT_EQ(data_->getQvCfgData(&first), 0);
  size_t oneRead = framesOf(kConfig);
  ASSERT_GE(oneRead, 1u);
  ASSERT_EQ(data_->getQvCfgData(&again), 0);
  EXPECT_EQ(framesOf(kConfig), oneRead);
  EXPECT_EQ(again, first);

  writeProperties();
  ASSERT_EQ(data_->getQvCfgData(&afterChange), 0);
  EXPECT_EQ(framesOf(kConfig), 2 * oneRead);

  // A new snapshot reads it anew.
  data_->initialize();
  ASSERT_EQ(data_->getQvCfgData(&afterChange), 0);
  EXPECT_EQ(framesOf(kConfig), 3 * oneRead);
}

TEST_F(RecordReuseTest, ControllerInformationIsSharedByTheControllersDataObjects) {
  readMixRuleOfNewAdapter();
  readMixRuleOfNewAdapter();
  readMixRuleOfNewAdapter();
  EXPECT_EQ(framesOf(kCtrlInfo), 1u);

  writeProperties();
  readMixRuleOfNewAdapter();
  readMixRuleOfNewAdapter();
  EXPECT_EQ(framesOf(kCtrlInfo), 2u);
}

// Discovery reads the controller information; every later read fails.
class FailingInfoTest : public RecordReuseTest {
 protected:
  std::string description() const override {
    return R"({"controllers": [{"family": "zorvath", "host": 0, "pci": "0000:02:00.0",
        "failFrom": [{"opcode": "0x01010000", "from": 2, "status": 12}]}]})";
  }
};

TEST_F(FailingInfoTest, AFailedControllerInformationReadIsNotShared) {
  for (int i = 0; i < 2; ++i) {
    tolmar::Adapter* adapter = nullptr;
    ASSERT_EQ(data_->createAdapter(&adapter), 0);
    std::unique_ptr<tolmar::Adapter> owned(adapter);
    uint8_t flag = 0;
    EXPECT_NE(adapter->isAllowHDDSSDMix(&flag), 0);
  }
  EXPECT_EQ(framesOf(kCtrlInfo), 2u);
}

// Frames per opcode that one run of the program sends to the bundled
// machine's RAID controller.
std::map<std::string, int> framesOfRun(const std::vector<std::string>& args) {
  std::string program = testsupport::builtProgram("tolmar");
  if (program.empty()) return {};
  testsupport::TempDir dir("tolmar-frames");
  fs::copy(fs::path(PROJECT_SOURCE_ROOT) / "machines/default", dir.path() / "m",
           fs::copy_options::recursive);
  fs::path stats = dir.path() / "stats.json";
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  testsupport::RunOptions options;
  options.env["EMULATED_MACHINE"] = (dir.path() / "m").string();
  options.env["EMULATED_MACHINE_STATS"] = stats.string();
  options.workingDirectory = dir.path().string();
  testsupport::RunResult r = testsupport::runProgram(argv, options);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(testsupport::readFile(stats));
  std::map<std::string, int> out;
  for (auto& [op, n] : j.at("families").at("zorvath").at("opcodes").items()) out[op] = n;
  return out;
}

}  // namespace

namespace {

// The property words that word their rows by the OEM code use the code the
// run read at its start: none reads it again.
TEST(WholeCommandFrames, PropertyWordsReadTheOemCodeOnlyWithTheRun) {
  ASSERT_FALSE(testsupport::builtProgram("tolmar").empty()) << "tolmar is not built";
  const int plain = framesOfRun({"/c0", "show", "rebuildrate"})["0x010E8481"];
  ASSERT_GT(plain, 0);
  for (const char* word : {"bootdrive", "autoconfig", "autopdcache"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(framesOfRun({"/c0", "show", word})["0x010E8481"], plain);
  }
}

}  // namespace
