// What the emulated second-line controller keeps and its own BMIC writes
// change: controller parameters, cache configuration status, logical-drive
// configurations (a delete included), the deferred-update records and the
// block store of each logical drive. Every change is in the description on
// disk, so a later run finds it; descriptions with malformed kept fields are
// refused with the field named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "tests/support/TempMachine.h"

namespace bmic_kept_state_test {

using Bytes = std::vector<uint8_t>;

const std::string kMachine = std::string(R"({"controllers": [
  {"family": "bmic", "pci": "0000:3b:00.0", "host": 3, "sg": 3,
   "parameters": "00 11 22 33",
   "cacheStatus": "00 00 00 00 10 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 40 00",
   "deferredUpdate": {"status": "01 02 03"},
   "logicalDrives": [
     {"lun": "0200004000000000", "configuration": "00 00 00 00 00 00 00 00 00 00 21 00",
      "status": "05 06", "blockCount": 8, "blocks": {"1": ")") + std::string(1024, '1') + R"("}},
     {"lun": "0300004000000000", "blockSize": 4096}]}]})";

// One command block through the CISS pass-through of /dev/sg3: the SCSI
// status and, on CHECK CONDITION, the ASC; `data` is the Out or In buffer.
struct Answer {
  uint8_t status = 0;
  uint8_t asc = 0;
};

Answer send(const Bytes& lun, const Bytes& cdb, Bytes& data) {
  const int sg = platform::os().open("/dev/sg3", 2);
  uint8_t block[88] = {};
  std::memcpy(block, lun.data(), 8);
  block[8] = static_cast<uint8_t>(cdb.size());
  const bool out = cdb[0] == 0x27 || cdb[0] == 0x8A;
  block[9] = out ? 0x60 : 0xA0;
  std::memcpy(block + 12, cdb.data(), cdb.size());
  block[76] = static_cast<uint8_t>(data.size());
  block[77] = static_cast<uint8_t>(data.size() >> 8);
  const uint64_t address = reinterpret_cast<uintptr_t>(data.data());
  std::memcpy(block + 80, &address, 8);
  EXPECT_EQ(platform::os().ioctl(sg, 0xC058420B, block), 0);
  platform::os().close(sg);
  return {block[28], block[28] == 2 ? block[44 + 12] : uint8_t{0}};
}

const Bytes kController(8, 0);
const Bytes kVolume2 = {2, 0, 0, 0x40, 0, 0, 0, 0};

Bytes bmic(uint8_t direction, uint8_t opcode, uint16_t length, uint16_t drive = 0) {
  return {direction, static_cast<uint8_t>(drive), 0, 0, 0, 0, opcode, static_cast<uint8_t>(length >> 8),
          static_cast<uint8_t>(length), static_cast<uint8_t>(drive >> 8)};
}

Bytes read(const Bytes& cdb, std::size_t room, Answer* answer = nullptr) {
  Bytes data(room, 0xEE);
  const Answer a = send(kController, cdb, data);
  if (answer != nullptr) *answer = a;
  return a.status == 0 ? data : Bytes();
}

nlohmann::json controllerOnDisk(const testsupport::TempMachine& m) {
  return nlohmann::json::parse(m.description())["controllers"][0];
}

