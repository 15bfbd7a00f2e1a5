// Parameter objects: the frames they build and the opcode table's rules.
#include <gtest/gtest.h>

#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/DcmdOpcodeTable.h"
#include "tolmar/controllers/DpParams.h"

namespace {

using namespace tolmar;
namespace b = tolmar::bytes;

TEST(OpcodeTable, LengthDirectionAndMailboxRules) {
  struct Case {
    uint32_t opcode;
    uint32_t given;
    uint32_t length;
    uint16_t flags;
    uint32_t mbox0;
    uint32_t mbox1;
  };
  const Case cases[] = {
      {0x01010000, 100, 2488, 0x0017, 0x01, 0},     // fixed length, byte 0 forced
      {0x02010000, 0, 32, 0x0017, 0, 0},            // given/32 with nothing given
      {0x02010000, 4104, 4104, 0x0017, 0, 0},       // given/32 with a length
      {0x01180100, 7, 7, 0x0007, 0, 0},             // no length recorded: the caller's
      {0x01FF0000, 12, 12, 0x0017, 0, 0},           // unlisted: the caller's, read
      {0x03090000, 0, 0, 0x0007, 0, 0x00000100},    // byte 5 forced
      {0x04030000, 0, 0, 0x0007, 0x00000100, 0},    // byte 1 forced
      {0x01170600, 0, 312, 0x0017, 0x00010000, 0},  // byte 2 forced
      {0x010F0600, 0, 24, 0x001F, 0, 0},            // both directions
      {0x01020200, 0, 64, 0x000F, 0, 0},            // write
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> buf(8192);
    DcmdKfxDpParams p(c.opcode, 0u, 0u, 0u, buf.data(), c.given, 0, 0);
    const common::ByteView f = p.getFrame()->view();
    EXPECT_EQ(b::get32(f, 20), c.length) << std::hex << c.opcode;
    EXPECT_EQ(b::get32(f, 48), c.length) << std::hex << c.opcode;
    EXPECT_EQ(b::get16(f, 16), c.flags) << std::hex << c.opcode;
    EXPECT_EQ(p.getMbox0(), c.mbox0) << std::hex << c.opcode;
    EXPECT_EQ(p.getMbox1(), c.mbox1) << std::hex << c.opcode;
    EXPECT_EQ(b::get32(f, 28), c.mbox0) << std::hex << c.opcode;
  }
}

TEST(DcmdFrame, PrivateTablesSteerCopyingOnly) {
  std::vector<uint8_t> buf(64);
  DcmdKfxDpPrvParams p(0x0305E100, 0u, 0u, 0u, buf.data(), 0, 0, 0);
  const common::ByteView f = p.getFrame()->view();
  EXPECT_EQ(b::get32(f, 20), 0u);
  EXPECT_EQ(b::get32(f, 48), 0u);
  EXPECT_EQ(b::get16(f, 16), 0x0017);
  EXPECT_EQ(p.getDirectionFlags(), 0x0001);
  DcmdKfxDpPrvParams oem(0x010E8481, 0u, 0u, 0u, buf.data(), 0, 0, 0);
  EXPECT_EQ(b::get32(oem.getFrame()->view(), 20), 24u);
  EXPECT_EQ(oem.getDirectionFlags(), 0x0011);
}

TEST(DcmdFrame, EightByteMailboxConstructor) {
  DcmdKfxDpParams p(0x03020000, uint64_t{0x1122334455667788ull}, 0x99u, nullptr, 0, 0, 0);
  EXPECT_EQ(p.getMbox0(), 0x55667788u);
  EXPECT_EQ(p.getMbox1(), 0x11223344u);
  EXPECT_EQ(p.getMbox2(), 0x99u);
}

TEST(DriverFrame, LayoutAndTables) {
  std::vector<uint8_t> buf(112);
  DriverKfxDPParams p(0xF0010100, 0u, 0u, 0u, buf.data(), 0, 0, 0);
  const common::ByteView f = p.getFrame()->view();
  EXPECT_EQ(p.getKind(), kParamDriver);
  EXPECT_EQ(b::get8(f, 0), 5);
  EXPECT_EQ(b::get8(f, 7), 0);
  EXPECT_EQ(b::get32(f, 20), 112u);
  EXPECT_EQ(b::get16(f, 16), 0x0017);
  EXPECT_EQ(p.getControlCode(), 0xF0010000u);
  EXPECT_EQ(p.getTimeout(), 180);
  DriverKfxDPParams other(0xF0090000, 0u, 0u, 0u, buf.data(), 0, 0, 0);
  EXPECT_EQ(other.getDataLength(), 0u);  // never a blind 64 KiB
  DriverKfxDPParams change(0xF0040500, 0u, 0u, 0u, buf.data(), 8, 0, 0);
  EXPECT_EQ(change.getDataLength(), 8u);
}

TEST(KfxFrameSetters, IgnoreOutOfRangeAndMisalignedOffsets) {
  KfxFrame f;
  f.setWord(5, 0xFFFF);
  f.setDword(6, 0xFFFFFFFF);
  f.setQword(12, ~0ull);
  f.setByte(64, 0xFF);
  f.setDword(64, 0xFFFFFFFF);
  for (size_t i = 0; i < kFrameSize; ++i) EXPECT_EQ(f.getAddress()[i], 0) << i;
  f.setWord(4, 0x1234);
  EXPECT_EQ(b::get16(f.view(), 4), 0x1234);
}

TEST(PassThroughFrames, LengthsAreCapped) {
  uint8_t cdb[20] = {0x28, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  DcdbKfxDpParams d(3, 1, 0, 20, cdb, 512, nullptr, 2, 18, 0, 30, 0);
  EXPECT_EQ(d.getCdbLength(), 16);
  const common::ByteView f = d.getFrame()->view();
  EXPECT_EQ(b::get8(f, 6), 16);
  EXPECT_EQ(b::get8(f, 47), 15);
  EXPECT_EQ(b::get8(f, 1), 18);
  EXPECT_EQ(b::get16(f, 16), 0x0017);
  uint8_t fis[32] = {0x27};
  StpKfxDpParams s(8, 2, 0, fis, 32, 0, 0, nullptr, 0, 0, 0, 0, 30, 0);
  EXPECT_EQ(s.getFisLength(), 20u);
  SMPKfxDpParams m(7, 1, 3, nullptr, nullptr, 4, 8, 0, 0x40, 0, 30, 0, 5, 1);
  EXPECT_EQ(m.getFrame()->getAddress()[4], (5 << 1) | 1);
  EXPECT_EQ(b::get16(m.getFrame()->view(), 16), 0x001E);
}

}  // namespace
