// Enclosure firmware downloads against an enclosure that serves a scripted
// sequence of download microcode statuses and records the packets it gets.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/support/StorDebug.h"
#include "velkor/support/TfiReader.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Packet {
  uint8_t subenclosure, mode, bufferId;
  uint32_t offset, total;
  Bytes data;
};

class FakeSesEnclosure : public SES2EnclosureDevice {
 public:
  FakeSesEnclosure(const char* vendor, const char* model, const char* firmware)
      : SES2EnclosureDevice(nullptr, nullptr, 5, vendor, model, "SER", firmware,
                            PHYSICAL_DEVICE_READY, "FRU") {}

  Ret sendDownloadMicrocodeControlPage(uint8_t subenclosure, uint8_t mode, uint8_t bufferId,
                                       uint32_t offset, uint32_t total, Buffer& data) override {
    packets.push_back({subenclosure, mode, bufferId, offset, total,
                       Bytes(data.getData(), data.getData() + data.getLength())});
    return Ret(sendResult);
  }
  // Serves the next scripted status; the last one stays.
  Ret getDownloadMicrocodeStatusPage(Buffer& page) override {
    ++statusReads;
    if (failStatusReadAt == statusReads) return Ret(Ret::kApiFailure);
    uint8_t status = statuses.empty() ? 0 : statuses.front();
    if (statuses.size() > 1) statuses.pop_front();
    Bytes bytes(24, 0);
    bytes[0] = 0x0E;
    bytes[8 + 2] = status;
    page = Buffer(bytes.size(), bytes.data());
    return Ret(Ret::kSuccess);
  }
  Ret quiesceForDownload(bool before) override {
    quiesces.push_back(before);
    return Ret(Ret::kSuccess);
  }

  std::deque<uint8_t> statuses;
  std::vector<Packet> packets;
  std::vector<bool> quiesces;
  int statusReads = 0;
  int failStatusReadAt = 0;
  int32_t sendResult = Ret::kSuccess;
};

std::string pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('A' + i % 23);
  return s;
}

void putLe32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

struct Image {
  uint32_t type;
  size_t length;
  uint32_t rule;
};

// A target flash image file of the given images, its checksum balanced so
// that the 16-bit byte sum of the whole file equals the checksum field.
std::string imageFile(const std::vector<Image>& images, const char* vendor = "ACME",
                      const char* device = "QUIL", const char* version = "0012",
                      const char* minimum = "9") {
  std::string file(TfiReader::kHeaderSize, '\0');
  std::memcpy(&file[0], "Corvane Target Flash Image", 27);
  std::memcpy(&file[100], vendor, std::strlen(vendor));
  std::memcpy(&file[108], device, std::strlen(device));
  std::memcpy(&file[124], version, std::strlen(version));
  std::memcpy(&file[132], minimum, std::strlen(minimum));
  putLe32(file, 272, static_cast<uint32_t>(images.size()));
  uint32_t offset = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    const size_t e = 404 + i * TfiReader::kEntrySize;
    putLe32(file, e + 0, 1);
    putLe32(file, e + 4, images[i].type);
    putLe32(file, e + 8, offset);
    putLe32(file, e + 12, static_cast<uint32_t>(images[i].length));
    putLe32(file, e + 52, images[i].rule);
    file += std::string(images[i].length, static_cast<char>(0x30 + i));
    offset += static_cast<uint32_t>(images[i].length);
  }
  putLe32(file, 84, static_cast<uint32_t>(file.size()));
  for (uint32_t antidote = 0;; ++antidote) {
    putLe32(file, 80, antidote);
    putLe32(file, 76, 0);
    uint32_t sum = 0;
    for (char c : file) sum += static_cast<unsigned char>(c);
    for (uint32_t c = 0; c < 65536; ++c) {
      if (((sum + (c & 0xFF) + (c >> 8)) & 0xFFFF) == c) {
        putLe32(file, 76, c);
        return file;
      }
    }
  }
}

std::vector<std::pair<uint32_t, size_t>> offsetsAndSizes(const std::vector<Packet>& packets) {
  std::vector<std::pair<uint32_t, size_t>> out;
  for (const Packet& p : packets) out.emplace_back(p.offset, p.data.size());
  return out;
}

}  // namespace

