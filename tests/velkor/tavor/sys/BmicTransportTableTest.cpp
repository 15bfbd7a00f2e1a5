// Each transport of the OS access layer against the emulated second-line
// firmware: the bytes the firmware received equal the command blocks the
// layouts give, and status, sense and data come back in the request.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"
#include "velkor/tavor/sys/Command.h"

using namespace Interface::SysMod::Command;
using testsupport::BmicMachine;
using testsupport::handle;
using testsupport::hexOf;

namespace bmic_transports {

const char kKey[] = "/sys/devices/pci0000:3a/0000:3a:00.0/0000:3b:00.0";
const char kZero[] = "CISS:0000000000000000";

std::string hbaController() {
  return R"({"family": "bmic", "driver": "hbx2sas", "pci": "0000:81:00.0", "host": 6,
    "node": "none", "csmi": {"sas": "500605B000000000",
      "phys": [{"phy": 3, "attachedType": 16, "protocols": 8, "attached": "5000C50012345678"}],
      "targets": [{"sas": "5000C50012345678", "vendor": "MAKER", "product": "SAS DISK"}],
      "expanders": [{"sas": "500605B000000100", "phys": [{}, {}, {}]}]}})";
}

std::string nvmeController() {
  return R"({"family": "bmic", "driver": "nvme", "pci": "0000:a1:00.0", "host": 9, "node": "none",
    "nvme": {"index": 0, "serial": "NV0001", "model": "NVME DISK", "firmware": "1.0"}})";
}

// A second-line controller that the first-family adapter below carries;
// the adapter's virtual device is bus 1, target 5, LUN 0.
std::string carriedController() {
  return R"({"family": "bmic", "driver": "kelraid", "pci": "0000:c5:00.0", "host": 2, "node": "none",
    "records": {"0x11": "01 02 03 04 05 06 07 08"}})";
}

std::string firstFamilyAdapter() {
  return R"({"family": "fsa", "node": 0, "host": 2, "pci": {"address": "0000:c5:00.0"},
    "generalInfo": {"virtualDeviceAddress": 327681}})";
}

std::string description() {
  std::string sata = testsupport::referenceController("sg");
  sata.replace(sata.find("\"drives\": ["), 11,
               R"("drives": [{"lun": "0000000000000C01", "type": 1, "sata": true, "serial": "SATA123"},)");
  std::string bsg = testsupport::referenceController("bsg");
  for (auto [from, to] : {std::pair<std::string, std::string>{"0000:3b:00.0", "0000:5e:00.0"},
                          {"\"host\": 3", "\"host\": 4"}, {"\"sg\": 3", "\"sg\": 4"},
                          {"\"drives\": [", R"("expanders": [{"sas": "500605B000000700", "phys": [{}, {}]}], "drives": [)"}})
    bsg.replace(bsg.find(from), from.size(), to);
  std::string d = testsupport::machineWith({sata, bsg, hbaController(), nvmeController(), carriedController(),
                                            firstFamilyAdapter()});
  return d.substr(0, d.size() - 1) + R"(, "fsa": {"nodes": [{"index": 0, "major": 250}]}})";
}

std::string controller(const std::string& node, const std::string& protocol = "1",
                       const std::string& address = kZero, const std::string& type = "ARRAY_CONTROLLER",
                       const std::string& parent = "") {
  return handle({{3, kKey}, {4, node}, {20, protocol}, {21, address}, {23, type}, {24, parent}});
}

struct Row {
  const char* transport;
  std::function<bool(uint32_t& lowLevel, std::vector<uint8_t>& data)> send;
  uint32_t request;            // the ioctl that reached the firmware (its last frame)
  const char* cdb;             // the command block it carried
  std::function<void(const emulator::bmic::ReceivedFrame&, const std::vector<uint8_t>&)> check;
};

bool bmicRead(const std::string& h, uint32_t dataLength, uint32_t blockCount, uint32_t& lowLevel,
              std::vector<uint8_t>& data) {
  data.assign(dataLength, 0xEE);
  uint8_t sense[32] = {};
  BMICRequest r{};
  r.direction = TRANSFER_IN;
  r.timeout = 20;
  r.command = 0x11;
  r.dataBuffer = data.data();
  r.dataLength = dataLength;
  r.senseBuffer = sense;
  r.senseLength = sizeof sense;
  r.blockCount = blockCount;
  const bool ok = SendBMICCommand(h, r);
  lowLevel = r.lowLevelStatus;
  return ok && r.scsiStatus == 0;
}

