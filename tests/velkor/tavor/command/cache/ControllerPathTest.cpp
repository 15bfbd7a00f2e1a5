// IDENTIFY CONTROLLER from a controller's handle down to the pass-through
// ioctl: the command blocks the scripted controller receives, the retries
// and the pauses on the machine's clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "tests/velkor/tavor/command/cache/ControllerMachine.h"
#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

using testsupport::ControllerMachine;

namespace {

long long monotonicMs() {
  struct timespec ts = {};
  platform::os().clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A controller with 2048 bytes of identify data, as its length field says.
void identifyData(ControllerMachine& m) {
  m.node().scsi = [](const std::vector<uint8_t>& cdb, uint8_t* data, uint32_t length) {
    if (cdb.size() == 10 && cdb[6] == 0x11) {
      std::memset(data, 0, length);
      const uint32_t total = 2048;
      if (length >= 200) std::memcpy(data + 196, &total, 4);
      if (length >= 2048) data[2047] = 0xA5;
    }
    return uint8_t{0};
  };
}

const char* kProbe = "26 00 00 00 00 00 11 04 00 00";
const char* kFull = "26 00 00 00 00 00 11 08 00 00";

TEST(ControllerPath, IdentifyControllerProbesOnceThenUsesTheLearntSize) {
  ControllerMachine m;
  identifyData(m);
  ConcreteBMICDevice controller(ControllerMachine::controllerHandle(), 64, 256);
  SenseControllerCommand<IdentifyControllerTrait> first;
  ASSERT_TRUE(first(controller));
  EXPECT_EQ(first.data()[2047], 0xA5);
  SenseControllerCommand<IdentifyControllerTrait> next;
  ASSERT_TRUE(next(controller));
  EXPECT_EQ(m.blocks(), (std::vector<std::string>{kProbe, kFull, kFull}));
}

TEST(ControllerPath, UnitAttentionIsRetriedAfterTwoSecondsOfMachineTime) {
  struct Case {
    const char* name;
    int unitAttentions;
    bool result;
    std::vector<std::string> blocks;
    long long pausedMs;
  };
  std::vector<std::string> persistent(61, kProbe);
  const Case cases[] = {
      {"once", 1, true, {kProbe, kProbe, kFull}, 2000},
      {"persistent", 100, false, persistent, 61 * 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerMachine m;
    identifyData(m);
    for (int i = 0; i < c.unitAttentions; ++i) m.os().checkConditions.push_back({0x06, 0x29, 0});
    ConcreteBMICDevice controller(ControllerMachine::controllerHandle(), 64, 256);
    SenseControllerCommand<IdentifyControllerTrait> command;
    const long long before = monotonicMs();
    EXPECT_EQ(command(controller), c.result);
    EXPECT_EQ(monotonicMs() - before, c.pausedMs);
    EXPECT_EQ(m.blocks(), c.blocks);
    EXPECT_EQ(command.bSenseKey(), c.result ? 0 : 6);
  }
}

// The CHECK CONDITION of a failed command becomes the operation's attributes.
TEST(ControllerPath, CheckConditionAttributes) {
  ControllerMachine m;
  identifyData(m);
  m.os().checkConditions.push_back({0x05, 0x24, 0x00});
  ConcreteBMICDevice controller(ControllerMachine::controllerHandle(), 64, 256);
  SenseControllerCommand<SenseControllerParametersTrait> command;
  Core::OperationReturn result;
  EXPECT_FALSE(DeviceCommandReturn::executeCommand(command, controller, result));
  EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_STATUS"), "2");
  EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
  EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_ASC"), "36");
  EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_ASCQ"), "0");
  EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS"), "0");
  EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
}

// A missing node is a transport failure with its error number.
TEST(ControllerPath, MissingNodeIsACommunicationError) {
  ControllerMachine m;
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(ControllerMachine::controllerHandle(), fields);
  fields[4] = "/dev/sg9";
  ConcreteBMICDevice controller(Core::SysMod::toDeviceInfo(fields), 64, 256);
  SenseControllerCommand<SenseControllerParametersTrait> command;
  Core::OperationReturn result;
  EXPECT_FALSE(DeviceCommandReturn::executeCommand(command, controller, result));
  EXPECT_EQ(result.getValueFor("ATTR_NAME_LOW_LEVEL_STATUS"), "2");
  EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_COMMUNICATION_ERROR");
  EXPECT_FALSE(result.hasAttribute("ATTR_NAME_SCSI_STATUS"));
}

// With the cache on, a second identical read costs nothing at the controller.
TEST(ControllerPath, CachedIdentifyIsAnsweredFromMemory) {
  ControllerMachine m;
  identifyData(m);
  const std::string h = ControllerMachine::controllerHandle();
  Interface::CommandMod::SetCommandCacheState(true);
  Interface::CommandMod::SetDefaultCacheFlag(true);
  Interface::CommandMod::InsertCacheState(h);
  ConcreteBMICDevice controller(h, 64, 256);
  for (int i = 0; i < 3; ++i) {
    SenseControllerCommand<IdentifyControllerTrait> command;
    EXPECT_TRUE(command(controller));
    EXPECT_EQ(command.data()[2047], 0xA5);
  }
  Interface::CommandMod::SetCommandCacheState(false);
  EXPECT_EQ(m.blocks(), (std::vector<std::string>{kProbe, kFull}));
}

// A read of an opcode without a length field: one unit attention costs one
// more send and one 2-second pause of machine time.
TEST(ControllerPath, OneUnitAttentionOnAPlainRead) {
  ControllerMachine m;
  identifyData(m);
  m.os().checkConditions.push_back({0x06, 0x29, 0});
  ConcreteBMICDevice controller(ControllerMachine::controllerHandle(), 64, 256);
  SenseControllerCommand<SenseControllerParametersTrait> command;
  const long long before = monotonicMs();
  EXPECT_TRUE(command(controller));
  EXPECT_EQ(monotonicMs() - before, 2000);
  EXPECT_EQ(m.blocks(), (std::vector<std::string>{"26 00 00 00 00 00 64 02 00 00", "26 00 00 00 00 00 64 02 00 00"}));
}

}  // namespace
