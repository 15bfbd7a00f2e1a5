#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FakeOs.h"
#include "tests/velkor/tavor/command/scsi/FakeScsiDevice.h"
#include "velkor/tavor/command/scsi/FirmwareDownload.h"

using testsupport::FakeScsiDevice;
using testsupport::ScsiAnswer;

namespace {

std::vector<std::string> cdbs(const FakeScsiDevice& d) {
  std::vector<std::string> out;
  for (const auto& s : d.sent) out.push_back(s.cdb);
  return out;
}

ScsiAnswer sense(uint8_t status, uint8_t key, uint32_t information = 0) {
  ScsiAnswer a;
  a.scsiStatus = status;
  a.sense = std::vector<uint8_t>(18, 0);
  a.sense[0] = 0x70;
  a.sense[2] = key;
  for (int i = 0; i < 4; ++i) a.sense[3 + i] = static_cast<uint8_t>(information >> (24 - 8 * i));
  return a;
}

TEST(FirmwareDownload, DriveImagesWholeOrInChunks) {
  std::vector<uint8_t> image(2560);
  struct Case {
    const char* name;
    FlashPhysicalDriveFirmware::EnFlashType type;
    uint32_t length;
    bool result;
    std::vector<std::string> cdbs;
  };
  using F = FlashPhysicalDriveFirmware;
  const Case cases[] = {
      {"two and a half chunks", F::MODE_OFFSETS_SAVE, 2560, true,
       {"3B 07 00 00 00 00 00 04 00 00", "3B 07 00 00 04 00 00 04 00 00", "3B 07 00 00 08 00 00 02 00 00"}},
      {"exactly two chunks", F::MODE_DEFERRED, 2048, true,
       {"3B 0E 00 00 00 00 00 04 00 00", "3B 0E 00 00 04 00 00 04 00 00"}},
      {"whole image", F::MODE_DOWNLOAD_SAVE, 2560, true, {"3B 05 00 00 00 00 00 0A 00 00"}},
      {"unknown mode sends nothing", static_cast<F::EnFlashType>(0x02), 2560, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    F flash(c.type, image.data(), c.length, 1024, 0);
    EXPECT_EQ(flash(device), c.result);
    EXPECT_EQ(cdbs(device), c.cdbs);
  }
}

TEST(FirmwareDownload, FailedChunkStopsTheDownload) {
  std::vector<uint8_t> image(3072);
  FakeScsiDevice device;
  device.script = {ScsiAnswer{}, sense(2, 0x05, 0)};
  FlashPhysicalDriveFirmware flash(FlashPhysicalDriveFirmware::MODE_OFFSETS_SAVE, image.data(), 3072, 1024, 0);
  EXPECT_FALSE(flash(device));
  EXPECT_EQ(device.sent.size(), 2u);
}

TEST(FirmwareDownload, EnclosureRetries) {
  std::vector<uint8_t> image(1024);
  struct Case {
    const char* name;
    std::vector<ScsiAnswer> script;  // then the standing answer
    ScsiAnswer standing;
    std::size_t sends;
    bool result;
    long sleptMs;
    uint32_t additional;
  };
  const Case cases[] = {
      {"unit attention then good", {sense(2, 6)}, ScsiAnswer{}, 2, true, 0, 0},
      {"unit attention eleven times", {}, sense(2, 6, 0x01020304), 11, false, 0, 0x01020304},
      {"task set full twice", {sense(0x28, 0), sense(0x28, 0)}, ScsiAnswer{}, 3, true, 100, 0},
      {"other failure is final", {}, sense(2, 5, 0xAABBCCDD), 1, false, 0, 0xAABBCCDD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedFakeOs os;
    FakeScsiDevice device;
    device.script.assign(c.script.begin(), c.script.end());
    device.standing = c.standing;
    FlashSESFirmware flash(FlashSESFirmware::MODE_DOWNLOAD_SAVE, image.data(), 1024, 512, 0);
    EXPECT_EQ(flash(device), c.result);
    EXPECT_EQ(device.sent.size(), c.sends);
    EXPECT_EQ(os.os().sleptMicros, c.sleptMs * 1000);
    EXPECT_EQ(flash.addtionalStatus(), c.additional);
  }
}

TEST(FirmwareDownload, EnclosureQueueFullLimit) {
  testsupport::ScopedFakeOs os;
  std::vector<uint8_t> image(16);
  FakeScsiDevice device;
  device.standing = sense(0x28, 0);
  FlashSESFirmware flash(FlashSESFirmware::MODE_ACTIVATE, image.data(), 16, 16, 0);
  EXPECT_FALSE(flash(device));
  EXPECT_EQ(device.sent.size(), 12001u);
  EXPECT_EQ(os.os().sleptMicros, 12001L * 50 * 1000);
}

TEST(FirmwareDownload, EnclosureChunksPauseBetween) {
  testsupport::ScopedFakeOs os;
  std::vector<uint8_t> image(2560);
  FakeScsiDevice device;
  FlashSESFirmware flash(FlashSESFirmware::MODE_OFFSETS_SAVE, image.data(), 2560, 1024, 2);
  EXPECT_TRUE(flash(device));
  EXPECT_EQ(cdbs(device), (std::vector<std::string>{"3B 07 02 00 00 00 00 04 00 00", "3B 07 02 00 04 00 00 04 00 00",
                                                    "3B 07 02 00 08 00 00 02 00 00"}));
  EXPECT_EQ(os.os().sleptMicros, 2 * 50 * 1000);  // after each full chunk, not the remainder
  FlashSESFirmware unknown(static_cast<FlashSESFirmware::EnFlashType>(0x04), image.data(), 2560, 1024, 0);
  FakeScsiDevice none;
  EXPECT_FALSE(unknown(none));
  EXPECT_TRUE(none.sent.empty());
  EXPECT_STREQ(unknown.statusDescription(), SCSIStatus::DEFAULT_FAILURE);
}

TEST(FirmwareDownload, SRecordText) {
  struct Case {
    const char* name;
    std::string text;
    bool result;
    std::vector<std::pair<uint32_t, uint32_t>> chunks;  // offset, length
  };
  const std::string rec1 = "S00600004844521B\r\n";  // count 06: 16 characters + CR LF
  const std::string rec2 = "S1050000AABB9A\r\n";     // count 05: 14 characters + CR LF
  const Case cases[] = {
      {"records with their line ends", "\r\n" + rec1 + rec2, true, {{2, 34}}},
      {"not a record file", "hello", false, {}},
      {"count past the end", "S1FF0000", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    std::vector<uint8_t> image(c.text.begin(), c.text.end());
    FlashSESFirmware flash(FlashSESFirmware::SRECORD_OFFSETS_SAVE, image.data(),
                           static_cast<unsigned>(image.size()), 0, 0);
    EXPECT_EQ(flash(device), c.result);
    ASSERT_EQ(device.sent.size(), c.chunks.size());
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      EXPECT_EQ(device.sent[i].length, c.chunks[i].second);
      EXPECT_EQ(std::string(device.sent[i].out.begin(), device.sent[i].out.end()),
                c.text.substr(c.chunks[i].first, c.chunks[i].second));
    }
  }
  // a long file is cut into chunks of whole records just past 2BFFh bytes
  std::string big;
  while (big.size() < 30000) big += rec2;
  std::vector<uint8_t> image(big.begin(), big.end());
  FakeScsiDevice device;
  FlashSESFirmware flash(FlashSESFirmware::SRECORD_DEFERRED, image.data(), static_cast<unsigned>(image.size()), 0, 0);
  EXPECT_TRUE(flash(device));
  uint32_t total = 0;
  for (const auto& s : device.sent) {
    EXPECT_EQ(s.length % rec2.size(), 0u);
    EXPECT_LE(s.length, 0x2BFFu + rec2.size());
    EXPECT_EQ(s.cdb.substr(0, 5), "3B 0E");
    total += s.length;
  }
  EXPECT_EQ(total, image.size());
}

TEST(FirmwareDownload, AtaMicrocode) {
  std::vector<uint8_t> image(196608);
  FakeScsiDevice device;
  FlashATAPhysicalDriveFirmware flash(image.data(), 196608, 65536);
  EXPECT_TRUE(flash(device));
  ASSERT_EQ(device.sent.size(), 3u);
  EXPECT_EQ(device.sent[2].cdb, "85 0A 06 00 03 00 80 00 00 00 00 00 01 00 92 00");
  EXPECT_EQ(device.sent[0].cdb, "85 0A 06 00 03 00 80 00 00 00 00 00 00 00 92 00");
  struct Case {
    uint32_t length, chunk;
  };
  for (const Case& c : {Case{1000, 512}, Case{1024, 500}, Case{1024, 0}}) {
    FakeScsiDevice none;
    FlashATAPhysicalDriveFirmware bad(image.data(), c.length, c.chunk);
    EXPECT_FALSE(bad(none));
    EXPECT_TRUE(none.sent.empty());
  }
}

}  // namespace
