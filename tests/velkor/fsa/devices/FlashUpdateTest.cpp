// The flash update's requests against a scripted driver: the request
// sequence and chunk layout, the begin operation per image type, what a
// read-back difference gives in each mode, the layout marker, and a failed
// request ending the update.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/FlashImageFile.h"
#include "velkor/fsa/devices/FlashUpdate.h"

namespace flash_update_test {

using namespace fsatest;

constexpr size_t kPayload = 52;  // FIB offset of the device command's payload

struct Sent {
  uint32_t offset, length, operation;
};

// One image of `type` and `length` bytes at the start of the data, in a
// buffer of `total` bytes; the header's PCI ids are the driver's.
struct Image {
  std::vector<uint8_t> buffer;
  Image(uint32_t type, uint32_t length, size_t total = 0) {
    const uint32_t start = 76 + 20;
    buffer.assign(std::max<size_t>(total, start + length), 0);
    for (uint32_t i = 0; i < length; ++i) buffer[start + i] = static_cast<uint8_t>(i * 13 + 1);
    KfiImageState& s = FsaLastKfiImage();
    s = KfiImageState{};
    s.loaded = true;
    const uint32_t words[] = {0x1F0A, 0x0285, 0x1F0A, 0x0800};
    for (int i = 0; i < 4; ++i) std::memcpy(s.fileHeader.data() + 40 + 4 * i, &words[i], 4);
    s.imageCount = 1;
    s.imageHeader[0] = {type, start, length, 0, 0};
    s.build_number = 20885;
    s.totalLength = static_cast<uint32_t>(buffer.size());
  }
};

struct Driver {
  ScopedFibDriver driver;
  OpenAdapter adapter{FSA_ACC_READ_WRITE};
  std::vector<Sent> sent;
  const std::vector<uint8_t>* flash = nullptr;  // what read-backs answer from (image offset 96)
  int corruptAt = -1;                           // a read-back byte answered wrong
  int failRequest = -1;                         // the request answered with status 22
  Driver() {
    driver.os().script = [this](unsigned long, uint8_t* b, size_t) {
      if (le16(std::vector<uint8_t>(b, b + 8), 4) != 500) return 0;
      uint32_t w[3];
      std::memcpy(w, b + kPayload, 12);
      sent.push_back({w[0], w[1], w[2]});
      put32(b, 32, static_cast<int>(sent.size()) - 1 == failRequest ? 22 : 0);
      if (w[2] == kFlashOpPciIds) {
        put32(b, kPayload, 0x1F0A | 0x0285u << 16);
        put32(b, kPayload + 4, 0x1F0A | 0x0800u << 16);
      }
      if ((w[2] == kFlashOpReadBack || w[2] == kFlashOpReadBackB) && flash != nullptr) {
        for (uint32_t i = 0; i < w[1]; ++i) {
          const uint32_t at = w[0] + i;
          b[kPayload + 12 + i] = static_cast<uint8_t>((*flash)[96 + at] ^ (static_cast<int>(at) == corruptAt ? 1 : 0));
        }
      }
      return 0;
    };
  }
};

TEST(FlashUpdate, ChunksOfAtMost224ThenTheEndThenTheReadBack) {
  Driver d;
  Image image(1, 500);
  d.flash = &image.buffer;
  ASSERT_EQ(FsaUpdateFlashImages(image.buffer.data(), 1, d.adapter.handle(), 0), 1);
  const std::vector<Sent> expected = {{0, 0, 0x11},         {0, 500, 0x1205A},   {0, 224, 0x12033},
                                      {224, 224, 0x12033},  {448, 52, 0x12033},  {0, 0, 0x12066},
                                      {0, 224, 0x12078},    {224, 224, 0x12078}, {448, 52, 0x12078}};
  ASSERT_EQ(d.sent.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(d.sent[i].offset, expected[i].offset) << i;
    EXPECT_EQ(d.sent[i].length, expected[i].length) << i;
    EXPECT_EQ(d.sent[i].operation, expected[i].operation) << i;
  }
}

TEST(FlashUpdate, BeginOperationByImageTypeAndOneShot) {
  struct Case {
    uint32_t type;
    int oneShot;
    uint32_t options;
    uint32_t begin;  // 0: the image is skipped
    uint32_t readBack;
  } cases[] = {
      {1, 1, 0, 0x1205A, 0x12078},     {6, 0, 0, 0x1206D, 0x120C8},     {8, 1, 0, 0x12, 0x12078},
      {8, 0, 0, 0x1205A, 0x12078},     {3, 0, 0, 0, 0},                 {3, 1, 0x10000, 0x12, 0x12078},
      {27, 0, 0x10000, 0x1205A, 0x12078},
  };
  for (const Case& c : cases) {
    Driver d;
    d.adapter.context().adapterInfoOptions = c.options;
    Image image(c.type, 10);
    d.flash = &image.buffer;
    ASSERT_EQ(FsaUpdateFlashImages(image.buffer.data(), 1, d.adapter.handle(), c.oneShot), 1) << c.type;
    if (c.begin == 0) {
      EXPECT_EQ(d.sent.size(), 1u) << "type " << c.type << " is skipped";
      continue;
    }
    ASSERT_GE(d.sent.size(), 5u);
    EXPECT_EQ(d.sent[1].operation, c.begin) << c.type;
    EXPECT_EQ(d.sent[4].operation, c.readBack) << c.type;
  }
}

TEST(FlashUpdate, AReadBackDifferenceByMode) {
  struct Case {
    int mode;
    FSA_STATUS status;
    size_t requests;
  } cases[] = {
      {1, kFsaFlashVerifyDiffers, 1 + 1 + 3 + 1 + 2},  // stops at the differing chunk
      {0, kFsaFlashCompareDiffers, 1 + 2},
      {3, 1, 1 + 1 + 3 + 1 + 2},  // written, the difference ignored
      {2, 1, 1 + 2},              // compared only, the difference ignored
  };
  for (const Case& c : cases) {
    Driver d;
    Image image(1, 500);
    d.flash = &image.buffer;
    d.corruptAt = 300;
    EXPECT_EQ(FsaUpdateFlashImages(image.buffer.data(), c.mode, d.adapter.handle(), 0), c.status) << c.mode;
    EXPECT_EQ(d.sent.size(), c.requests) << c.mode;
  }
}

TEST(FlashUpdate, AFailedRequestEndsTheUpdate) {
  Driver d;
  Image image(1, 500);
  d.flash = &image.buffer;
  d.failRequest = 3;  // the second chunk
  EXPECT_EQ(FsaUpdateFlashImages(image.buffer.data(), 1, d.adapter.handle(), 0), 7);
  EXPECT_EQ(d.sent.size(), 4u);

  Driver noIds;
  noIds.failRequest = 0;
  EXPECT_EQ(FsaUpdateFlashImages(image.buffer.data(), 1, noIds.adapter.handle(), 0), kFsaFlashNoPciIds);
  FSA_PCI_IDS ids;
  noIds.failRequest = 1;
  EXPECT_EQ(FsaGetPCIIds(noIds.adapter.handle(), &ids), kFsaFlashNoPciIds);
}

TEST(FlashUpdate, TheLayoutMarkerNeedsTheCurrentLayout) {
  const size_t marker = 76 + 20 + 0x240000;
  struct Case {
    bool markerPresent;
    uint32_t layout;
    uint32_t options;
    FSA_STATUS status;
  } cases[] = {
      {true, 0x00014655, 0x8000000, 1},
      {true, 0x00004655, 0x8000000, kFsaFlashTooOld},
      {true, 0x00004655, 0, 1},  // not checked without the option bit
      {false, 0, 0x8000000, 1},
  };
  for (const Case& c : cases) {
    Driver d;
    d.adapter.context().adapterInfoOptions = c.options;
    Image image(1, 16, marker + 100);
    if (c.markerPresent) {
      const uint32_t words[] = {0xFF00FF00u, 0xEEE1E111u, 0xDDDD2222u, 0xC5C5C5C5u};
      std::memcpy(image.buffer.data() + marker, words, sizeof words);
      std::memcpy(image.buffer.data() + marker + 80, &c.layout, 4);
    }
    d.flash = &image.buffer;
    EXPECT_EQ(FsaUpdateFlashImages(image.buffer.data(), 1, d.adapter.handle(), 0), c.status);
  }
}

}  // namespace flash_update_test
