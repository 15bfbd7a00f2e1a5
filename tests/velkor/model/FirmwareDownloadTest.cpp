// Sending a firmware image to a first-family SAS drive, against a drive that
// records the WRITE BUFFER commands and answers with scripted statuses.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"
#include "velkor/support/SCSICommand.h"

namespace {

struct Answer {
  uint32_t srb = 1;
  uint32_t scsi = 0;
  uint8_t senseKey = 0;
};

struct SentChunk {
  uint8_t mode;
  uint32_t offset, length;
  std::string data;
};

class FakeSasDrive : public HardDrive {
 public:
  FakeSasDrive() { interfaceType_ = CHANNEL_SAS; }
  Ret scsiPassThruCommand(SCSICommand& c) override {
    const unsigned char* cdb = c.getCdb().getData();
    uint32_t offset = (cdb[3] << 16) | (cdb[4] << 8) | cdb[5];
    uint32_t length = (cdb[6] << 16) | (cdb[7] << 8) | cdb[8];
    EXPECT_EQ(cdb[0], 0x3B);
    EXPECT_EQ(cdb[2], 0);  // buffer id
    sent.push_back(
        {cdb[1], offset, length,
         std::string(reinterpret_cast<const char*>(c.getWriteData().getData()), length)});
    Answer a = answers.empty() ? Answer{} : answers.front();
    if (!answers.empty()) answers.pop_front();
    c.setSrbStatus(a.srb);
    c.setScsiStatus(a.scsi);
    Buffer sense(18);
    sense.getData()[2] = a.senseKey;
    c.setSenseData(sense);
    return Ret(Ret::kSuccess);
  }
  std::deque<Answer> answers;
  std::vector<SentChunk> sent;
};

}  // namespace

TEST(FirmwareDownload, ImageGoesOutInChunks) {
  testsupport::TempDir dir;
  std::string path = dir.write("fw.bin", "0123456789").string();
  FakeSasDrive d;
  ASSERT_EQ(d.upgradeSASDriveFirmware(path.c_str(), 4, 5, 255).GetReturnCode(), 0);
  ASSERT_EQ(d.sent.size(), 3u);
  const std::vector<std::pair<uint32_t, std::string>> expected = {
      {0, "0123"}, {4, "4567"}, {8, "89"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(d.sent[i].mode, 5);
    EXPECT_EQ(d.sent[i].offset, expected[i].first);
    EXPECT_EQ(d.sent[i].data, expected[i].second);
    EXPECT_EQ(d.sent[i].length, expected[i].second.size());
  }
}

TEST(FirmwareDownload, RetriesAndFailures) {
  testsupport::TempDir dir;
  std::string path = dir.write("fw.bin", "01234567").string();
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    int code;
    size_t sends;
  };
  const std::vector<Case> cases = {
      {"busy once", {{10, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 0, 3},
      {"not ready twice", {{0, 2, 2}, {0, 2, 2}, {1, 0, 0}, {1, 0, 0}}, 0, 4},
      // Every chunk has its own retries.
      {"busy twice on each chunk",
       {{10, 0, 0}, {10, 0, 0}, {1, 0, 0}, {10, 0, 0}, {10, 0, 0}, {1, 0, 0}},
       0,
       6},
      // A chunk that never went through fails the download.
      {"busy three times", {{10, 0, 0}, {10, 0, 0}, {10, 0, 0}}, Ret::kApiFailure, 3},
      {"medium error", {{0, 2, 3}}, Ret::kApiFailure, 1},
      {"other SRB status", {{4, 0, 0}}, Ret::kApiFailure, 1},
  };
  for (const Case& c : cases) {
    FakeSasDrive d;
    d.answers.assign(c.answers.begin(), c.answers.end());
    Ret r = d.upgradeSASDriveFirmware(path.c_str(), 4, 7, 255);
    EXPECT_EQ(r.GetReturnCode(), c.code) << c.what;
    EXPECT_EQ(d.sent.size(), c.sends) << c.what;
  }
}

TEST(FirmwareDownload, AnotherFileIsReadAgain) {
  testsupport::TempDir dir;
  std::string first = dir.write("a.bin", "AAAA").string();
  std::string second = dir.write("b.bin", "BBBB").string();
  FakeSasDrive d;
  ASSERT_EQ(d.upgradeSASDriveFirmware(first.c_str(), 4, 7, 255).GetReturnCode(), 0);
  ASSERT_EQ(d.upgradeSASDriveFirmware(second.c_str(), 4, 7, 255).GetReturnCode(), 0);
  ASSERT_EQ(d.sent.size(), 2u);
  EXPECT_EQ(d.sent[1].data, "BBBB");
}

TEST(FirmwareDownload, BadFilesAndParameters) {
  testsupport::TempDir dir;
  std::string empty = dir.write("empty.bin", "").string();
  std::string good = dir.write("good.bin", "xyz").string();
  FakeSasDrive d;
  Ret missing = d.upgradeSASDriveFirmware((dir.path() / "none.bin").c_str(), 4, 7, 255);
  EXPECT_EQ(missing.GetReturnCode(), Ret::kApiFailure);
  EXPECT_EQ(missing.GetAPIReturnCode(), 591);
  EXPECT_EQ(d.upgradeSASDriveFirmware(empty.c_str(), 4, 7, 255).GetAPIReturnCode(), 591);
  EXPECT_EQ(d.upgradeSASDriveFirmware(dir.path().c_str(), 4, 7, 255).GetReturnCode(),
            Ret::kParameterCheck);  // a directory is no image
  EXPECT_EQ(d.upgradeSASDriveFirmware(good.c_str(), 0, 7, 255).GetReturnCode(),
            Ret::kParameterCheck);  // a zero chunk would never advance
  EXPECT_TRUE(d.sent.empty());

  FakeSasDrive sata;
  sata.setInterfaceType(CHANNEL_SATA);
  Ret r = sata.upgradeSASDriveFirmware(good.c_str(), 4, 7, 255);
  EXPECT_EQ(r.GetReturnCode(), -1);
  EXPECT_EQ(r.GetSignedReturnValue(), CHANNEL_SATA);

  Buffer b;
  EXPECT_EQ(d.readDriveFirmwareFile(good.c_str(), b).GetReturnCode(), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.getData()), b.getLength()), "xyz");
}
