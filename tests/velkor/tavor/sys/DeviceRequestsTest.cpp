// ATA, NVMe and logical-drive requests: their command blocks and how their
// answers are judged.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"
#include "tests/velkor/tavor/sys/SysFixture.h"
#include "velkor/tavor/sys/ATACommandHandler.h"
#include "velkor/tavor/sys/Command.h"

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;
using testsupport::handle;
using testsupport::hexOf;

namespace device_requests_test {

TEST(AtaCommandBlock, FromTheRegisters) {
  struct Case {
    const char* what;
    EnTransferType direction;
    uint8_t countRegister;
    uint32_t dataLength;
    const char* block;
  } cases[] = {
      {"IDENTIFY DEVICE", TRANSFER_IN, 0, 512, "85 09 2E 00 00 00 01 00 00 00 00 00 00 00 EC 00"},
      {"count register set", TRANSFER_IN, 4, 512, "85 09 2E 00 00 00 04 00 00 00 00 00 00 00 EC 00"},
      {"data out", TRANSFER_OUT, 0, 1024, "85 0B 26 00 00 00 02 00 00 00 00 00 00 00 EC 00"},
      {"no data", TRANSFER_NONE, 0, 0, "85 07 26 00 00 00 00 00 00 00 00 00 00 00 EC 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ATARequest r{};
    r.direction = c.direction;
    r.registers[9] = c.countRegister;
    r.registers[14] = 0xEC;
    r.dataLength = c.dataLength;
    uint8_t block[16];
    ATACommandHandler::BuildCommandBlock(r, block);
    EXPECT_EQ(hexOf({block, block + 16}), c.block);
  }
}

TEST(AtaSense, ReturnedRegistersAndTheCheck) {
  struct Case {
    const char* what;
    std::vector<uint8_t> sense;
    bool ok;
    const char* registers;  // 16-27
  } cases[] = {
      {"fixed, short additional length", {0x70, 0, 0, 0x11, 0x50, 0x22, 0x33, 3, 0x44, 0x55, 0x66, 0x77},
       true, "11 00 33 00 00 00 00 00 00 22 50 70"},
      {"fixed, a refusal", {0x70, 0, 5, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x20},
       false, "00 00 00 00 00 00 00 00 00 00 00 70"},
      {"fixed, long additional length", {0x70, 0, 0, 0x11, 0x51, 0x22, 0x33, 10, 0x44, 0x55, 0x66, 0x77},
       false, "11 00 33 00 77 00 66 44 55 22 51 70"},
      {"descriptor with the ATA return", {0x72, 1, 0, 0x1D, 0, 0, 0, 14, 0x09, 0x0C, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x50},
       true, "01 02 03 04 05 06 07 08 09 0A 50 72"},
      {"descriptor of another length", {0x72, 1, 0, 0x1D, 0, 0, 0, 14, 0x09, 0x0A, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x50},
       false, "00 00 00 00 00 00 00 00 00 00 00 72"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> sense = c.sense;
    sense.resize(64, 0);
    uint8_t registers[32];
    std::memset(registers, 0xEE, sizeof registers);
    ATACommandHandler::ReadReturnedRegisters(sense.data(), registers);
    EXPECT_EQ(hexOf({registers + 16, registers + 28}), c.registers);
    EXPECT_EQ(ATACommandHandler::CheckSenseData(sense.data(), 64), c.ok);
  }
  EXPECT_FALSE(ATACommandHandler::CheckSenseData(nullptr, 0));
}

// A GOOD status carries no registers: the ATA command fails.
TEST(AtaRequest, GoodStatusIsAFailure) {
  testsupport::BmicMachine m(testsupport::machineWith({testsupport::referenceController("sg")}));
  std::vector<uint8_t> data(512);
  ATARequest r{};
  r.direction = TRANSFER_IN;
  r.registers[14] = 0xEC;
  r.dataBuffer = data.data();
  r.dataLength = 512;
  // Drive 5 is not a SATA drive: the firmware refuses ATA pass-through.
  EXPECT_FALSE(SendATACommand(handle({{4, "/dev/sg3"}, {20, "1"}, {21, "CISS:0000000000000501"},
                                      {23, "PHYSICAL_DRIVE"}, {24, "CISS:0000000000000000"}}),
                              r));
  EXPECT_NE(r.lowLevelStatus, 0u);
  EXPECT_EQ(r.scsiStatus, 2);
}

TEST(NvmeRequest, StatusTypesDecideWhereTheStatusGoes) {
  struct Case {
    unsigned status;
    uint32_t lowLevel;
    uint16_t completion;
  } cases[] = {{0x0181, 0, 0x0181}, {0x0281, 0, 0x0281}, {0x0002, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    testsupport::BmicMachine m(
        R"({"controllers": [{"family": "bmic", "driver": "nvme", "pci": "0000:a1:00.0", "host": 9,
            "node": "none", "nvme": {"index": 0}}],
           "faults": [{"family": "bmic", "command": "nvme 0x06", "status": )" +
        std::to_string(c.status) + "}]}");
    std::vector<uint8_t> data(4096);
    NVMERequest r{};
    r.commandDwords[0] = 0x06;
    const uint64_t address = reinterpret_cast<uintptr_t>(data.data());
    r.commandDwords[6] = static_cast<uint32_t>(address);
    r.commandDwords[7] = static_cast<uint32_t>(address >> 32);
    r.commandDwords[9] = 4096;
    r.commandDwords[10] = 1;
    EXPECT_FALSE(SendNVMECommand(handle({{4, "/dev/nvme0"}}), r));
    EXPECT_EQ(r.lowLevelStatus, c.lowLevel);
    EXPECT_EQ(r.completionStatus, c.completion);
  }
}

TEST(LogicalIo, BmicBlockOfAProtocolFourWrite) {
  testsupport::ScriptedMachine machine;
  std::vector<uint8_t> ssp;
  machine.os().nodes["/dev/hbx2ctl"].other = [&ssp](unsigned long request, uint8_t* b) {
    if (request != 0xCC770018) return ENOTTY;
    ssp.assign(b + 44, b + 60);
    b[97] = 0;
    return 0;
  };
  std::vector<uint8_t> data(1024, 0x5A);
  LogicalIORequest r{};
  r.direction = TRANSFER_OUT;
  r.lba = 0x0000000123456789ull;
  r.dataBuffer = data.data();
  r.dataLength = 1024;
  EXPECT_TRUE(SendLogicalIOCommand(handle({{4, "/dev/hbx2ctl:CSMIDEVID:0"}, {20, "4"},
                                           {21, "CISS:0500004000000000"},
                                           {24, "CISS:0000000000000000"}}),
                                   r));
  EXPECT_EQ(hexOf(ssp), "27 05 23 45 67 89 30 00 02 00 00 00 00 01 00 00");
}

TEST(LogicalIo, ProtocolsWithoutLogicalIoSendNothing) {
  for (const char* protocol : {"1", "3", "5"}) {
    SCOPED_TRACE(protocol);
    testsupport::BmicMachine m(testsupport::machineWith({testsupport::referenceController("sg")}));
    std::vector<uint8_t> data(512);
    LogicalIORequest r{};
    r.direction = TRANSFER_IN;
    r.dataBuffer = data.data();
    r.dataLength = 512;
    EXPECT_FALSE(SendLogicalIOCommand(handle({{4, "/dev/sg3"}, {20, protocol},
                                              {21, "CISS:0301004000000000"}}),
                                      r));
    EXPECT_NE(r.lowLevelStatus, 0u);
    EXPECT_TRUE(m.firmware().log().empty());
  }
}

}  // namespace device_requests_test
