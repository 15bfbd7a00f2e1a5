// BMIC commands from the handle discovery makes down to the machine's
// emulated controller: the command blocks it received (hex literals), the
// buffer sizing by the length field, retries on UNIT ATTENTION with their
// pauses on the machine's clock, the attributes of a CHECK CONDITION, and
// the command cache as the report service switches it on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"
#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/sys/Discovery.h"

using testsupport::BmicMachine;

namespace emulated_controller_path_test {

using Bytes = std::vector<uint8_t>;

long long monotonicMs() {
  struct timespec ts = {};
  platform::os().clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string hex(const Bytes& b) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i) out += ' ';
    out += digits[b[i] >> 4];
    out += digits[b[i] & 15];
  }
  return out;
}

// A controller with 2048 bytes of identify data, as the length field at
// 196 says, and controller parameters; `faults` is the machine's plan.
std::string description(const std::string& driver, const nlohmann::json& faults = nlohmann::json::array()) {
  Bytes identify(2048, 0);
  identify[196 + 1] = 0x08;  // 2048, little-endian
  identify[2047] = 0xA5;
  nlohmann::json c = {{"family", "bmic"}, {"driver", driver}, {"pci", "0000:3b:00.0"},
                      {"pciParent", "pci0000:3a/0000:3a:00.0"}, {"host", 3}, {"sg", 3},
                      {"records", {{"0x11", hex(identify)}, {"0x64", hex(Bytes(512, 0x64))}}}};
  return nlohmann::json({{"controllers", {c}}, {"faults", faults}}).dump();
}

std::string discovered() {
  Common::list<std::string> arrays, csmi, nvme, other;
  testsupport::AllowListPredicate predicate;
  Interface::SysMod::Discovery::DiscoverStorageAdapters(arrays, csmi, nvme, other, predicate);
  return arrays.empty() ? std::string() : arrays.front();
}

nlohmann::json unitAttention(const char* command, const nlohmann::json& count) {
  return {{{"family", "bmic"}, {"command", command}, {"status", 0x062900}, {"level", "command"}, {"count", count}}};
}

std::vector<std::string> blocks(BmicMachine& m) {
  std::vector<std::string> out;
  for (const auto& frame : m.firmware().log()) out.push_back(testsupport::hexOf(frame.cdb));
  return out;
}

const char* kProbe = "26 00 00 00 00 00 11 04 00 00";
const char* kFull = "26 00 00 00 00 00 11 08 00 00";
const char* kParameters = "26 00 00 00 00 00 64 02 00 00";

struct Path {
  BmicMachine machine;
  ConcreteBMICDevice controller;
  explicit Path(const std::string& d) : machine(d), controller(discovered(), 64, 256) {
    machine.firmware().clearLog();
  }
};

// The first use sends 1024 bytes, learns 2048 from the answer and sends
// again; the next use sends 2048 at once.
TEST(EmulatedControllerPath, IdentifyControllerProbesOnceThenUsesTheLearntSize) {
  Path p(description("vantlepqi"));
  SenseControllerCommand<IdentifyControllerTrait> first;
  ASSERT_TRUE(first(p.controller));
  EXPECT_EQ(first.data()[2047], 0xA5);
  SenseControllerCommand<IdentifyControllerTrait> next;
  ASSERT_TRUE(next(p.controller));
  EXPECT_EQ(blocks(p.machine), (std::vector<std::string>{kProbe, kFull, kFull}));
}

TEST(EmulatedControllerPath, UnitAttentionIsRetriedAfterTwoSecondsOfMachineTime) {
  struct Case {
    const char* name;
    nlohmann::json count;
    bool result;
    std::vector<std::string> blocks;
    long long pausedMs;
  };
  const Case cases[] = {
      {"once", 1, true, {kProbe, kProbe, kFull}, 2000},
      {"persistent: 60 retries", "always", false, std::vector<std::string>(61, kProbe), 61 * 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Path p(description("vantlepqi", unitAttention("bmic read 0x11", c.count)));
    SenseControllerCommand<IdentifyControllerTrait> command;
    const long long before = monotonicMs();
    EXPECT_EQ(command(p.controller), c.result);
    EXPECT_EQ(monotonicMs() - before, c.pausedMs);
    EXPECT_EQ(blocks(p.machine), c.blocks);
    EXPECT_EQ(command.bSenseKey(), c.result ? 0 : 6);
  }
}

// A read without a length field: one UNIT ATTENTION gives two sends and one
// 2000 ms pause.
TEST(EmulatedControllerPath, OneUnitAttentionOnAPlainRead) {
  Path p(description("vantlepqi", unitAttention("bmic read 0x64", 1)));
  SenseControllerCommand<SenseControllerParametersTrait> command;
  const long long before = monotonicMs();
  EXPECT_TRUE(command(p.controller));
  EXPECT_EQ(monotonicMs() - before, 2000);
  EXPECT_EQ(blocks(p.machine), (std::vector<std::string>{kParameters, kParameters}));
}

// ILLEGAL REQUEST, invalid field in CDB: the operation's attributes. The
// command status travels back only on the CISS protocol (0); the queue
// interface's (1) is 0.
TEST(EmulatedControllerPath, CheckConditionAttributes) {
  const struct {
    const char* driver;
    const char* commandStatus;
  } cases[] = {{"vantlepqi", "0"}, {"kran", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    const nlohmann::json refuse = {
        {{"family", "bmic"}, {"command", "bmic read 0x64"}, {"status", 0x052400}, {"level", "command"}}};
    Path p(description(c.driver, refuse));
    SenseControllerCommand<SenseControllerParametersTrait> command;
    Core::OperationReturn result;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(command, p.controller, result));
    EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_STATUS"), "2");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_ASC"), "36");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_ASCQ"), "0");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS"), c.commandStatus);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(blocks(p.machine), (std::vector<std::string>{kParameters}));
  }
}

// The cache on, as the report service switches it: a repeated read is
// answered once; a refused answer is never kept.
TEST(EmulatedControllerPath, CacheAnswersARepeatedReadOnceAndKeepsNoRefusal) {
  Path p(description("vantlepqi", {{{"family", "bmic"}, {"command", "bmic read 0x64"}, {"status", 0x052400},
                                    {"level", "command"}}}));
  const std::string h = discovered();
  p.machine.firmware().clearLog();
  Interface::CommandMod::SetCommandCacheState(true);
  Interface::CommandMod::SetDefaultCacheFlag(true);
  Interface::CommandMod::InsertCacheState(h);
  ConcreteBMICDevice controller(h, 64, 256);
  for (int i = 0; i < 3; ++i) {
    SenseControllerCommand<IdentifyControllerTrait> command;
    EXPECT_TRUE(command(controller));
    EXPECT_EQ(command.data()[2047], 0xA5);
  }
  SenseControllerCommand<SenseControllerParametersTrait> refused, again;
  EXPECT_FALSE(refused(controller));
  EXPECT_TRUE(again(controller));  // the refusal was not kept: asked again
  Interface::CommandMod::SetCommandCacheState(false);
  EXPECT_EQ(blocks(p.machine), (std::vector<std::string>{kProbe, kFull, kParameters, kParameters}));
}

}  // namespace emulated_controller_path_test
