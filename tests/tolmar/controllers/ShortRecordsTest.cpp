// Records and packets shorter than their layout: fields outside the bytes
// held read as absent, writes that do not fit write nothing, and a packet
// too short for its frame is refused before anything is read from it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/KfxDataProvider.h"

namespace {

using namespace tolmar;
namespace b = tolmar::bytes;

TEST(RecordFields, OutsideTheRecordAreAbsent) {
  const std::vector<uint8_t> rec = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 'a', 'b', 0};
  struct Case {
    const char* name;
    uint64_t got;
    uint64_t expected;
  };
  const Case cases[] = {
      {"u16 inside", b::get16(rec, 0), 0x2211},
      {"u32 inside", b::get32(rec, 4), 0x88776655},
      {"u64 inside", b::get64(rec, 0), 0x8877665544332211ull},
      {"u8 at the last byte", b::get8(rec, 10), 0},
      {"u8 past the end", b::get8(rec, 11), 0},
      {"u16 straddling the end", b::get16(rec, 10), 0},
      {"u32 straddling the end", b::get32(rec, 8), 0},
      {"u64 straddling the end", b::get64(rec, 4), 0},
      {"offset near SIZE_MAX", b::get32(rec, SIZE_MAX - 1), 0},
      {"entry cut by the end", b::get16(b::entry(rec, 9, 4), 0), 'b'},
      {"field of a cut entry past the end", b::get16(b::entry(rec, 9, 4), 2), 0},
      {"table from past the end", b::get8(b::from(rec, 40), 0), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
  EXPECT_EQ(b::text(rec, 8, 3), "ab");
  EXPECT_EQ(b::text(rec, 9, 8), "b");  // a text field cut by the end keeps what it holds
  EXPECT_EQ(b::text(rec, 11, 4), "");  // past the end: absent
  EXPECT_EQ(b::copy(rec, 9, 4), (std::vector<uint8_t>{'b', 0, 0, 0}));
}

TEST(RecordFields, WritesThatDoNotFitWriteNothing) {
  std::vector<uint8_t> rec(6, 0xEE);
  EXPECT_TRUE(b::put16(rec, 4, 0x1234));
  EXPECT_FALSE(b::put32(rec, 4, 0xAABBCCDD));
  EXPECT_FALSE(b::put64(rec, 0, 1));
  EXPECT_FALSE(b::put8(rec, 6, 1));
  EXPECT_EQ(rec, (std::vector<uint8_t>{0xEE, 0xEE, 0xEE, 0xEE, 0x34, 0x12}));
}

TEST(ShortRecords, ControllerIdentityFromACutInformationRecord) {
  struct Case {
    size_t length;
    uint16_t vendor, device, subVendor, subDevice;
  };
  const std::vector<uint8_t> info = {0x00, 0x10, 0x79, 0x00, 0x28, 0x10, 0x40, 0x9A};
  const Case cases[] = {
      {8, 0x1000, 0x0079, 0x1028, 0x9A40},
      {6, 0x1000, 0x0079, 0x1028, 0},  // the sub-device id did not come
      {3, 0x1000, 0, 0, 0},
      {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CddpData> d(CddpData::fromInfoRecord(common::ByteView(info.data(), c.length)));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getVendorId(), c.vendor) << c.length;
    EXPECT_EQ(d->getDeviceId(), c.device) << c.length;
    EXPECT_EQ(d->getSubVendorId(), c.subVendor) << c.length;
    EXPECT_EQ(d->getSubDeviceId(), c.subDevice) << c.length;
  }
}

TEST(ShortRecords, DriverPacketFromAPacketTooShortForItsFrameIsRefused) {
  // A direct command (5) with no data: converted when the packet holds its frame.
  std::vector<uint8_t> whole(kPacketDataOffset, 0);
  whole[kPacketFrameOffset] = 5;
  b::put16(whole, 2, 7);
  std::vector<uint8_t> driver(kDriverPacketSize, 0);
  ASSERT_TRUE(convertToDriverPacket(whole, driver));
  EXPECT_EQ(b::get16(driver, 0), 7);
  EXPECT_EQ(driver[kDriverFrameOffset], 5);

  std::vector<uint8_t> cut(whole.begin(), whole.begin() + kPacketFrameOffset + 20);
  std::vector<uint8_t> untouched(kDriverPacketSize, 0xEE);
  EXPECT_FALSE(convertToDriverPacket(cut, untouched));
  EXPECT_EQ(untouched, std::vector<uint8_t>(kDriverPacketSize, 0xEE));

  std::vector<uint8_t> shortDriver(kDriverPacketSize - 1, 0);
  EXPECT_FALSE(convertToDriverPacket(whole, shortDriver));
}

}  // namespace
