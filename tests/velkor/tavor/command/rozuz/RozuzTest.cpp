#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/FakeOs.h"
#include "tests/support/Golden.h"
#include "velkor/tavor/command/rozuz/Rozuz.h"

namespace {

std::string golden(const char* name) { return std::string(TEST_SOURCE_DIR) + "/golden/" + name; }

uint32_t le32(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

std::string hex(const std::vector<uint8_t>& b, std::size_t at, std::size_t n) {
  std::string s;
  char cell[4];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(cell, sizeof cell, i ? " %02X" : "%02X", b[at + i]);
    s += cell;
  }
  return s;
}

// A builder for a drive whose identity the test gives.
class DriveRequest : public Rozuz {
 public:
  std::string model = "VK000480GWSRR", serial = "S3SPNY0K123456", firmware = "HPG4", engine = "MA";

 protected:
  std::string getDeviceModel() const override { return model; }
  std::string getDeviceFirmwareVersion() const override { return firmware; }
  std::string getDeviceSerialNumber() const override { return serial; }
  std::string getUpdateEngine() const override { return engine; }
};

// What the controller checks: the header's own fields and every CRC.
void checkCrcs(const std::vector<uint8_t>& b) {
  ASSERT_GE(b.size(), 204u);
  EXPECT_EQ(le32(b, 0), 0x436C4272u);
  EXPECT_EQ(le32(b, 4), 48u);
  EXPECT_EQ(le32(b, 12), 48u);
  EXPECT_EQ(le32(b, 16), 44u);
  EXPECT_EQ(le32(b, 24), 92u);
  EXPECT_EQ(le32(b, 8), crc32(0, b.data() + 12, 36));
  EXPECT_EQ(le32(b, 20), crc32(0, b.data() + 48, 44));
  EXPECT_EQ(le32(b, 32), crc32(0, b.data() + 92, le32(b, 28)));
  const uint32_t imageOffset = le32(b, 36), imageLength = le32(b, 40);
  if (imageOffset != 0) {
    ASSERT_LE(imageOffset + imageLength, b.size());
    EXPECT_EQ(le32(b, 44), crc32(0, b.data() + imageOffset, imageLength));
  } else {
    EXPECT_EQ(le32(b, 44), 0u);
  }
}

struct Built {
  std::vector<uint8_t> bytes;
  std::vector<std::string> cdbs;  // of every instruction, in order
};

Built build(DriveRequest& request, const std::vector<uint8_t>& image, int mode, bool option, uint32_t chunk) {
  EXPECT_TRUE(request.build(Common::shared_ptr<Core::Device>(), image.empty() ? nullptr : image.data(),
                            static_cast<uint32_t>(image.size()), mode, option, chunk));
  Built out{std::vector<uint8_t>(request.get(), request.get() + request.size()), {}};
  const uint32_t count = le32(out.bytes, 196);
  for (uint32_t i = 0; i < count; ++i)
    out.cdbs.push_back(hex(out.bytes, 204 + 40 * i + 24, out.bytes[204 + 40 * i + 23]));
  return out;
}

TEST(Rozuz, ChunkedImage) {
  testsupport::ScopedFakeOs os;
  std::vector<uint8_t> image(40000);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
  DriveRequest request;
  const Built b = build(request, image, 7, false, 32768);
  checkCrcs(b.bytes);
  EXPECT_EQ(b.cdbs, (std::vector<std::string>{"03 00 00 00 00 00", "3B 07 00 00 00 00 00 80 00 00",
                                              "3B 07 00 00 80 00 00 1C 40 00"}));
  EXPECT_EQ(le32(b.bytes, 28), 232u);
  EXPECT_EQ(le32(b.bytes, 36), 324u);
  EXPECT_EQ(le32(b.bytes, 40), 40000u);
  EXPECT_EQ(b.bytes.size(), 40324u);
  EXPECT_EQ(std::vector<uint8_t>(b.bytes.begin() + 324, b.bytes.end()), image);
  // second write: data offset 32768, length 7232, flags 04h, param1 60
  const std::size_t second = 204 + 80;
  EXPECT_EQ(b.bytes[second], 'S');
  EXPECT_EQ(b.bytes[second + 1], 60);
  EXPECT_EQ(le32(b.bytes, second + 4), 4u);
  EXPECT_EQ(le32(b.bytes, second + 8), 32768u);
  EXPECT_EQ(le32(b.bytes, second + 12), 7232u);
  // the request sense: control bit 0
  EXPECT_EQ(b.bytes[204 + 2], 1);
}

TEST(Rozuz, ModesAndActivation) {
  testsupport::ScopedFakeOs os;
  std::vector<uint8_t> image(40000, 0xA5);
  struct Case {
    int mode;
    bool option;
    std::vector<std::string> tail;  // the instructions after REQUEST SENSE
    uint32_t lastFlags;
    uint32_t options;
  };
  const Case cases[] = {
      {5, false, {"3B 05 00 00 00 00 00 9C 40 00"}, 0x04, 0x04},
      {14, true, {"3B 0E 00 00 00 00 00 80 00 00", "3B 0E 00 00 80 00 00 1C 40 00", "3B 0F 00 00 00 00 00 00 00 00"}, 0x64, 0x14},
      {14, false, {"3B 0E 00 00 00 00 00 80 00 00", "3B 0E 00 00 80 00 00 1C 40 00", "3B 0F 00 00 00 00 00 00 00 00"}, 0x04, 0x04},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    DriveRequest request;
    const Built b = build(request, image, c.mode, c.option, 32768);
    checkCrcs(b.bytes);
    EXPECT_EQ(std::vector<std::string>(b.cdbs.begin() + 1, b.cdbs.end()), c.tail);
    EXPECT_EQ(le32(b.bytes, 204 + 40 * (b.cdbs.size() - 1) + 4), c.lastFlags);
    EXPECT_EQ(le32(b.bytes, 96), c.options);
  }
}

TEST(Rozuz, TextFields) {
  testsupport::ScopedFakeOs os;
  struct Case {
    std::string model, serial, firmware;
    const char* head;
    const char* tail;  // hex of the 16-byte field
    const char* serialField;
    const char* firmwareField;
  };
  const Case cases[] = {
      {"ABCDEFGH", "S1", "A1", "ABCDEFGH", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
       "S1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", "A1  "},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "0123456789ABCDEFGHIJKLM", "HPD40", "ABCDEFGH",
       "49 4A 4B 4C 4D 4E 4F 50 51 52 53 54 55 56 57 58", "0123456789ABCDEFGHIJ", "HPD4"},
  };
  for (const auto& c : cases) {
    DriveRequest request;
    request.model = c.model;
    request.serial = c.serial;
    request.firmware = c.firmware;
    const Built b = build(request, {}, 7, false, 32768);
    checkCrcs(b.bytes);
    EXPECT_EQ(std::string(b.bytes.begin() + 144, b.bytes.begin() + 152), c.head);
    EXPECT_EQ(hex(b.bytes, 152, 16), c.tail);
    EXPECT_EQ(std::string(b.bytes.begin() + 172, b.bytes.begin() + 192), std::string(c.serialField, 20));
    EXPECT_EQ(std::string(b.bytes.begin() + 168, b.bytes.begin() + 172), c.firmwareField);
    EXPECT_EQ(std::string(b.bytes.begin() + 132, b.bytes.begin() + 136), c.firmwareField);
    // the status block's copy, cut to its 16 bytes
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.bytes.data() + 76)), c.firmware.substr(0, 16));
    EXPECT_EQ(std::string(b.bytes.begin() + 100, b.bytes.begin() + 109), "TAVORAPI ");
    EXPECT_EQ(b.bytes[131], ' ');
    // no image: one instruction and no image fields
    EXPECT_EQ(le32(b.bytes, 36), 0u);
    EXPECT_EQ(le32(b.bytes, 40), 0u);
    EXPECT_EQ(b.bytes.size(), 244u);
  }
}

