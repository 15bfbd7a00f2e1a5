#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/velkor/tavor/command/cache/ControllerMachine.h"
#include "velkor/tavor/command/cache/CommandCache.h"

using namespace Interface::CommandMod;
using namespace Interface::SysMod::Command;
using testsupport::ControllerMachine;

namespace {

// Switches the cache on with the controller registered and enabled, and off
// again at the end (the cache is process-wide).
class CacheOn {
 public:
  explicit CacheOn(const std::string& handle) {
    SetCommandCacheState(true);
    SetDefaultCacheFlag(true);
    InsertCacheState(handle);
  }
  ~CacheOn() { SetCommandCacheState(false); }
};

struct BmicRead {
  std::vector<uint8_t> data;
  uint8_t sense[32] = {};
  BMICRequest request{};
  BmicRead(uint8_t opcode, uint32_t length, EnTransferType direction = TRANSFER_IN)
      : data(length) {
    request.direction = direction;
    request.command = opcode;
    request.dataBuffer = data.data();
    request.dataLength = length;
    request.senseBuffer = sense;
    request.senseLength = sizeof sense;
  }
};

// A controller that answers every read with bytes counting up from its
// number of answers so far, so that a stored answer can be told from a new one.
void countingController(ControllerMachine& m) {
  auto answers = std::make_shared<int>(0);
  m.node().scsi = [answers](const std::vector<uint8_t>&, uint8_t* data, uint32_t length) {
    ++*answers;
    for (uint32_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(*answers + i);
    return uint8_t{0};
  };
}

TEST(CommandCache, OffPassesEverythingThrough) {
  ControllerMachine m;
  countingController(m);
  const std::string h = ControllerMachine::controllerHandle();
  for (int i = 0; i < 2; ++i) {
    BmicRead r(0x11, 1024);
    EXPECT_TRUE(ProcessBMICCommand(h, r.request, false, false));
  }
  EXPECT_EQ(m.os().received.size(), 2u);
  EXPECT_FALSE(GetCacheHasContentsForDevice(h));
}

TEST(CommandCache, RepeatedReadIsAnsweredFromMemory) {
  ControllerMachine m;
  countingController(m);
  const std::string h = ControllerMachine::controllerHandle();
  CacheOn on(h);
  BmicRead first(0x11, 1024);
  ASSERT_TRUE(ProcessBMICCommand(h, first.request, false, false));
  BmicRead second(0x11, 1024);
  ASSERT_TRUE(ProcessBMICCommand(h, second.request, false, false));
  EXPECT_EQ(m.os().received.size(), 1u);
  EXPECT_EQ(first.data, second.data);
  EXPECT_EQ(second.request.commandStatus, 0);
  EXPECT_TRUE(GetCacheHasContentsForDevice(h));
}

// Which reads are kept: a table of requests, each sent twice.
TEST(CommandCache, WhatIsStored) {
  struct Case {
    const char* name;
    uint8_t opcode;
    bool passThrough, noCache;
    int checkConditions;  // answered with CHECK CONDITION this many times
    std::size_t sends;
  };
  const Case cases[] = {
      {"plain read", 0x64, false, false, 0, 1},
      {"pass-through", 0x64, true, false, 0, 2},
      {"no-cache flag", 0x64, false, true, 0, 2},
      {"check condition", 0x64, false, false, 2, 2},
      {"logical-drive block", 0x20, false, false, 0, 2},
      {"encryption", 0x1E, false, false, 0, 2},
      {"key records", 0x73, false, false, 0, 2},
      {"more key records", 0x74, false, false, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerMachine m;
    countingController(m);
    const std::string h = ControllerMachine::controllerHandle();
    CacheOn on(h);
    for (int i = 0; i < c.checkConditions; ++i) m.os().checkConditions.push_back({0x05, 0x20, 0});
    for (int i = 0; i < 2; ++i) {
      BmicRead r(c.opcode, 512);
      ProcessBMICCommand(h, r.request, c.passThrough, c.noCache);
    }
    EXPECT_EQ(m.os().received.size(), c.sends);
  }
}

// The SCSI commands whose answers are never kept: media data and anything
// that carries keys.
TEST(CommandCache, ScsiCommandsThatAreNeverKept) {
  const std::pair<uint8_t, bool> cases[] = {
      {0x08, true},  {0x28, true},  {0x88, true},  {0x3C, true},  {0x03, true},
      {0xA3, true},  {0x86, true},  {0x87, true},  {0xA2, true},  {0xB5, true},
      {0x12, false}, {0x1A, false}, {0x25, false}, {0x9E, false},
  };
  for (const auto& [opcode, never] : cases) EXPECT_EQ(isUncachedSCSIOpcode(opcode), never) << int(opcode);
}

TEST(CommandCache, AnythingButAReadEmptiesTheAdapter) {
  const EnTransferType writes[] = {TRANSFER_OUT, TRANSFER_IN_OUT, TRANSFER_NONE};
  for (EnTransferType w : writes) {
    ControllerMachine m;
    countingController(m);
    const std::string h = ControllerMachine::controllerHandle();
    CacheOn on(h);
    BmicRead a(0x64, 512);
    ProcessBMICCommand(h, a.request, false, false);
    BmicRead write(0x63, w == TRANSFER_NONE ? 0 : 512, w);
    ProcessBMICCommand(h, write.request, false, false);
    EXPECT_FALSE(GetCacheHasContentsForDevice(h));
    BmicRead b(0x64, 512);
    ProcessBMICCommand(h, b.request, false, false);
    EXPECT_EQ(m.os().received.size(), 3u);
  }
}

// A shorter read of a longer stored answer takes its first bytes and reads
// as an overrun; a longer read misses and replaces the entry.
TEST(CommandCache, LongerStoredAnswerServesShorterReads) {
  ControllerMachine m;
  countingController(m);
  const std::string h = ControllerMachine::controllerHandle();
  CacheOn on(h);
  BmicRead small(0x11, 512);
  ProcessBMICCommand(h, small.request, false, false);
  BmicRead large(0x11, 4096);
  ProcessBMICCommand(h, large.request, false, false);
  EXPECT_EQ(m.os().received.size(), 2u);
  BmicRead again(0x11, 512);
  again.sense[2] = 0x06;
  ASSERT_TRUE(ProcessBMICCommand(h, again.request, false, false));
  EXPECT_EQ(m.os().received.size(), 2u);
  EXPECT_EQ(again.request.commandStatus, 3);
  EXPECT_EQ(again.request.scsiStatus, 0);
  EXPECT_EQ(again.sense[2], 0);
  EXPECT_TRUE(std::equal(again.data.begin(), again.data.end(), large.data.begin()));
}

TEST(CommandCache, BlockCountIsPartOfTheMatch) {
  ControllerMachine m;
  countingController(m);
  const std::string h = ControllerMachine::controllerHandle();
  CacheOn on(h);
  BmicRead a(0x36, 512);
  a.request.blockCount = 1;
  ProcessBMICCommand(h, a.request, false, false);
  BmicRead b(0x36, 512);
  b.request.blockCount = 2;
  ProcessBMICCommand(h, b.request, false, false);
  EXPECT_EQ(m.os().received.size(), 2u);
}

struct ScsiRead {
  std::vector<uint8_t> data;
  std::vector<uint8_t> cdb;
  uint8_t sense[32] = {};
  SCSIRequest request{};
  explicit ScsiRead(std::vector<uint8_t> block, uint32_t length = 96)
      : data(length), cdb(std::move(block)) {
    request.direction = TRANSFER_IN;
    request.cdb = cdb.data();
    request.cdbLength = static_cast<uint8_t>(cdb.size());
    request.dataBuffer = data.data();
    request.dataLength = length;
    request.senseBuffer = sense;
    request.senseLength = sizeof sense;
  }
};

// Keys: the allocation length does not count, the target's address does,
// and so do the lengths of BMIC blocks carried as SCSI commands.
TEST(CommandCache, ScsiKeys) {
  struct Case {
    const char* name;
    std::vector<uint8_t> first, second;
    std::string firstAddress, secondAddress;
    std::size_t sends;
  };
  const std::string controller = "CISS:0000000000000000";
  const std::string drive = "CISS:5000C50012345678";
  const std::string maskedVolume = "BMIC:3";
  const Case cases[] = {
      {"allocation length ignored", {0x12, 0, 0, 0, 0x5F, 0}, {0x12, 0, 0, 0, 0x24, 0},
       controller, controller, 1},
      {"other drive", {0x12, 0, 0, 0, 0x5F, 0}, {0x12, 0, 0, 0, 0x5F, 0}, controller, drive, 2},
      {"controller and masked volume", {0x12, 0, 0, 0, 0x5F, 0}, {0x12, 0, 0, 0, 0x5F, 0},
       controller, maskedVolume, 2},
      {"BMIC block lengths", {0x26, 0, 0, 0, 0, 0, 0x11, 0, 2, 0},
       {0x26, 0, 0, 0, 0, 0, 0x11, 0, 4, 0}, controller, controller, 2},
      {"media read", {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0},
       controller, controller, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerMachine m;
    countingController(m);
    const std::string h = ControllerMachine::controllerHandle();
    CacheOn on(h);
    ScsiRead a(c.first, 4);
    ProcessSCSICommand(ControllerMachine::controllerHandle(c.firstAddress), a.request, false, false);
    ScsiRead b(c.second, 4);
    ProcessSCSICommand(ControllerMachine::controllerHandle(c.secondAddress), b.request, false,
                       false);
    EXPECT_EQ(m.os().received.size(), c.sends);
  }
}

TEST(CommandCache, Switches) {
  ControllerMachine m;
  const std::string h = ControllerMachine::controllerHandle();
  SetCacheStateForDevice(h, true);  // no entry: nothing happens
  EXPECT_FALSE(IsValidDeviceHandle(h));
  SetCommandCacheState(true);
  InsertCacheState(h);
  EXPECT_TRUE(IsValidDeviceHandle(h));
  EXPECT_FALSE(GetCacheStateForDevice(h));  // the default flag was off
  SetCacheStateForDevice(h, true);
  EXPECT_TRUE(GetCacheStateForDevice(h));
  SetCommandCacheState(true);  // no change keeps the entries
  EXPECT_TRUE(IsValidDeviceHandle(h));
  SetDefaultCacheFlag(true);
  SetCommandCacheState(false);
  EXPECT_FALSE(IsValidDeviceHandle(h));
  EXPECT_FALSE(GetDefaultCacheFlag());
}

}  // namespace

namespace {

// Every request that is not a plain read may change the device: it empties
// the adapter's memory before it is sent, whatever its answer.
TEST(CommandCache, OtherRequestsEmptyTheAdapter) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> send;
  };
  const Case cases[] = {
      {"ata", [](const std::string& h) { ATARequest r{}; r.direction = TRANSFER_NONE; ProcessATACommand(h, r, false, false); }},
      {"nvme", [](const std::string& h) { NVMERequest r{}; r.direction = TRANSFER_NONE; ProcessNVMECommand(h, r); }},
      {"smp", [](const std::string& h) { SMPRequest r{}; ProcessSMPCommand(h, r); }},
      {"csmi", [](const std::string& h) { CSMIRequest r{}; ProcessCSMICommand(h, r); }},
      {"logical block write", [](const std::string& h) {
         std::vector<uint8_t> block(512);
         LogicalIORequest r{};
         r.direction = TRANSFER_OUT;
         r.dataBuffer = block.data();
         r.dataLength = 512;
         ProcessLogicalIOCommand(h, r);
       }},
      {"rescan", [](const std::string& h) { ProcessRegNewDisk(h); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerMachine m;
    countingController(m);
    const std::string h = ControllerMachine::controllerHandle();
    CacheOn on(h);
    BmicRead r(0x64, 512);
    ProcessBMICCommand(h, r.request, false, false);
    ASSERT_TRUE(GetCacheHasContentsForDevice(h));
    c.send(h);
    EXPECT_FALSE(GetCacheHasContentsForDevice(h));
  }
}

TEST(CommandCache, MaskedLogicalDeviceAlreadyKnownIsNotAskedFor) {
  ControllerMachine m;
  const std::string h = ControllerMachine::controllerHandle();
  Common::map<uint16_t, std::string> local;
  local[3] = "known";
  EXPECT_EQ(ProcessMaskedLogicalDevice(h, 3, local), 0u);
  EXPECT_TRUE(m.os().received.empty());
  EXPECT_EQ(local[3], "known");
}

}  // namespace
