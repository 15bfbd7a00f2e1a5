// The reserved information sector: how it is read (runs of 8 blocks or
// single blocks, READ(10) below 2^32, READ(16) above), when it counts as
// valid, and that nothing is read past the bytes the drive returned.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>

#include "tests/velkor/tavor/storage/operations/helpers/HelperTree.h"
#include "tests/velkor/tavor/storage/operations/helpers/ScriptedDrive.h"
#include "velkor/tavor/storage/operations/helpers/RIS.h"

namespace ris_test {

using scripted::Bytes;
using scripted::ScriptedDrive;

Bytes identify(uint64_t start, uint32_t size, uint16_t blockSize, uint8_t notKept = 0) {
  Bytes b(3072, 0);
  b[2] = static_cast<uint8_t>(blockSize), b[3] = static_cast<uint8_t>(blockSize >> 8);
  for (int i = 0; i < 8; ++i) b[130 + i] = static_cast<uint8_t>(start >> (8 * i));
  for (int i = 0; i < 4; ++i) b[138 + i] = static_cast<uint8_t>(size >> (8 * i));
  b[1221] = notKept;
  return b;
}

// A RIS of `blocks` blocks of 512 bytes: drive index 0, version, serial,
// table entry 0 (box 1, bay 4), total length L and its CRC.
Bytes risImage(uint32_t blocks, uint16_t version, const std::string& serial, uint32_t length) {
  Bytes r(static_cast<std::size_t>(blocks) * 512, 0);
  std::memcpy(r.data() + 16, "KRAN_RIS", 8);
  r[24] = static_cast<uint8_t>(version >> 8), r[25] = static_cast<uint8_t>(version);
  for (int i = 0; i < 4; ++i) r[40 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
  if (r.size() >= 4232 + serial.size()) std::memcpy(r.data() + 4232, serial.data(), serial.size());
  if (r.size() >= 21296 + 32) {
    std::memcpy(r.data() + 21296, "DEVICE-ID-0000000001", 20);
    r[21296 + 21] = 1;
    r[21296 + 22] = 4;
  }
  const uLong crc = crc32(0L, r.data() + 16, length - 16);
  for (int i = 0; i < 4; ++i) r[8 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return r;
}

struct Fixture {
  helper_tree::Tree t;
  ScriptedDrive* drive = new ScriptedDrive(5);
  helper_tree::DevicePtr device = helper_tree::add(drive, t.controller);
  // The drive's blocks from `start`; a read of block `failAt` fails.
  void store(uint64_t start, const Bytes& image, uint64_t failAt = ~0ull) {
    drive->scsi = [=](const Bytes& cdb, uint8_t* data, uint32_t length, Bytes&) {
      uint64_t lba = 0;
      if (cdb[0] == 0x28)
        for (int i = 2; i < 6; ++i) lba = lba << 8 | cdb[i];
      else
        for (int i = 2; i < 10; ++i) lba = lba << 8 | cdb[i];
      if (lba == failAt) return 2;
      const uint64_t from = (lba - start) * 512;
      for (uint32_t i = 0; i < length; ++i) data[i] = from + i < image.size() ? image[from + i] : 0;
      return 0;
    };
  }
};

uint64_t lbaOf(const Bytes& cdb) {
  uint64_t lba = 0;
  const int end = cdb[0] == 0x28 ? 6 : 10;
  for (int i = 2; i < end; ++i) lba = lba << 8 | cdb[i];
  return lba;
}

TEST(ReservedInformationSector, ReadsInRunsAndChoosesTheCommand) {
  struct Row {
    uint64_t start;
    uint32_t size;
    std::vector<std::pair<uint8_t, uint64_t>> reads;  // opcode, block
  };
  const Row rows[] = {
      {100, 24, {{0x28, 100}, {0x28, 108}, {0x28, 116}}},
      {0x100000000ull, 8, {{0x88, 0x100000000ull}}},
      {0xFFFFFFF8ull, 16, {{0x28, 0xFFFFFFF8ull}, {0x88, 0x100000000ull}}},
  };
  for (const Row& row : rows) {
    Fixture f;
    f.drive->bmicReplies[0x15] = identify(row.start, row.size, 512);
    f.store(row.start, Bytes());
    RIS ris(f.drive);
    ASSERT_EQ(f.drive->scsiSent.size(), row.reads.size());
    for (std::size_t i = 0; i < row.reads.size(); ++i) {
      EXPECT_EQ(f.drive->scsiSent[i][0], row.reads[i].first);
      EXPECT_EQ(lbaOf(f.drive->scsiSent[i]), row.reads[i].second);
    }
  }
  Fixture f;
  f.drive->bmicReplies[0x15] = identify(100, 12, 512);
  f.store(100, Bytes());
  RIS ris(f.drive);
  EXPECT_EQ(f.drive->scsiSent.size(), 12u);
}

TEST(ReservedInformationSector, ValidityAndFields) {
  struct Row {
    uint16_t version;
    bool corrupt;
    bool valid;
  };
  for (const Row row : {Row{9, false, true}, Row{259, false, true}, Row{8, false, false}, Row{260, false, false},
                        Row{10, true, false}}) {
    SCOPED_TRACE(row.version);
    Fixture f;
    f.drive->bmicReplies[0x15] = identify(100, 48, 512);
    Bytes image = risImage(48, row.version, "CTRLSER0001", 48 * 512);
    if (row.corrupt) image[5000] ^= 1;
    f.store(100, image);
    RIS ris(f.drive);
    EXPECT_EQ(ris.IsValidRIS(), row.valid);
    EXPECT_EQ(ris.GetCtrlSerialNumber(), "CTRLSER0001");
  }
  Fixture f;
  f.drive->bmicReplies[0x15] = identify(100, 48, 512);
  f.store(100, risImage(48, 9, "ABCDEFGHIJKLMNOPQRST", 48 * 512));
  RIS ris(f.drive);
  ASSERT_TRUE(ris.IsValidRIS());
  EXPECT_EQ(ris.GetCtrlSerialNumber(), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(ris.GetBoxIndex(), 1);
  EXPECT_EQ(ris.GetBayInBox(), 4);
  EXPECT_EQ(ris.GetDriveIndex(), 0);
  EXPECT_EQ(ris.GetDeviceID(), "DEVICE-ID-0000000001");
}

TEST(ReservedInformationSector, SizesFromTheDriveAreBounded) {
  struct Row {
    const char* label;
    Bytes identifyData;
    bool identifyFails;
    Bytes image;
    uint64_t failAt;
    bool readResult;
    std::size_t reads;
  };
  Bytes shortRis = risImage(8, 9, "S", 4096);  // too short for the drive table
  const Row rows[] = {
      {"failed identify: nothing read", Bytes(), true, Bytes(), ~0ull, true, 0},
      {"not kept on this drive", identify(100, 8, 512, 1), false, Bytes(), ~0ull, false, 0},
      {"block size 0", identify(100, 8, 0), false, Bytes(), ~0ull, false, 0},
      {"size past the cap", identify(100, 0xFFFFFFFFu, 4096), false, Bytes(), ~0ull, false, 0},
      {"a RIS shorter than its fields", identify(100, 8, 512), false, shortRis, ~0ull, true, 1},
      {"second of three reads fails", identify(100, 24, 512), false, risImage(24, 9, "S", 24 * 512), 108, false, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Fixture f;
    if (!row.identifyFails) f.drive->bmicReplies[0x15] = row.identifyData;
    f.store(100, row.image, row.failAt);
    RIS ris(f.drive);
    EXPECT_EQ(f.drive->scsiSent.size(), row.reads);
    EXPECT_FALSE(ris.IsValidRIS());
    EXPECT_EQ(ris.ReadRIS(), row.readResult);
  }
}

}  // namespace ris_test
