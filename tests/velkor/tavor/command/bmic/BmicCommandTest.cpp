#include <gtest/gtest.h>

#include "tests/support/FakeOs.h"
#include "tests/velkor/tavor/command/bmic/FakeBmicDevice.h"
#include "velkor/tavor/command/bmic/BmicCommand.h"

using testsupport::BmicAnswer;
using testsupport::checkCondition;
using testsupport::FakeBmicDevice;

namespace {

BmicAnswer good() { return BmicAnswer{}; }

// A plain command of one opcode with no buffer.
class PlainCommand : public BmicCommand {
 public:
  PlainCommand() {
    request_.command = 0x40;
    request_.direction = Interface::SysMod::Command::TRANSFER_NONE;
  }
};

TEST(BmicCommand, TransientConditionsAreRetriedOnTheMachineClock) {
  struct Case {
    const char* name;
    uint8_t retries;
    std::vector<BmicAnswer> answers;  // the last one stands for every later send
    std::size_t sends;
    long sleptMs;
    bool result;
    uint8_t senseKey;
  };
  const BmicAnswer ua = checkCondition(0x06, 0x29);
  const Case cases[] = {
      {"no budget", 0, {ua}, 1, 0, false, 0x06},
      {"persistent unit attention", 60, {ua}, 61, 61 * 2000, false, 0x06},
      {"one unit attention", 60, {ua, good()}, 2, 2000, true, 0},
      {"becoming ready", 60, {checkCondition(0x02, 0x04), good()}, 2, 2000, true, 0},
      {"medium absent is final", 60, {checkCondition(0x02, 0x3A)}, 1, 0, false, 0x02},
      {"illegal request in progress", 60, {checkCondition(0x05, 0x04), good()}, 2, 2000, true, 0},
      {"illegal request is final", 60, {checkCondition(0x05, 0x20)}, 1, 0, false, 0x05},
      {"small budget", 3, {ua}, 4, 4 * 2000, false, 0x06},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedFakeOs os;
    FakeBmicDevice device;
    device.script.assign(c.answers.begin(), c.answers.end() - 1);
    device.standing = c.answers.back();
    PlainCommand command;
    command.SetNumMaxRetries(c.retries);
    EXPECT_EQ(command(device), c.result);
    EXPECT_EQ(device.blocks.size(), c.sends);
    EXPECT_EQ(os.os().sleptMicros, c.sleptMs * 1000);
    EXPECT_EQ(command.bSenseKey(), c.senseKey);
  }
}

TEST(BmicCommand, OutcomeAndStatusRecord) {
  struct Case {
    const char* name;
    BmicAnswer answer;
    bool result;
    bool delivered;
    int32_t lowLevel;
    uint16_t commandStatus;
    const char* text;
  };
  BmicAnswer overrun;
  overrun.commandStatus = 3;
  BmicAnswer underrun;
  underrun.commandStatus = 2;
  BmicAnswer underrunWithCheck = checkCondition(0x05, 0x24);
  underrunWithCheck.commandStatus = 2;
  BmicAnswer failed;
  failed.commandStatus = 4;
  BmicAnswer transport;
  transport.delivered = false;
  transport.lowLevelStatus = 5;
  const Case cases[] = {
      {"clean", good(), true, true, 0, 0, SCSIStatus::DEFAULT_SUCCESS},
      {"overrun", overrun, true, true, 0, 3, SCSIStatus::DEFAULT_SUCCESS},
      {"underrun", underrun, true, true, 0, 2, SCSIStatus::DEFAULT_SUCCESS},
      // an underrun does not hide a CHECK CONDITION
      {"underrun with check condition", underrunWithCheck, false, true, 0, 2,
       SCSIStatus::DEFAULT_SUCCESS},
      {"command status 4", failed, false, true, 0, 4, SCSIStatus::DEFAULT_FAILURE},
      {"transport failure", transport, false, false, 5, 0,
       SCSIStatus::DEFAULT_COMMUNICATION_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedFakeOs os;
    FakeBmicDevice device;
    device.standing = c.answer;
    PlainCommand command;
    EXPECT_EQ(command(device), c.result);
    EXPECT_EQ(command.delivered(), c.delivered);
    EXPECT_EQ(command.i32LowLevelStatus(), c.lowLevel);
    EXPECT_EQ(command.wCommandStatus(), c.commandStatus);
    EXPECT_STREQ(command.statusDescription(), c.text);
  }
}

// A send step that fails by its own check, with no device status at all,
// must not read as a success.
TEST(BmicCommand, AFailedSendWithCleanStatusesReadsAsFailure) {
  class Refusing : public PlainCommand {
   protected:
    bool sendCommand(BMICDevice&) override { return false; }
  };
  testsupport::ScopedFakeOs os;
  FakeBmicDevice device;
  Refusing command;
  EXPECT_FALSE(command(device));
  EXPECT_TRUE(command.hasStatusDescription());
  EXPECT_STREQ(command.statusDescription(), SCSIStatus::DEFAULT_FAILURE);
  EXPECT_TRUE(device.blocks.empty());
}

// A retried attempt that comes back clean succeeds, although the attempt
// before it left a unit attention in the sense area.
TEST(BmicCommand, EachAttemptReadsItsOwnSense) {
  testsupport::ScopedFakeOs os;
  FakeBmicDevice device;
  device.script = {checkCondition(0x06, 0x29)};
  PlainCommand command;
  EXPECT_TRUE(command(device));
  EXPECT_EQ(command.bSenseKey(), 0);
  EXPECT_EQ(device.blocks.size(), 2u);
}

TEST(ConcreteBmicDevice, SizeMemoryPerOpcode) {
  ConcreteBMICDevice device("handle", 64, 256);
  EXPECT_EQ(device.maxLogicalUnits(), 64);
  EXPECT_EQ(device.maxPhysicalUnits(), 256);
  EXPECT_EQ(device.readSizeFromCacheFor(0x11), 0u);
  device.WriteSizeToCacheFor(0x11, 4096);
  EXPECT_EQ(device.readSizeFromCacheFor(0x11), 4096u);
  EXPECT_EQ(device.readSizeFromCacheFor(0x12), 0u);
}

}  // namespace

#include "velkor/tavor/common/DebugLogger.h"

namespace {

class Lines : public Common::OutputStream {
 public:
  explicit Lines(std::string& text) : text_(text) {}
  void Accept(const char* bytes, const uint64_t& length) override { text_.append(bytes, length); }

 private:
  std::string& text_;
};

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Every transient answer within the budget is logged at the command level.
TEST(BmicCommand, RetriesAreLogged) {
  struct Case {
    uint8_t retries;
    std::size_t lines;
  };
  for (const Case& c : {Case{60, 61}, Case{0, 0}}) {
    testsupport::ScopedFakeOs os;
    std::string text;
    Common::DebugLogger::RegisterDebugOutputStream(1, Common::shared_ptr<Common::OutputStream>(new Lines(text)));
    FakeBmicDevice device;
    device.standing = checkCondition(0x06, 0x29);
    PlainCommand command;
    command.SetNumMaxRetries(c.retries);
    EXPECT_FALSE(command(device));
    Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    EXPECT_EQ(count(text, "BMIC COMMAND RETRY"), c.lines);
  }
}

}  // namespace