TEST(SesDownload, SingleImageGoesIn512BytePacketsWithTheTotalLength) {
  testsupport::TempDir dir;
  const std::string content = pattern(1300);
  const auto path = dir.write("enc.bin", content);
  FakeSesEnclosure e("VEND", "TOBRIN", "0100");
  // Ignored first read, the check before starting, one after each packet,
  // then updating twice before completion.
  e.statuses = {0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0x10};
  testing::internal::CaptureStderr();
  Ret r = e.upgradeFirmware(path.c_str(), false);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.GetReturnCode(), 0);
  ASSERT_EQ(e.packets.size(), 3u);
  EXPECT_EQ(offsetsAndSizes(e.packets),
            (std::vector<std::pair<uint32_t, size_t>>{{0, 512}, {512, 512}, {1024, 276}}));
  std::string sent;
  for (const Packet& p : e.packets) {
    EXPECT_EQ(p.subenclosure, 0);
    EXPECT_EQ(p.mode, 7);
    EXPECT_EQ(p.bufferId, 2);
    EXPECT_EQ(p.total, 1300u);
    sent.append(p.data.begin(), p.data.end());
  }
  EXPECT_EQ(sent, content);
  EXPECT_EQ(e.quiesces, (std::vector<bool>{true, false}));
  EXPECT_EQ(e.statusReads, 8);
  // The messages, but never the firmware bytes themselves.
  EXPECT_NE(err.find("Bytes read from file = 1300\n"), std::string::npos);
  EXPECT_NE(err.find("Runt packet data (276 bytes):\n"), std::string::npos);
  EXPECT_NE(err.find("Sending download microcode control page, runt size = 276\n"),
            std::string::npos);
  EXPECT_NE(err.find("Download finished\n"), std::string::npos);
  EXPECT_EQ(err.find(content.substr(0, 16)), std::string::npos);
}

TEST(SesDownload, SingleImageFailures) {
  testsupport::TempDir dir;
  const auto small = dir.write("small.bin", pattern(600));
  const auto exact = dir.write("exact.bin", pattern(1048576));
  const auto empty = dir.write("empty.bin", "");
  struct Case {
    const char* name;
    std::string path;
    std::deque<uint8_t> statuses;
    int failStatusReadAt;
    int32_t sendResult;
    int32_t code;
    uint32_t unsignedValue;
    size_t packets;
  } cases[] = {
      {"missing file", (dir.path() / "none.bin").string(), {0}, 0, 0, -2, 0, 0},
      {"a directory", dir.path().string(), {0}, 0, 0, -2, 0, 0},
      {"1 MiB is too much", exact, {0}, 0, 0, -2, 0, 0},
      {"nothing to send", empty, {0}, 0, 0, -2, 0, 0},
      {"download already running", small, {0x00, 0x02}, 0, 0, -6, 0, 0},
      {"status read fails before", small, {0}, 2, 0, -5, 0, 0},
      {"enclosure reports an error", small, {0, 0, 0x81}, 0, 0, -10, 0x81, 1},
      {"status read fails after a packet", small, {0}, 4, 0, -5, 0, 2},
      {"send fails", small, {0}, 0, -4, -4, 0, 1},
      {"ends in an error", small, {0, 0, 0, 0, 0x02, 0x83}, 0, 0, -10, 0x83, 2},
  };
  for (const Case& c : cases) {
    FakeSesEnclosure e("VEND", "TOBRIN", "0100");
    e.statuses = c.statuses;
    e.failStatusReadAt = c.failStatusReadAt;
    e.sendResult = c.sendResult;
    testing::internal::CaptureStderr();
    Ret r = e.flashTobrin(c.path.c_str(), false);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.GetReturnCode(), c.code) << c.name;
    EXPECT_EQ(r.unsignedReturnValue, c.unsignedValue) << c.name;
    EXPECT_EQ(e.packets.size(), c.packets) << c.name;
  }
}

TEST(SesDownload, AnEnclosureStuckUpdatingTimesOut) {
  testsupport::TempDir dir;
  testsupport::ScopedFakeOs scoped({.root = dir.path().string()});
  // A path outside the directories the test seam redirects.
  const std::filesystem::path image = dir.path() / "stuck.bin";
  const std::string mapped = scoped.os().map(image.c_str());
  std::filesystem::create_directories(std::filesystem::path(mapped).parent_path());
  dir.write(std::filesystem::relative(mapped, dir.path()).string(), pattern(100));
  FakeSesEnclosure e("VEND", "TOBRIN", "0100");
  e.statuses = {0, 0, 0, 0x02};
  testing::internal::CaptureStderr();
  Ret r = e.flashTobrin(image.c_str(), false);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.GetReturnCode(), -7);
  EXPECT_EQ(r.unsignedReturnValue, 0x02u);
  EXPECT_EQ(e.packets.size(), 1u);
  // One read a second for five minutes, then it gives up.
  EXPECT_EQ(scoped.os().sleptMicros, 300L * 1000000);
  EXPECT_EQ(e.quiesces, (std::vector<bool>{true}));
}