TEST(Rozuz, StatusDateAndTime) {
  testsupport::ScopedFakeOs os;
  struct tm when = {};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 18;
  when.tm_hour = 1;
  when.tm_min = 2;
  when.tm_sec = 3;
  os.os().nowSeconds = timegm(&when);
  DriveRequest request;
  const Built b = build(request, {}, 7, false, 1);
  EXPECT_EQ(le32(b.bytes, 60), 2026u << 16 | 12u << 8 | 18u);
  EXPECT_EQ(le32(b.bytes, 64), 1u << 16 | 2u << 8 | 3u);
  EXPECT_EQ(le32(b.bytes, 56), 1u);
}

TEST(Rozuz, ImagesThatCannotBeCarried) {
  testsupport::ScopedFakeOs os;
  DriveRequest request;
  std::vector<uint8_t> image(16, 1);
  EXPECT_FALSE(request.build(Common::shared_ptr<Core::Device>(), image.data(), 16, 7, false, 0));
  EXPECT_EQ(request.size(), 0u);
  std::vector<uint8_t> huge(0x1000000, 0);
  EXPECT_FALSE(request.build(Common::shared_ptr<Core::Device>(), huge.data(), 0x1000000, 5, false, 0));
}

TEST(Rozuz, ControllerInstructions) {
  Rozuz::CtrlSleepInstruction sleep(10000);
  const uint8_t* r = sleep.getInstruction();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r[0], 'C');
  EXPECT_EQ(r[23], 3);
  EXPECT_EQ(r[24], 1);
  EXPECT_EQ(r[25], 0x10);
  EXPECT_EQ(r[26], 0x27);
  Rozuz::CtrlBusDeviceResetInstruction reset;
  EXPECT_EQ(reset.getInstruction()[23], 1);
  EXPECT_EQ(reset.getInstruction()[24], 2);
  Rozuz::TestUnitReadyInstruction tur;
  const uint8_t* t = tur.getInstruction();
  EXPECT_EQ(t[2], 1);
  EXPECT_EQ(t[16] | t[17] << 8, 120);
  EXPECT_EQ(t[18] | t[19] << 8, 500);
}