bool scsi(const std::string& h, std::vector<uint8_t> cdb, uint32_t length, uint32_t timeout,
          uint32_t& lowLevel, std::vector<uint8_t>& data) {
  data.assign(length, 0xEE);
  uint8_t sense[32] = {};
  SCSIRequest r{};
  r.direction = TRANSFER_IN;
  r.timeout = timeout;
  r.cdb = cdb.data();
  r.cdbLength = static_cast<uint8_t>(cdb.size());
  r.dataBuffer = data.data();
  r.dataLength = length;
  r.senseBuffer = sense;
  r.senseLength = sizeof sense;
  const bool ok = SendSCSICommand(h, r);
  lowLevel = r.lowLevelStatus;
  return ok && r.scsiStatus == 0;
}

const uint8_t kRecord[] = {1, 2, 3, 4, 5, 6, 7, 8};

void recordThenZeros(const std::vector<uint8_t>& data) {
  ASSERT_GE(data.size(), 16u);
  EXPECT_EQ(0, std::memcmp(data.data(), kRecord, sizeof kRecord));
}

uint32_t le32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(BmicTransports, EachTransportCarriesItsFrameByteForByte) {
  const Row rows[] = {
      {"CISS plain: BMIC read of 512 bytes",
       [](uint32_t& l, std::vector<uint8_t>& d) { return bmicRead(controller("/dev/sg3"), 512, 0, l, d); },
       0xC058420B, "26 00 00 00 00 00 11 02 00 00",
       [](const emulator::bmic::ReceivedFrame& f, const std::vector<uint8_t>& d) {
         EXPECT_EQ(hexOf({f.header.begin(), f.header.begin() + 12}), "00 00 00 00 00 00 00 00 0A A0 1E 00");
         EXPECT_EQ(f.header[76] | f.header[77] << 8, 512);
         recordThenZeros(d);
       }},
      {"CISS big: 250 blocks of 512 bytes",
       [](uint32_t& l, std::vector<uint8_t>& d) { return bmicRead(controller("/dev/sg3"), 128000, 250, l, d); },
       0xC0604212, "26 00 00 00 00 00 11 00 FA 00",
       [](const emulator::bmic::ReceivedFrame& f, const std::vector<uint8_t>&) {
         EXPECT_EQ(le32(f.header, 76), 5120u);
         EXPECT_EQ(le32(f.header, 80), 128000u);
       }},
      {"SG_IO version 3: serial number page",
       [](uint32_t& l, std::vector<uint8_t>& d) {
         return scsi(controller("/dev/sg3", "5", ""), {0x12, 0x01, 0x80, 0x00, 0x60, 0x00}, 96, 1, l, d);
       },
       0x2285, "12 01 80 00 60 00",
       [](const emulator::bmic::ReceivedFrame& f, const std::vector<uint8_t>& d) {
         EXPECT_EQ(f.header[0], 'S');
         EXPECT_EQ(le32(f.header, 40), 1001u);  // timeout, ms
         EXPECT_EQ(hexOf({d.begin(), d.begin() + 14}),
                   "00 80 00 0A 20 20 53 45 52 31 32 33 20 20");
       }},
      {"SG_IO version 4: BMIC read on a bsg node",
       [](uint32_t& l, std::vector<uint8_t>& d) { return bmicRead(controller("/dev/bsg/4:0:0:0"), 512, 0, l, d); },
       0x2285, "26 00 00 00 00 00 11 02 00 00",
       [](const emulator::bmic::ReceivedFrame& f, const std::vector<uint8_t>& d) {
         EXPECT_EQ(f.header[0], 'Q');
         EXPECT_EQ(le32(f.header, 88), 30000u);  // timeout, ms: at least 30 s on this path
         recordThenZeros(d);
       }},
      {"bsg tunnel: INQUIRY to a drive in BMIC 0x68",
       [](uint32_t& l, std::vector<uint8_t>& d) {
         return scsi(controller("/dev/bsg/4:0:0:0", "1", "CISS:0000000000000501", "PHYSICAL_DRIVE", kZero),
                     {0x12, 0x00, 0x00, 0x00, 0x24, 0x00}, 512, 20, l, d);
       },
       0x2285, "12 00 00 00 24 00",
       [](const emulator::bmic::ReceivedFrame& f, const std::vector<uint8_t>& d) {
         EXPECT_TRUE(f.tunnelled);
         EXPECT_EQ(hexOf({f.lun.begin(), f.lun.end()}), "00 00 00 00 00 00 05 01");
         EXPECT_EQ(std::string(d.begin() + 8, d.begin() + 13), "MAKER");
       }},
      {"bsg tunnel: SMP REPORT GENERAL in BMIC 0x68",
       [](uint32_t& l, std::vector<uint8_t>& d) {
         SMPRequest r{};
         const uint8_t sas[8] = {0x50, 0x06, 0x05, 0xB0, 0x00, 0x00, 0x07, 0x00};
         std::memcpy(r.sasAddress, sas, 8);
         r.frameType = 0x40;
         d.assign(64, 0);
         r.responseBuffer = d.data();
         r.responseLength = 64;
         r.requestLength = 4;
         const bool ok = SendSMPCommand(
             controller("/dev/bsg/4:0:0:0", "1", "CISS:0000000000000701", "EXPANDER", kZero), r);
         l = r.lowLevelStatus;
         return ok && r.frameType == 0x41 && r.functionResult == 0;
       },
       0x2285, "40 00 00 00",
       [](const emulator::bmic::ReceivedFrame& f, const std::vector<uint8_t>& d) {
         EXPECT_TRUE(f.tunnelled);
         EXPECT_EQ(d[5], 2);  // response frame byte 9: two phys
       }},
      {"raw SRB: BMIC read at the first-family adapter's own address",
       [](uint32_t& l, std::vector<uint8_t>& d) {
         return bmicRead(controller("/dev/kel0", "2", "SCSI:1:5:0", "ARRAY_CONTROLLER", "SCSI:1:5:0"), 512, 0, l, d);
       },
       0x4204C, "26 00 00 00 00 00 11 02 00 00",
       [](const emulator::bmic::ReceivedFrame& f, const std::vector<uint8_t>& d) {
         // Channel 1, target 5, LUN 0, flags In, size 68, command block of 10.
         EXPECT_EQ(hexOf({f.header.begin(), f.header.begin() + 36}),
                   "00 00 00 00 01 00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 "
                   "40 00 00 00 44 00 00 00 00 00 00 00 0A 00 00 00");
         EXPECT_EQ(f.header[52], 1);  // one buffer
         EXPECT_EQ(le32(f.header, 64), 512u);
         EXPECT_EQ(f.node, "/dev/kel0");
         recordThenZeros(d);
       }},
      {"CSMI SSP: INQUIRY to a SAS drive",
       [](uint32_t& l, std::vector<uint8_t>& d) {
         return scsi(controller("/dev/hbx2ctl:CSMIDEVID:0", "3", "CSMI:3:5000C50012345678", "PHYSICAL_DRIVE"),
                     {0x12, 0x00, 0x00, 0x00, 0x24, 0x00}, 36, 20, l, d);
       },
       0xCC770018, "12 00 00 00 24 00",
       [](const emulator::bmic::ReceivedFrame& f, const std::vector<uint8_t>& d) {
         EXPECT_EQ(f.header[20], 3);     // phy
         EXPECT_EQ(f.header[21], 0xFF);  // port
         EXPECT_EQ(hexOf({f.header.begin() + 24, f.header.begin() + 32}), "50 00 C5 00 12 34 56 78");
         EXPECT_EQ(le32(f.header, 60), 1u);  // flags: In
         EXPECT_EQ(std::string(d.begin() + 16, d.begin() + 24), "SAS DISK");
       }},
      {"CSMI SMP: REPORT GENERAL to an expander",
       [](uint32_t& l, std::vector<uint8_t>& d) {
         SMPRequest r{};
         const uint8_t sas[8] = {0x50, 0x06, 0x05, 0xB0, 0x00, 0x00, 0x01, 0x00};
         std::memcpy(r.sasAddress, sas, 8);
         r.frameType = 0x40;
         d.assign(64, 0);
         r.responseBuffer = d.data();
         r.responseLength = 64;
         r.requestLength = 4;
         const bool ok = SendSMPCommand(
             controller("/dev/hbx2ctl:CSMIDEVID:0", "4", "CISS:500605B000000100", "EXPANDER"), r);
         l = r.lowLevelStatus;
         return ok && r.frameType == 0x41 && r.functionResult == 0;
       },
       0xCC770017, "40 00 00 00",
       [](const emulator::bmic::ReceivedFrame& f, const std::vector<uint8_t>& d) {
         EXPECT_EQ(le32(f.header, 32), 4u);
         EXPECT_EQ(d[5], 3);  // response frame byte 9: three phys
       }},
      {"NVMe admin: IDENTIFY controller",
       [](uint32_t& l, std::vector<uint8_t>& d) {
         d.assign(4096, 0);
         NVMERequest r{};
         r.commandDwords[0] = 0x06;
         const uint64_t address = reinterpret_cast<uintptr_t>(d.data());
         r.commandDwords[6] = static_cast<uint32_t>(address);
         r.commandDwords[7] = static_cast<uint32_t>(address >> 32);
         r.commandDwords[9] = 4096;
         r.commandDwords[10] = 1;
         const bool ok = SendNVMECommand(handle({{4, "/dev/nvme0"}, {20, "5"}}), r);
         l = r.lowLevelStatus;
         return ok;
       },
       0xC0484E41, "",
       [](const emulator::bmic::ReceivedFrame& f, const std::vector<uint8_t>& d) {
         EXPECT_EQ(f.header[0], 0x06);
         EXPECT_EQ(le32(f.header, 40), 1u);
         EXPECT_EQ(std::string(d.begin() + 4, d.begin() + 10), "NV0001");
       }},
      {"ATA PASS-THROUGH (16): IDENTIFY DEVICE",
       [](uint32_t& l, std::vector<uint8_t>& d) {
         d.assign(512, 0);
         ATARequest r{};
         r.direction = TRANSFER_IN;
         r.timeout = 20;
         r.registers[14] = 0xEC;
         r.dataBuffer = d.data();
         r.dataLength = 512;
         const bool ok = SendATACommand(
             controller("/dev/sg3", "1", "CISS:0000000000000C01", "PHYSICAL_DRIVE", kZero), r);
         l = r.lowLevelStatus;
         return ok && r.registers[26] == 0x50;
       },
       0xC058420B, "85 09 2E 00 00 00 01 00 00 00 00 00 00 00 EC 00",
       [](const emulator::bmic::ReceivedFrame&, const std::vector<uint8_t>& d) {
         // Words 10-19: two characters a word, the first in the high byte.
         EXPECT_EQ(std::string(d.begin() + 20, d.begin() + 28), "ASAT21 3");
       }},
      {"logical-drive I/O: READ (16) of 4096 bytes at LBA 0x100",
       [](uint32_t& l, std::vector<uint8_t>& d) {
         d.assign(4096, 0xEE);
         LogicalIORequest r{};
         r.direction = TRANSFER_IN;
         r.lba = 0x100;
         r.dataBuffer = d.data();
         r.dataLength = 4096;
         const bool ok = SendLogicalIOCommand(
             controller("/dev/sg3", "0", "CISS:0301004000000000", "LOCAL_LOGICAL_DEVICE", kZero), r);
         l = r.lowLevelStatus;
         return ok;
       },
       0xC058420B, "88 00 00 00 00 00 00 00 01 00 00 00 00 08 00 00",
       [](const emulator::bmic::ReceivedFrame& f, const std::vector<uint8_t>& d) {
         EXPECT_EQ(hexOf({f.lun.begin(), f.lun.end()}), "03 01 00 40 00 00 00 00");
         EXPECT_EQ(d[0], 0);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.transport);
    BmicMachine m(description());
    uint32_t lowLevel = 0xFFFFFFFF;
    std::vector<uint8_t> data;
    EXPECT_TRUE(row.send(lowLevel, data));
    EXPECT_EQ(lowLevel, 0u);
    ASSERT_FALSE(m.firmware().log().empty());
    const emulator::bmic::ReceivedFrame& frame = m.firmware().log().back();
    EXPECT_EQ(frame.request, row.request);
    if (*row.cdb != 0) EXPECT_EQ(hexOf(frame.cdb), row.cdb);
    row.check(frame, data);
  }
}

// The tunnel: the carrier block and the wrapped buffer's fields.
TEST(BmicTransports, TunnelCarrierBlockAndWrappedBuffer) {
  BmicMachine m(description());
  uint32_t lowLevel = 0;
  std::vector<uint8_t> data;
  ASSERT_TRUE(scsi(controller("/dev/bsg/4:0:0:0", "1", "CISS:0000000000000501", "PHYSICAL_DRIVE", kZero),
                   {0x12, 0x00, 0x00, 0x00, 0x24, 0x00}, 512, 20, lowLevel, data));
  const auto& log = m.firmware().log();
  ASSERT_EQ(log.size(), 2u);
  const auto& carrier = log[0];
  EXPECT_EQ(hexOf(carrier.cdb), "27 00 00 00 00 18 68 03 74 00 00 00 00 00 00 00");
  ASSERT_EQ(carrier.dataOut.size(), 884u);
  EXPECT_EQ(le32(carrier.dataOut, 0), 28u);
  EXPECT_EQ(le32(carrier.dataOut, 16), 24u);
  EXPECT_EQ(le32(carrier.dataOut, 24), 856u);
  EXPECT_EQ(le32(carrier.dataOut, 68), 1u);  // flags: In
  EXPECT_EQ(le32(carrier.dataOut, 96), 512u);
  EXPECT_EQ(carrier.dataInLength, 884u);  // the buffer travels both ways
}

// CHECK CONDITION is carried: the request holds the status and the sense.
TEST(BmicTransports, UnknownOpcodeAnswersIllegalRequestWithSense) {
  BmicMachine m(description());
  for (const char* node : {"/dev/sg3", "/dev/bsg/4:0:0:0"}) {
    SCOPED_TRACE(node);
    std::vector<uint8_t> data(64, 0);
    uint8_t sense[32] = {};
    BMICRequest r{};
    r.direction = TRANSFER_IN;
    r.timeout = 20;
    r.command = 0x7F;
    r.dataBuffer = data.data();
    r.dataLength = 64;
    r.senseBuffer = sense;
    r.senseLength = sizeof sense;
    EXPECT_TRUE(SendBMICCommand(controller(node), r));
    EXPECT_EQ(r.scsiStatus, 2);
    EXPECT_EQ(sense[0], 0x70);
    EXPECT_EQ(sense[2], 0x05);   // ILLEGAL REQUEST
    EXPECT_EQ(sense[12], 0x20);  // invalid command operation code
    EXPECT_EQ(data, std::vector<uint8_t>(64, 0));
  }
}

TEST(BmicTransports, FailuresReturnFalseWithALowLevelStatus) {
  struct Case {
    const char* what;
    std::string description;
    std::string handle;
    uint32_t expected;  // 0: any non-zero value
  };
  const std::string busy = description().substr(0, description().size() - 1) +
                           R"(, "faults": [{"node": "/dev/sg3", "call": "ioctl", "errno": "EIO", "count": 1}]})";
  const Case cases[] = {
      {"missing node", description(), controller("/dev/sg9"), ENOENT},
      {"a node outside /dev", description(), controller("/etc/passwd"), EACCES},
      {"a node that climbs out of /dev", description(), controller("/dev/../etc/passwd"), EACCES},
      {"ioctl errno", busy, controller("/dev/sg3"), EIO},
      {"CSMI return code", description(),
       controller("/dev/hbx2ctl:CSMIDEVID:5", "3", "CSMI:3:5000C50012345678", "PHYSICAL_DRIVE"), 0},
      {"CSMI destination absent", description(),
       controller("/dev/hbx2ctl:CSMIDEVID:0", "3", "CSMI:3:5000C500FFFFFFFF", "PHYSICAL_DRIVE"), 0},
      {"SRB status: no device at the raw request's address", description(),
       controller("/dev/kel0", "2", "SCSI:1:6:0", "ARRAY_CONTROLLER", "SCSI:1:6:0"), 0x0A},
      {"protocol 7", description(), controller("/dev/sg3", "7"), 0},
      {"protocol 8", description(), controller("/dev/sg3", "8"), 0},
      {"protocol 9", description(), controller("/dev/sg3", "9"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmicMachine m(c.description);
    uint32_t lowLevel = 0;
    std::vector<uint8_t> data;
    EXPECT_FALSE(scsi(c.handle, {0x12, 0x00, 0x00, 0x00, 0x24, 0x00}, 36, 20, lowLevel, data));
    if (c.expected != 0)
      EXPECT_EQ(lowLevel, c.expected);
    else
      EXPECT_NE(lowLevel, 0u);
  }
}

TEST(BmicTransports, BusyDriverIsAskedAgainAfterGrowingPauses) {
  struct Case {
    unsigned busy;
    bool carried;
    std::vector<unsigned> sleeps;
  };
  const Case cases[] = {{3, true, {1, 2, 4}}, {10, false, {1, 2, 4, 8, 10, 10, 10, 10, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.busy);
    std::string d = description();
    d = d.substr(0, d.size() - 1) + R"(, "faults": [{"node": "/dev/sg3", "call": "ioctl", "errno": "EBUSY", "count": )" +
        std::to_string(c.busy) + "}]}";
    BmicMachine m(d);
    uint32_t lowLevel = 0;
    std::vector<uint8_t> data;
    EXPECT_EQ(bmicRead(controller("/dev/sg3"), 512, 0, lowLevel, data), c.carried);
    EXPECT_EQ(lowLevel, c.carried ? 0u : static_cast<uint32_t>(EBUSY));
    EXPECT_EQ(m.os().sleeps, c.sleeps);
  }
}

}  // namespace bmic_transports
