// The controller's record cache: which commands only read, which may change
// the controller, and which reads a second time come from what was kept.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/support/TempMachine.h"
#include "tests/tolmar/controllers/ZorvathMachines.h"
#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/CommandEffects.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DpParams.h"

namespace recordcache_test {

using emulator::zorvath::frameLog;
using namespace tolmar;

std::unique_ptr<DpParams> dcmdOf(uint32_t opcode, uint32_t mbox0 = 0) {
  static uint8_t buffer[4096];
  return std::make_unique<DcmdKfxDpParams>(opcode, mbox0, 0u, 0u, buffer, 0u, 0, 0u);
}

std::unique_ptr<DpParams> cdbOf(std::vector<uint8_t> cdb) {
  static uint8_t buffer[512];
  return std::make_unique<DcdbKfxDpParams>(4, 8, 0, static_cast<uint8_t>(cdb.size()), cdb.data(),
                                           512, buffer, 2, 0, 0, 30, 0);
}

std::unique_ptr<DpParams> fisOf(uint8_t command, uint8_t feature) {
  static uint8_t buffer[512], response[20];
  const uint8_t fis[20] = {0x27, 0x80, command, feature};
  return std::make_unique<StpKfxDpParams>(8, 8, 0, fis, 20, reinterpret_cast<uint64_t>(response),
                                          512, buffer, 2, 0, 0, 0, 30, 0);
}

TEST(CommandEffects, EachCommandByKindOpcodeAndCommandBlock) {
  using E = CommandEffect;
  struct Case {
    const char* what;
    std::function<std::unique_ptr<DpParams>()> make;
    E effect;
  } cases[] = {
      {"controller information", [] { return dcmdOf(0x01010000); }, E::kReadsRecord},
      {"configuration", [] { return dcmdOf(0x04010000); }, E::kReadsRecord},
      {"drive information", [] { return dcmdOf(0x02020000, 8); }, E::kReadsRecord},
      {"drive progress", [] { return dcmdOf(0x02060000, 8); }, E::kReadsVolatile},
      {"clock", [] { return dcmdOf(0x01080101); }, E::kReadsVolatile},
      {"properties written", [] { return dcmdOf(0x01020200); }, E::kMayChange},
      {"action without data", [] { return dcmdOf(0x01030200); }, E::kMayChange},
      {"flash size query", [] { return dcmdOf(0x010F0600, 1); }, E::kReadsVolatile},
      {"flash erase", [] { return dcmdOf(0x010F0600, 0); }, E::kMayChange},
      {"automatic configuration read", [] { return dcmdOf(0x04070100, 3); }, E::kReadsVolatile},
      {"automatic configuration written", [] { return dcmdOf(0x04070100, 1); }, E::kMayChange},
      {"opcode unknown to the table", [] { return dcmdOf(0x7F7F7F7F); }, E::kMayChange},
      {"INQUIRY", [] { return cdbOf({0x12, 0, 0, 0, 36, 0}); }, E::kReadsRecord},
      {"LOG SENSE", [] { return cdbOf({0x4D, 0, 0x2F, 0, 0, 0, 0, 0, 64, 0}); }, E::kReadsVolatile},
      {"READ (10)", [] { return cdbOf({0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}); }, E::kReadsVolatile},
      {"WRITE (10)", [] { return cdbOf({0x2A, 0, 0, 0, 0, 0, 0, 0, 1, 0}); }, E::kMayChange},
      {"ATA PASS-THROUGH IDENTIFY",
       [] { return cdbOf({0xA1, 0x08, 0x0B, 0, 0, 0, 0, 0, 0, 0xEC, 0, 0}); }, E::kReadsRecord},
      {"ATA PASS-THROUGH SMART READ DATA",
       [] { return cdbOf({0xA1, 0x08, 0x0B, 0xD0, 1, 0, 0x4F, 0xC2, 0, 0xB0, 0, 0}); },
       E::kReadsVolatile},
      {"ATA PASS-THROUGH SMART ENABLE",
       [] { return cdbOf({0xA1, 0x06, 0x20, 0xD8, 0, 0, 0x4F, 0xC2, 0, 0xB0, 0, 0}); },
       E::kMayChange},
      {"ATA PASS-THROUGH (16) IDENTIFY",
       [] { return cdbOf({0x85, 0x08, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}); },
       E::kReadsRecord},
      {"ATA PASS-THROUGH cut short", [] { return cdbOf({0xA1, 0x08, 0x0B}); }, E::kMayChange},
      {"SATA IDENTIFY", [] { return fisOf(0xEC, 0); }, E::kReadsRecord},
      {"SATA SMART READ LOG", [] { return fisOf(0xB0, 0xD5); }, E::kReadsVolatile},
      {"SATA DOWNLOAD MICROCODE", [] { return fisOf(0x92, 0x03); }, E::kMayChange},
  };
  for (const Case& c : cases) {
    std::unique_ptr<DpParams> p = c.make();
    EXPECT_EQ(static_cast<int>(commandEffect(p.get())), static_cast<int>(c.effect)) << c.what;
  }
}

// One discovered controller of an emulated machine, keeping its records.
class RecordCacheOfController : public ::testing::Test {
 protected:
  void SetUp() override { load(zorvathtest::kOneController); }
  void load(const std::string& description) {
    release();
    machine_ = std::make_unique<testsupport::TempMachine>(description);
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
    ControllerMgmt::getInstance(255);
    ids_.reset(LinuxControllerMgmt::getInstance()->discoverCtrlIds());
    ASSERT_TRUE(ids_);
    ASSERT_GE(ids_->getCount(), 1);
    ctrl_.reset(LinuxControllerMgmt::getInstance()->createController(ids_->get(0)));
    ASSERT_TRUE(ctrl_);
    ctrl_->keepRecords(true);
    emulator::zorvath::clearFrameLog();
  }
  void TearDown() override { release(); }
  void release() {
    ctrl_.reset();
    if (ids_)
      for (uint16_t i = 0; i < ids_->getCount(); ++i) delete ids_->get(i);
    ids_.reset();
    guard_.reset();
    machine_.reset();
  }
  int32_t read(uint32_t opcode, std::vector<uint8_t>* out, uint32_t mbox0 = 0) {
    out->assign(4096, 0xEE);
    DcmdKfxDpParams p(opcode, mbox0, 0u, 0u, out->data(), 0u, 0, 0u);
    return ctrl_->processCommand(&p);
  }
  size_t sent(uint32_t opcode) const {
    size_t n = 0;
    for (const auto& f : frameLog()) n += f.opcode == opcode ? 1 : 0;
    return n;
  }

