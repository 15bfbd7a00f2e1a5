// The second line's emulated firmware: every row of its table against a
// fixture (a read row leaves the description as it was; only the kept writes change it), frames the
// driver or the firmware cannot take (the driver's errno or the firmware's
// CHECK CONDITION, never a crash), and descriptions it refuses to load.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/bsg.h>
#include <scsi/sg.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "emulator/bmic/Command.h"
#include "emulator/bmic/Family.h"
#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/Machine.h"
#include "platform/Os.h"
#include "tests/support/TempMachine.h"

namespace bmic_firmware_test {

using emulator::bmic::Command;

const char kMachine[] = R"({"controllers": [
  {"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0", "host": 3, "sg": 3,
   "node": "both", "serial": "SER", "records": {"0x11": "01 02"},
   "drives": [{"lun": "0000000000000501", "type": 1, "sata": true, "serial": "S1"}],
   "logicalDrives": [{"lun": "0000004000000000", "identifier": "00112233445566778899AABBCCDDEEFF"}]},
  {"family": "bmic", "driver": "hbx2sas", "pci": "0000:81:00.0", "host": 6, "node": "none",
   "csmi": {"phys": [{"phy": 0, "attachedType": 32, "protocols": 2, "attached": "500605B000000100"}],
            "expanders": [{"sas": "500605B000000100", "phys": [{}]}]}},
  {"family": "bmic", "driver": "nvme", "pci": "0000:a1:00.0", "host": 9, "node": "none",
   "nvme": {"index": 0}}]})";

// A command block that reaches a row: operation code and sub-code from
// its key, a long allocation length.
std::vector<uint8_t> cdbFor(const emulator::core::Key& key) {
  std::vector<uint8_t> cdb(16, 0);
  cdb[0] = static_cast<uint8_t>(key.levels[1]);
  if (cdb[0] == 0x12) {
    if (key.depth == 3 && key.levels[2] != emulator::bmic::kStandardInquiry) {
      cdb[1] = 1;
      cdb[2] = static_cast<uint8_t>(key.levels[2]);
    }
    cdb[4] = 0xFF;
  } else if (cdb[0] == 0xC3 || cdb[0] == 0xC2 || cdb[0] == 0xC4) {
    cdb[1] = cdb[0] == 0xC3 ? 2 : 1;
    cdb[8] = 0x10;
  } else if (cdb[0] == 0x26 || cdb[0] == 0x27) {
    cdb[6] = key.depth == 3 && key.levels[2] != emulator::core::kAny ? static_cast<uint8_t>(key.levels[2]) : 0x11;
    cdb[8] = 0xFF;
  } else if (cdb[0] == 0x85) {
    cdb[14] = 0xEC;
  } else if (cdb[0] == 0x88) {
    cdb[13] = 1;
  } else if (key.levels[0] == emulator::bmic::kExpander) {
    cdb[0] = 0x40;
    cdb[1] = static_cast<uint8_t>(key.levels[1]);
  }
  return cdb;
}

// The rows that change the description are the kept state's writes, each
// with the part it changes; every other row leaves the description as it was.
TEST(BmicFirmware, OnlyTheKeptWritesChange) {
  using emulator::core::Effect;
  using emulator::core::Part;
  const std::map<std::string, Effect> changing = {
      {"set logical drive configuration", Effect::changes({Part::Configuration})},
      {"change logical drive configuration", Effect::changes({Part::Configuration})},
      {"set controller parameters", Effect::changes({Part::Settings})},
      {"set cache configuration status", Effect::changes({Part::Settings})},
      {"write logical drive blocks", Effect::changes({Part::Drives})},
      {"logical drive write", Effect::changes({Part::Drives})},
      {"write deferred update", Effect::changes({Part::Settings})},
      {"set deferred update status", Effect::changes({Part::Settings})},
      {"set surface analysis delay", Effect::changes({Part::Settings})},
      {"set maintenance", Effect::changes({Part::Settings})},
  };
  std::size_t seen = 0;
  for (const auto& row : emulator::bmic::commandTable().rows()) {
    if (row.effect.readsOnly()) continue;
    SCOPED_TRACE(row.name);
    ++seen;
    auto it = changing.find(row.name);
    ASSERT_NE(it, changing.end());
    EXPECT_EQ(row.effect, it->second);
  }
  EXPECT_EQ(seen, changing.size());
}