TEST(Rozuz, DumpTexts) {
  std::vector<uint8_t> b17;
  for (int i = 0x41; i < 0x51; ++i) b17.push_back(static_cast<uint8_t>(i));
  b17.push_back(1);
  EXPECT_GOLDEN(Rozuz::dumpBuffer(b17.data(), 17), golden("dump_buffer_17.txt"));
  std::vector<uint8_t> b16;
  for (int i = 0x30; i < 0x40; ++i) b16.push_back(static_cast<uint8_t>(i));
  EXPECT_GOLDEN(Rozuz::dumpBuffer(b16.data(), 16), golden("dump_buffer_16.txt"));
  EXPECT_EQ(Rozuz::dumpBuffer(nullptr, 4), "");
  std::ifstream in(golden("status_156.bin"), std::ios::binary);
  const std::vector<uint8_t> status((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status.size(), 156u);
  EXPECT_GOLDEN(Rozuz::dump(status.data(), 156), golden("dump_status_156.txt"));
}

// A request's own dump lists its instructions; a cut buffer says so.
TEST(Rozuz, DumpOfABuiltRequest) {
  testsupport::ScopedFakeOs os;
  DriveRequest request;
  std::vector<uint8_t> image(100, 1);
  build(request, image, 7, false, 64);
  const std::string text = request.dump();
  EXPECT_NE(text.find("Rozuz Header Request Offset: 92\n"), std::string::npos);
  EXPECT_NE(text.find("SCSI Instruction (3/3):\n"), std::string::npos);
  const std::string cut = Rozuz::dump(request.get(), 204 + 40 + 20);
  EXPECT_NE(cut.find("<TRUNCATED>"), std::string::npos);
}

}  // namespace