TEST(SesDownload, ImageSetGoesImageByImageIn256BytePackets) {
  testsupport::TempDir dir;
  const auto path =
      dir.write("set.tfi", imageFile({{0x1010, 300, 0}, {0x1011, 256, 0}, {0x1012, 10, 0}}));
  FakeSesEnclosure e("ACME", "QUILLA JBOD", "10");
  e.statuses = {0};
  testing::internal::CaptureStderr();
  Ret r = e.upgradeFirmware(path.c_str(), false);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(r.GetReturnCode(), 0) << err;
  // Types 1012h, 1011h, 1010h in that order, with buffer ids 3, 2, 1.
  std::vector<std::tuple<int, uint32_t, size_t, uint32_t>> seen;
  for (const Packet& p : e.packets) {
    EXPECT_EQ(p.mode, 7);
    seen.emplace_back(p.bufferId, p.offset, p.data.size(), p.total);
  }
  EXPECT_EQ(seen, (std::vector<std::tuple<int, uint32_t, size_t, uint32_t>>{
                      {3, 0, 10, 10}, {2, 0, 256, 256}, {1, 0, 256, 300}, {1, 256, 44, 300}}));
  EXPECT_EQ(e.packets[0].data, Bytes(10, 0x32));
  EXPECT_EQ(e.packets[3].data, Bytes(44, 0x30));
  EXPECT_EQ(e.quiesces, (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_NE(err.find("Download of all images successful\n"), std::string::npos);
}

TEST(SesDownload, ImageSetRulesSkipImagesOlderThanTheFirmware) {
  testsupport::TempDir dir;
  // Rule bit 0 with device version 0012 against firmware 13: skipped; no rule: passed over.
  const auto path = dir.write(
      "set.tfi",
      imageFile({{0x1010, 20, 1}, {0x1011, 20, 0x7FFFFFFF}, {0x1012, 20, 0}}, "ACME", "Quil"));
  FakeSesEnclosure e("ACME", "Quilla JBOD", "13");
  testing::internal::CaptureStderr();
  Ret r = e.flashQuillaJBOD(path.c_str(), false);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.GetReturnCode(), 0);
  ASSERT_EQ(e.packets.size(), 1u);
  EXPECT_EQ(e.packets[0].bufferId, 3);
  EXPECT_NE(err.find("Image rules and device versions for image 0 is not compatiable with current "
                     "Firmware level \n"),
            std::string::npos);
  EXPECT_NE(err.find("Downloaded 1 of 3 images\n"), std::string::npos);
}

TEST(SesDownload, ImageSetRefusals) {
  testsupport::TempDir dir;
  const std::vector<Image> three = {{0x1010, 20, 0}, {0x1011, 20, 0}, {0x1012, 20, 0}};
  std::string corrupt = imageFile(three);
  corrupt[TfiReader::kHeaderSize + 3] ^= 0x01;
  std::string unsigned_ = imageFile(three);
  unsigned_[0] = 'X';
  struct Case {
    const char* name;
    std::string file;
    const char* vendor;
    const char* model;
    const char* firmware;
    std::deque<uint8_t> statuses;
    int32_t code;
    int32_t api;
    uint32_t unsignedValue;
    size_t packets;
  } cases[] = {
      {"bad checksum", corrupt, "ACME", "QUILLA JBOD", "10", {0}, -2, 28, 0, 0},
      {"bad signature", unsigned_, "ACME", "QUILLA JBOD", "10", {0}, -2, 0, 0, 0},
      // Versions compare as numbers: firmware 8 is below the minimum 9.
      {"firmware too old", imageFile(three), "ACME", "QUILLA JBOD", "8", {0}, -2, 0, 0, 0},
      {"another vendor", imageFile(three), "EMCA", "QUILLA JBOD", "10", {0}, -2, 0, 0, 0},
      {"another device", imageFile(three), "ACME", "QUAD JBOD", "10", {0}, -2, 0, 0, 0},
      {"not this enclosure",
       imageFile(three, "ACME", "QUIL"),
       "ACME",
       "QUILLA-JBOD",
       "10",
       {0},
       -1,
       0,
       0,
       0},
      {"two images",
       imageFile({{0x1010, 20, 0}, {0x1011, 20, 0}}),
       "ACME",
       "QUILLA JBOD",
       "10",
       {0},
       -10,
       0,
       0,
       0},
      {"a type missing",
       imageFile({{0x1010, 20, 0}, {0x1011, 20, 0}, {0x1021, 20, 0}}),
       "ACME",
       "QUILLA JBOD",
       "10",
       {0},
       -10,
       0,
       0,
       0},
      {"download running", imageFile(three), "ACME", "QUILLA JBOD", "10", {0, 0x02}, -6, 0, 0, 0},
      {"enclosure error",
       imageFile(three),
       "ACME",
       "QUILLA JBOD",
       "10",
       {0, 0, 0x84},
       -10,
       0,
       0x84,
       1},
      {"ends in an error",
       imageFile(three),
       "ACME",
       "QUILLA JBOD",
       "10",
       {0, 0, 0, 0x80},
       -10,
       0,
       0x80,
       1},
  };
  for (const Case& c : cases) {
    const auto path = dir.write("refused.tfi", c.file);
    FakeSesEnclosure e(c.vendor, c.model, c.firmware);
    e.statuses = c.statuses;
    testing::internal::CaptureStderr();
    Ret r = e.flashQuillaJBOD(path.c_str(), false);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.GetReturnCode(), c.code) << c.name;
    if (c.api != 0) {
      EXPECT_EQ(r.apiReturnCode, c.api) << c.name;
    }
    EXPECT_EQ(r.unsignedReturnValue, c.unsignedValue) << c.name;
    EXPECT_EQ(e.packets.size(), c.packets) << c.name;
  }
}