TEST(BmicFirmware, ReadRowsLeaveTheDescriptionAsItWas) {
  testsupport::TempMachine machine(kMachine);
  testsupport::EmulatedOsGuard guard(machine.directory());
  emulator::Machine& m = guard.os().machine();
  const nlohmann::json before = m.description();
  const auto controllers = emulator::bmic::controllersOf(m.description());
  for (const auto& row : emulator::bmic::commandTable().rows()) {
    if (!row.effect.readsOnly()) continue;
    SCOPED_TRACE(row.name);
    const uint32_t target = row.key.levels[0];
    const auto& [index, c] = target == emulator::bmic::kCsmi || target == emulator::bmic::kExpander
                                 ? controllers[1]
                             : target == emulator::bmic::kNvme ? controllers[2]
                                                               : controllers[0];
    const std::vector<uint8_t> cdb = cdbFor(row.key);
    std::vector<uint8_t> out(884, 0);
    Command command{m, index, c, c.drives.empty() ? nullptr : &c.drives[0],
                    c.logicalDrives.empty() ? nullptr : &c.logicalDrives[0],
                    c.csmi && !c.csmi->expanders.empty() ? &c.csmi->expanders[0] : nullptr,
                    cdb.data(), cdb.size(), out, 4096};
    emulator::core::Reply reply;
    row.handler(command, reply);
    EXPECT_EQ(m.description(), before);
  }
}

class Frames : public ::testing::Test {
 protected:
  int open(const char* path) { return platform::os().open(path, O_RDWR); }
  int ioctl(int fd, unsigned long request, void* arg) {
    errno = 0;
    return platform::os().ioctl(fd, request, arg);
  }
  testsupport::TempMachine machine_{kMachine};
  testsupport::EmulatedOsGuard guard_{machine_.directory()};
};

TEST_F(Frames, ScsiGenericHeadersTheDriverRefuses) {
  const int sg = open("/dev/sg3");
  const int bsg = open("/dev/bsg/3:0:0:0");
  ASSERT_GE(sg, 0);
  ASSERT_GE(bsg, 0);
  uint8_t cdb[20] = {0x12, 0, 0, 0, 36, 0};
  uint8_t data[64];
  struct Case {
    const char* what;
    int fd;
    unsigned char length;
    int interface;
    int error;
  } cases[] = {
      {"no command block", sg, 0, 'S', EINVAL},
      {"a block longer than 16 bytes", sg, 20, 'S', EINVAL},
      {"a version 4 header on an sg node", sg, 6, 'Q', ENOSYS},
      {"a version 3 header on a bsg node", bsg, 6, 'S', EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.interface == 'S') {
      sg_io_hdr_t h{};
      h.interface_id = 'S';
      h.cmd_len = c.length;
      h.cmdp = cdb;
      h.dxfer_direction = SG_DXFER_FROM_DEV;
      h.dxferp = data;
      h.dxfer_len = sizeof data;
      EXPECT_EQ(ioctl(c.fd, 0x2285, &h), -1);
    } else {
      sg_io_v4 h{};
      h.guard = 'Q';
      h.request = reinterpret_cast<uintptr_t>(cdb);
      h.request_len = c.length;
      EXPECT_EQ(ioctl(c.fd, 0x2285, &h), -1);
    }
    EXPECT_EQ(errno, c.error);
  }
  EXPECT_EQ(ioctl(sg, 0x2285, nullptr), -1);
  EXPECT_EQ(errno, EFAULT);
  EXPECT_EQ(ioctl(sg, 0x1234, data), -1);
  EXPECT_EQ(errno, ENOTTY);
  EXPECT_EQ(ioctl(bsg, 0xC058420B, data), -1);  // no CISS pass-through on bsg
  EXPECT_EQ(errno, ENOTTY);
  platform::os().close(sg);
  platform::os().close(bsg);
}