  std::unique_ptr<testsupport::TempMachine> machine_;
  std::unique_ptr<testsupport::EmulatedOsGuard> guard_;
  std::unique_ptr<ArrayList<ControllerId*>> ids_;
  std::unique_ptr<Controller> ctrl_;
};

TEST_F(RecordCacheOfController, RecordsAreReadOnceUntilACommandMayChangeThem) {
  std::vector<uint8_t> first, again;
  // The detection read the controller information: nothing more is sent.
  ASSERT_EQ(read(0x01010000, &first), 0);
  EXPECT_EQ(sent(0x01010000), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(first.data()) + 0x540), "Zorvath ZR56-08");
  EXPECT_EQ(MarquelError::takeLastError(), 0x2010000);

  // A record per drive: each drive's once, answered byte for byte.
  ASSERT_EQ(read(0x02020000, &first, 8), 0);
  ASSERT_EQ(read(0x02020000, &again, 9), 0);
  ASSERT_EQ(read(0x02020000, &again, 8), 0);
  EXPECT_EQ(sent(0x02020000), 2u);
  EXPECT_EQ(first, again);

  // What moves by itself is read every time, and changes nothing.
  read(0x02060000, &again, 8);
  read(0x02060000, &again, 8);
  EXPECT_EQ(sent(0x02060000), 2u);
  read(0x02020000, &again, 8);
  EXPECT_EQ(sent(0x02020000), 2u);

  // A command that may change the controller: every record is read again.
  uint8_t props[64] = {};
  DcmdKfxDpParams write(0x01020200, 0u, 0u, 0u, props, sizeof props, 0, 0u);
  ctrl_->processCommand(&write);
  read(0x02020000, &again, 8);
  read(0x01010000, &again);
  EXPECT_EQ(sent(0x02020000), 3u);
  EXPECT_EQ(sent(0x01010000), 1u);

  // Not kept: every read is sent.
  ctrl_->keepRecords(false);
  read(0x01010000, &again);
  EXPECT_EQ(sent(0x01010000), 2u);
}

TEST_F(RecordCacheOfController, AFirmwareRefusalIsKeptADeliveryFailureOrBusyIsNot) {
  load(R"({"controllers": [{"family": "zorvath", "host": 5, "pci": "0000:05:00.0",
           "statuses": {"0x05010000": 34}}]})");
  std::vector<uint8_t> out;
  EXPECT_EQ(read(0x05010000, &out), 34);
  EXPECT_EQ(read(0x05010000, &out), 34);
  EXPECT_EQ(out[0], 0xEE);  // the buffer left alone, as the firmware left it
  EXPECT_EQ(sent(0x05010000), 1u);
  EXPECT_EQ(MarquelError::takeLastError(), 0x2010000 + 34);

  machine_->setDescription(R"({"controllers": [{"family": "zorvath", "host": 5,
                              "pci": "0000:05:00.0", "busy": true}]})");
  EXPECT_EQ(read(0x02010000, &out), 250);
  machine_->setDescription(R"({"controllers": [{"family": "zorvath", "host": 5,
                              "pci": "0000:05:00.0"}]})");
  EXPECT_EQ(read(0x02010000, &out), 0);
  EXPECT_EQ(sent(0x02010000), 1u);
}

TEST_F(RecordCacheOfController, ScsiReadsOfADriveAreKeptWithTheirSense) {
  const uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
  uint8_t data[36] = {}, again[36] = {};
  uint8_t sense[32], senseAgain[32];
  std::memset(sense, 0x11, sizeof sense);
  std::memset(senseAgain, 0x22, sizeof senseAgain);
  DcdbKfxDpParams first(4, 8, 0, 6, inquiry, 36, data, 2, sizeof sense,
                        reinterpret_cast<uint64_t>(sense), 30, 0);
  ASSERT_EQ(ctrl_->processCommand(&first), 0);
  DcdbKfxDpParams second(4, 8, 0, 6, inquiry, 36, again, 2, sizeof senseAgain,
                         reinterpret_cast<uint64_t>(senseAgain), 30, 0);
  ASSERT_EQ(ctrl_->processCommand(&second), 0);
  EXPECT_EQ(frameLog().size(), 1u);
  EXPECT_EQ(0, std::memcmp(data, again, sizeof data));
  EXPECT_EQ(0, std::memcmp(sense, senseAgain, sizeof sense));
  // Another drive's is its own.
  DcdbKfxDpParams other(4, 9, 0, 6, inquiry, 36, again, 2, 0, 0, 30, 0);
  ctrl_->processCommand(&other);
  EXPECT_EQ(frameLog().size(), 2u);
}

}  // namespace recordcache_test