TEST(SesDownload, OtherEnclosuresAndTheModelsOwnAnswers) {
  FakeSesEnclosure e("VEND", "OTHER BOX", "1");
  testing::internal::CaptureStderr();
  EXPECT_EQ(e.upgradeFirmware("/nonexistent", false).GetReturnCode(), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "SES2EnclosureDevice::upgradeFirmware, not supported 'OTHER BOX'\n");
  EXPECT_TRUE(e.packets.empty());
  // The image-set enclosure answers to both of its spellings; others not.
  testsupport::TempDir dir;
  const auto path = dir.write(
      "set.tfi", imageFile({{0x1010, 8, 0}, {0x1011, 8, 0}, {0x1012, 8, 0}}, "ACME", "Quil"));
  FakeSesEnclosure mixed("ACME", "Quilla JBOD", "10");
  testing::internal::CaptureStderr();
  EXPECT_EQ(mixed.upgradeFirmware(path.c_str(), true).GetReturnCode(), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(mixed.packets.size(), 3u);
  EXPECT_FALSE(SES2EnclosureDevice::isImageSetProduct("quilla jbod"));
  EXPECT_FALSE(SES2EnclosureDevice::isImageSetProduct(nullptr));

  SES2EnclosureDevice plain;
  Buffer b;
  EXPECT_EQ(plain.readSESFirmwareFile("x", b).GetReturnCode(), -1);
  EXPECT_EQ(plain.upgradeSASExpanderFirmware("x", 4, 7, 2).GetReturnCode(), -1);
  EXPECT_EQ(plain.upgradeSASExpanderCPLDImage("x", 4).GetReturnCode(), -1);
  EXPECT_EQ(plain.quiesceForDownload(true).GetReturnCode(), 0);
  // The real transport is the back end's: without it the procedure stops at
  // its first status read.
  EXPECT_EQ(plain.getDownloadMicrocodeStatusPage(b).GetReturnCode(), -1);
}

TEST(SesDownload, PacketBytesGoToTheTraceFileAsHex) {
  testsupport::TempDir dir;
  testsupport::ScopedFakeOs scoped({.root = dir.path().string()});
  dir.write("var/log/velktrace.txt", "");
  disableDebugLog = 0;
  doStorDebugInitialization(KESTLIB_TYPE_VELK);
  const std::filesystem::path image = dir.path() / "small.bin";
  const std::string mapped = scoped.os().map(image.c_str());
  dir.write(std::filesystem::relative(mapped, dir.path()).string(), pattern(20));
  FakeSesEnclosure e("VEND", "TOBRIN", "0100");
  testing::internal::CaptureStderr();
  Ret r = e.flashTobrin(image.c_str(), false);
  const std::string err = testing::internal::GetCapturedStderr();
  doStorDebugCleanup(KESTLIB_TYPE_VELK);
  EXPECT_EQ(r.GetReturnCode(), 0);
  const std::string trace = dir.read("var/log/velktrace.txt");
  EXPECT_NE(trace.find("00000000: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 "),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("00000010: 51 52 53 54 "), std::string::npos) << trace;
  EXPECT_EQ(err.find("ABCDEFGHIJ"), std::string::npos);
  EXPECT_NE(err.find("Runt packet data (20 bytes):\n"), std::string::npos);
}