// Writes change what the next read answers, and the change is on disk.
TEST(BmicKeptState, WritesChangeWhatReadsAnswerAndAreKept) {
  testsupport::TempMachine machine(kMachine);
  {
    testsupport::EmulatedOsGuard guard(machine.directory());
    EXPECT_EQ(read(bmic(0x26, 0x64, 4), 4), (Bytes{0x00, 0x11, 0x22, 0x33}));
    Bytes parameters = {9, 8, 7, 6, 5};
    EXPECT_EQ(send(kController, bmic(0x27, 0x63, 5), parameters).status, 0);
    EXPECT_EQ(read(bmic(0x26, 0x64, 5), 5), parameters);

    Bytes config(12, 0);
    config[10] = 0x42;
    EXPECT_EQ(send(kController, bmic(0x27, 0x51, 12, 2), config).status, 0);
    EXPECT_EQ(read(bmic(0x26, 0x50, 12, 2), 12), config);
    EXPECT_EQ(read(bmic(0x26, 0x12, 2, 2), 2), (Bytes{5, 6}));
    // a change keeps the configuration before it as the original
    Bytes changed = config;
    changed[10] = 0x43;
    EXPECT_EQ(send(kController, bmic(0x27, 0x54, 12, 2), changed).status, 0);
    EXPECT_EQ(read(bmic(0x26, 0x50, 12, 2), 12), changed);
    EXPECT_EQ(read(bmic(0x26, 0x55, 12, 2), 12), config);

    Bytes request(204, 0x36), set = {1, 0, 0, 0};
    EXPECT_EQ(send(kController, bmic(0x27, 0x36, 204), request).status, 0);
    EXPECT_EQ(send(kController, bmic(0x27, 0x37, 4), set).status, 0);
    EXPECT_EQ(read(bmic(0x26, 0x27, 3), 3), (Bytes{1, 2, 3}));
  }
  const nlohmann::json c = controllerOnDisk(machine);
  EXPECT_EQ(c["parameters"], "09 08 07 06 05");
  EXPECT_EQ(c["logicalDrives"][0]["configuration"], "00 00 00 00 00 00 00 00 00 00 43 00");
  EXPECT_EQ(c["logicalDrives"][0]["originalConfiguration"], "00 00 00 00 00 00 00 00 00 00 42 00");
  EXPECT_EQ(c["deferredUpdate"]["set"], "01 00 00 00");
  EXPECT_EQ(c["deferredUpdate"]["request"].get<std::string>().substr(0, 5), "36 36");
  // a later run reads what this one left
  testsupport::EmulatedOsGuard again(machine.directory());
  EXPECT_EQ(read(bmic(0x26, 0x64, 5), 5), (Bytes{9, 8, 7, 6, 5}));
}

// The cache configuration: the controller takes the read and write cache
// sizes (bytes 4-7), the per-logical-drive disable map (0-3), the
// all-disabled flag (8) and the configuration flags (15), and nothing else;
// more than the total memory, the SSD cache form and a kept record it does
// not have are refused.
TEST(BmicKeptState, CacheConfigurationTakesOnlyTheCacheSettings) {
  testsupport::TempMachine machine(kMachine);
  testsupport::EmulatedOsGuard guard(machine.directory());
  const Bytes before = read(bmic(0x26, 0xC1, 40), 40);
  ASSERT_EQ(before.size(), 40u);
  struct Case {
    const char* what;
    uint16_t readSize, writeSize;
    uint8_t lunByte;
    uint8_t status, asc;
  } cases[] = {
      {"within the memory", 0x18, 0x28, 0, 0, 0},
      {"more than the memory", 0x30, 0x11, 0, 2, 0x26},
      {"the SSD cache form", 0x08, 0x08, 1, 2, 0x24},
  };
  Bytes expected = before;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Bytes out(40, 0x77);  // every other byte is not the controller's to take
    out[4] = static_cast<uint8_t>(k.readSize);
    out[5] = 0;
    out[6] = static_cast<uint8_t>(k.writeSize);
    out[7] = 0;
    Bytes cdb = bmic(0x27, 0xC0, 40);
    cdb[1] = k.lunByte;
    const Answer a = send(kController, cdb, out);
    EXPECT_EQ(a.status, k.status);
    EXPECT_EQ(a.asc, k.asc);
    if (k.status == 0) {
      for (std::size_t at : {0, 1, 2, 3, 4, 6, 8, 15}) expected[at] = out[at];
    }
    EXPECT_EQ(read(bmic(0x26, 0xC1, 40), 40), expected);
  }
}