TEST_F(Frames, CissBlocksTheDriverRefuses) {
  const int sg = open("/dev/sg3");
  struct Case {
    const char* what;
    uint8_t cdbLength;
    uint16_t size;
    bool nullBuffer;
    int error;
  } cases[] = {{"no command block", 0, 16, false, EINVAL},
               {"a block longer than 16 bytes", 17, 16, false, EINVAL},
               {"a size without a buffer", 6, 16, true, EFAULT}};
  uint8_t data[16];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t block[88] = {};
    block[8] = c.cdbLength;
    block[9] = 0xA0;
    block[12] = 0x12;
    block[76] = static_cast<uint8_t>(c.size);
    const uint64_t address = c.nullBuffer ? 0 : reinterpret_cast<uintptr_t>(data);
    std::memcpy(block + 80, &address, 8);
    EXPECT_EQ(ioctl(sg, 0xC058420B, block), -1);
    EXPECT_EQ(errno, c.error);
  }
  platform::os().close(sg);
}

// Inside a well-formed frame every fault is the firmware's: CHECK
// CONDITION with ILLEGAL REQUEST and the ASC that says why.
TEST_F(Frames, FirmwareRefusalsAreCheckConditions) {
  const int sg = open("/dev/sg3");
  struct Case {
    const char* what;
    std::vector<uint8_t> lun;
    std::vector<uint8_t> cdb;
    uint8_t asc;
  } cases[] = {
      {"an unknown BMIC opcode", std::vector<uint8_t>(8, 0), {0x26, 0, 0, 0, 0, 0, 0x7F, 0, 16, 0}, 0x20},
      {"an unknown operation code", std::vector<uint8_t>(8, 0), {0xE5, 0, 0, 0, 0, 0}, 0x20},
      {"a short report-LUNs block", std::vector<uint8_t>(8, 0), {0xC3, 2, 0, 0, 0, 0}, 0x24},
      {"report LUNs in the short form", std::vector<uint8_t>(8, 0), {0xC3, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0}, 0x24},
      {"a wrapped request shorter than its header", std::vector<uint8_t>(8, 0),
       {0x27, 0, 0, 0, 0, 0x18, 0x68, 0x01, 0x00, 0}, 0x24},
      {"a LUN nobody answers", {0, 0, 0, 0, 0, 0, 9, 1}, {0x12, 0, 0, 0, 36, 0}, 0x25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t data[256] = {};
    uint8_t block[88] = {};
    std::memcpy(block, c.lun.data(), 8);
    block[8] = static_cast<uint8_t>(c.cdb.size());
    block[9] = c.cdb[0] == 0x27 ? 0x60 : 0xA0;
    std::memcpy(block + 12, c.cdb.data(), c.cdb.size());
    block[76] = 16;
    const uint64_t address = reinterpret_cast<uintptr_t>(data);
    std::memcpy(block + 80, &address, 8);
    ASSERT_EQ(ioctl(sg, 0xC058420B, block), 0);
    EXPECT_EQ(block[28], 2);
    EXPECT_EQ(block[44 + 2], 0x05);
    EXPECT_EQ(block[44 + 12], c.asc);
  }
  platform::os().close(sg);
}

TEST_F(Frames, CsmiAndNvmeRefusals) {
  const int csmi = open("/dev/hbx2ctl");
  ASSERT_GE(csmi, 0);
  uint8_t buffer[2084] = {};
  buffer[4] = 100;  // a length the request does not have
  EXPECT_EQ(ioctl(csmi, 0xCC770002, buffer), -1);
  EXPECT_EQ(errno, EINVAL);
  std::memset(buffer, 0, sizeof buffer);
  buffer[0] = 7;  // no such controller number: a return code, never busy
  buffer[4] = 200;
  EXPECT_EQ(ioctl(csmi, 0xCC770002, buffer), 0);
  EXPECT_EQ(buffer[8], 3);
  EXPECT_EQ(ioctl(csmi, 0xCC779999, buffer), -1);
  EXPECT_EQ(errno, ENOTTY);
  platform::os().close(csmi);

  const int nvme = open("/dev/nvme0");
  ASSERT_GE(nvme, 0);
  uint8_t command[72] = {0x7E};
  EXPECT_EQ(ioctl(nvme, 0xC0484E41, command), 1);  // invalid opcode
  platform::os().close(nvme);
}

TEST(BmicState, DescriptionsTheFamilyRefuses) {
  struct Case {
    const char* controller;
    const char* message;
  } cases[] = {
      {R"({"family": "bmic", "host": 1})", "controllers[0].pci: expected a PCI address"},
      {R"({"family": "bmic", "pci": "0000:01:00.0"})", "controllers[0].host: missing"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1, "node": "tape"})", "controllers[0].node"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1, "drives": [{"lun": "0011"}]})",
       "controllers[0].drives[0].lun: expected 16 hexadecimal digits"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1, "vendor": "abcd"})", "controllers[0].vendor"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1, "records": {"17": "00"}})",
       "controllers[0].records.17"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1, "colour": 1})",
       "controllers[0].colour: unknown field"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1, "pciParent": "../x"})",
       "controllers[0].pciParent"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1, "storage": {"drives": [{"index": 128}]}})",
       "controllers[0].storage.drives[0].index: expected a number from 0 to 127"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1, "storage": {"drives": [{}]}})",
       "controllers[0].storage.drives[0].index: required"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1, "storage": {"boxes": [{"box": 16}]}})",
       "controllers[0].storage.boxes[0].box"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1,
           "storage": {"physicalUnits": 256, "logicalDrives": [{"number": 0, "data": [256]}]}})",
       "controllers[0].storage.logicalDrives[0].data: expected drive numbers below 256"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1, "storage": {"boxes": [{"box": 1, "bay": 2}]}})",
       "controllers[0].storage.boxes[0].bay: unknown field"},
      {R"({"family": "bmic", "pci": "0000:01:00.0", "host": 1, "storage": {"physicalUnits": 0}})",
       "controllers[0].storage.physicalUnits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controller);
    testsupport::TempMachine machine(std::string(R"({"controllers": [)") + c.controller + "]}");
    try {
      testsupport::EmulatedOsGuard guard(machine.directory());
      ADD_FAILURE() << "the machine loaded";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The storage answers: maps at their fixed places up to 128 units, behind
// their offsets above; boxes and logical drives by the addressed number.
TEST(BmicStorage, RepliesPlaceTheMapsByUnitCount) {
  using namespace emulator::bmic;
  const Storage small = storageFromJson(nlohmann::json::parse(R"({"drives": [{"index": 9}, {"index": 10, "nonDisk": true}],
      "boxes": [{"box": 3, "bays": 2, "bus": [9]}], "logicalDrives": [{"number": 4, "data": [9], "flags": 2}]})"),
                                        "s");
  std::vector<uint8_t> id = identifyControllerReply(small);
  EXPECT_EQ(id[0], 1);
  EXPECT_EQ(id[160], 1);
  EXPECT_EQ(id[54 + 1], 0x06);  // drives 9 and 10 present
  EXPECT_EQ(id[86 + 1], 0x04);  // 10 not a disk
  EXPECT_EQ(busParametersReply(small, 3)[232 + 1], 0x02);
  EXPECT_EQ(busParametersReply(small, 3)[266], 2);
  EXPECT_EQ(busParametersReply(small, 2), std::vector<uint8_t>(1536, 0));
  std::vector<uint8_t> config = logicalConfigurationReply(small, 4, false);
  EXPECT_EQ(config[10], 1);
  EXPECT_EQ(config[57], 2);
  EXPECT_EQ(config[98 + 1], 0x02);
  EXPECT_EQ(logicalConfigurationReply(small, 3, false), std::vector<uint8_t>(1024, 0));
  EXPECT_FALSE(specialInquiryReply(small, 11));
  EXPECT_EQ((*identifyPhysicalDriveReply(small, 9))[2], 0x00);
  EXPECT_EQ((*identifyPhysicalDriveReply(small, 9))[3], 0x02);  // 512

  const Storage big = storageFromJson(
      nlohmann::json::parse(R"({"physicalUnits": 300, "drives": [{"index": 299}]})"), "s");
  id = identifyControllerReply(big);
  const std::size_t at = id[162] | id[163] << 8;
  ASSERT_GT(at, 0u);
  ASSERT_LT(at + 38, id.size());
  EXPECT_EQ(id[at + 37], 0x08);  // 299 = 37 * 8 + 3
  EXPECT_EQ(id[54 + 15], 0);
}

}  // namespace bmic_firmware_test