// A configuration with bytes 10-11 zero deletes the drive: its reads are
// refused, it leaves the logical LUN report, and its blocks stay on disk.
TEST(BmicKeptState, DeletedLogicalDriveIsGoneButItsBlocksStay) {
  testsupport::TempMachine machine(kMachine);
  testsupport::EmulatedOsGuard guard(machine.directory());
  Bytes config(12, 0);
  ASSERT_EQ(send(kController, bmic(0x27, 0x51, 12, 2), config).status, 0);
  for (uint8_t opcode : {0x50, 0x55, 0x12, 0x20}) {
    SCOPED_TRACE(static_cast<int>(opcode));
    Answer a;
    EXPECT_TRUE(read(bmic(0x26, opcode, opcode == 0x20 ? 1 : 12, 2), 512, &a).empty());
    EXPECT_EQ(a.asc, 0x24);
  }
  EXPECT_EQ(send(kController, bmic(0x27, 0x51, 12, 2), config).asc, 0x24);  // no second delete
  Bytes change(12, 0);
  change[10] = 1;
  EXPECT_EQ(send(kController, bmic(0x27, 0x54, 12, 2), change).asc, 0x24);  // nor a change
  Bytes block(512, 0);
  Bytes read16 = {0x88, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
  EXPECT_EQ(send(kVolume2, read16, block).asc, 0x25);  // its LUN answers no more
  Bytes report(8 + 48, 0);
  ASSERT_EQ(send(kController, {0xC2, 1, 0, 0, 0, 0, 0, 0, 0, 56, 0, 0}, report).status, 0);
  EXPECT_EQ(report[3], 24);  // only the drive left
  EXPECT_EQ(report[8], 3);
  EXPECT_EQ(controllerOnDisk(machine)["logicalDrives"][0]["blocks"]["1"].get<std::string>().size(), 1024u);
}

// The block store: READ/WRITE(16) to the drive's LUN and BMIC 0x20/0x30 by
// its number reach the same blocks; a zero block is not kept; the end and
// the transfer length are checked.
TEST(BmicKeptState, BlockStore) {
  testsupport::TempMachine machine(kMachine);
  testsupport::EmulatedOsGuard guard(machine.directory());
  Bytes block0(512, 0);
  block0[510] = 0x55;
  block0[511] = 0xAA;
  Bytes write16 = {0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
  ASSERT_EQ(send(kVolume2, write16, block0).status, 0);
  Bytes two(1024, 0);
  Bytes read20 = bmic(0x26, 0x20, 2, 2);  // blocks 0 and 1 by number
  ASSERT_EQ(send(kController, read20, two).status, 0);
  EXPECT_TRUE(std::equal(block0.begin(), block0.end(), two.begin()));
  EXPECT_EQ(two[512], 0x11);  // block 1 as described
  Bytes zeros(512, 0);
  Bytes write30 = bmic(0x27, 0x30, 1, 2);
  write30[5] = 1;  // block 1
  ASSERT_EQ(send(kController, write30, zeros).status, 0);
  EXPECT_FALSE(controllerOnDisk(machine)["logicalDrives"][0]["blocks"].contains("1"));
  EXPECT_EQ(controllerOnDisk(machine)["logicalDrives"][0]["blocks"]["0"].get<std::string>().substr(1530),
            "55 aa");

  struct Case {
    const char* what;
    Bytes lun, cdb;
    std::size_t length;
    uint8_t asc;
  } refused[] = {
      {"past the last block", kVolume2, {0x88, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0}, 1024, 0x21},
      {"a length that is not the blocks'", kVolume2, {0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}, 512, 0x24},
      {"no blocks by number", kController, bmic(0x26, 0x20, 0, 2), 512, 0x24},
      {"a drive the controller has not", kController, bmic(0x26, 0x20, 1, 9), 512, 0x24},
  };
  for (const Case& k : refused) {
    SCOPED_TRACE(k.what);
    Bytes data(k.length, 0);
    const Answer a = send(k.lun, k.cdb, data);
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.asc, k.asc);
  }
}

TEST(BmicKeptState, MalformedKeptFieldsAreRefused) {
  struct Case {
    std::string fields;
    const char* message;
  } cases[] = {
      {R"("parameters": "0g")", "controllers[0].parameters: expected pairs of hexadecimal digits"},
      {R"("deferredUpdate": {"state": "00"})", "controllers[0].deferredUpdate.state: unknown field"},
      {R"("logicalDrives": [{"lun": "0000004000000000", "blockSize": 520}])",
       "controllers[0].logicalDrives[0].blockSize: expected 512 or 4096"},
      {R"("logicalDrives": [{"lun": "0000004000000000", "blocks": {"0": "00"}}])",
       "controllers[0].logicalDrives[0].blocks.0: expected 512 bytes"},
      {R"("logicalDrives": [{"lun": "0000004000000000", "blocks": {"x1": "00"}}])",
       "controllers[0].logicalDrives[0].blocks.x1: expected a block address in decimal"},
      {R"("logicalDrives": [{"lun": "0000004000000000", "blockCount": 1, "blocks": {"1": ")" +
           std::string(1024, '0') + R"("}}])",
       "controllers[0].logicalDrives[0].blocks.1: beyond the last block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    testsupport::TempMachine machine(std::string(R"({"controllers": [{"family": "bmic", "pci": "0000:01:00.0", "host": 1, )") +
                                     c.fields + "}]}");
    try {
      testsupport::EmulatedOsGuard guard(machine.directory());
      ADD_FAILURE() << "the machine loaded";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace bmic_kept_state_test
