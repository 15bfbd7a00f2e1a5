#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/velkor/support/CaptureStream.h"
#include "velkor/support/Buffer.h"
#include "velkor/support/DynamicBuffer.h"

TEST(BufferTest, ConstructionCopyAndAssignment) {
  const unsigned char bytes[] = {1, 2, 3, 4};
  Buffer empty(0, bytes);
  EXPECT_EQ(empty.getData(), nullptr);
  EXPECT_EQ(Buffer(4, nullptr).getLength(), 0u);

  Buffer a(4, bytes);
  Buffer b(4);
  unsigned char* storage = b.getData();
  b = a;
  EXPECT_EQ(b.getData(), storage);  // copied into the existing storage
  EXPECT_EQ(a, b);
  b = Buffer();
  EXPECT_EQ(b.getLength(), 0u);
  EXPECT_EQ(b.getData(), nullptr);

  Buffer longer(8);
  longer = a;
  EXPECT_EQ(longer.getLength(), 4u);
  EXPECT_EQ(longer, a);
  Buffer copy(a);
  EXPECT_NE(copy.getData(), a.getData());
  EXPECT_EQ(copy, a);
  copy.getData()[0] = 9;
  EXPECT_NE(copy, a);
  EXPECT_EQ(Buffer(), Buffer());
}

TEST(BufferTest, GetByteAndClear) {
  const unsigned char bytes[] = {5, 6};
  Buffer a(2, bytes);
  EXPECT_EQ(a.getByte(1), 6);
  EXPECT_EQ(a.getByte(2), 0);
  EXPECT_EQ(a.getByte(~0ull), 0);
  a.Clear();
  EXPECT_EQ(a.getByte(0), 0);
  EXPECT_EQ(Buffer().Clear(), nullptr);
}

TEST(BufferTest, SetBytesWritesTextThenZeros) {
  Buffer a(40);
  memset(a.getData(), 0xEE, 40);
  EXPECT_EQ(a.setBytes(1, "abc", 32), 0);
  EXPECT_EQ(a.getByte(0), 0xEE);
  EXPECT_EQ(memcmp(a.getData() + 1, "abc", 3), 0);
  for (int i = 4; i <= 32; ++i) EXPECT_EQ(a.getByte(i), 0) << i;
  EXPECT_EQ(a.getByte(33), 0xEE);

  // At most 31 characters are taken.
  const std::string longText(40, 'p');
  EXPECT_EQ(a.setBytes(0, longText.c_str(), 32), 0);
  EXPECT_EQ(a.getByte(30), 'p');
  EXPECT_EQ(a.getByte(31), 0);
}

TEST(BufferTest, SetBytesRefusesWhatDoesNotFit) {
  struct Case {
    uint64_t length, pos;
    uint32_t count;
  };
  const Case refused[] = {{1, 1, 1}, {1, 0, 32}, {40, 10, 31}, {64, 0, 33}, {0, 0, 0}};
  for (const auto& c : refused) {
    Buffer a(c.length);
    if (c.length) memset(a.getData(), 0xEE, c.length);
    EXPECT_EQ(a.setBytes(c.pos, "abc", c.count), -1) << c.length << " " << c.pos << " " << c.count;
    for (uint64_t i = 0; i < c.length; ++i) EXPECT_EQ(a.getByte(i), 0xEE);
  }
  Buffer exact(33);
  EXPECT_EQ(exact.setBytes(1, "abc", 32), 0);
}

TEST(BufferTest, AllocWithAndWithoutPreserve) {
  const unsigned char bytes[] = {1, 2, 3, 4};
  Buffer a(4, bytes);
  a.Alloc(8, true);
  EXPECT_EQ(a.getLength(), 8u);
  EXPECT_EQ(memcmp(a.getData(), bytes, 4), 0);
  Buffer b(4, bytes);
  b.Alloc(2, true);
  EXPECT_EQ(b.getLength(), 2u);
  EXPECT_EQ(b.getByte(1), 2);
  EXPECT_EQ(b.Alloc(0, true), nullptr);
  EXPECT_EQ(b.getLength(), 0u);
  Buffer c(4, bytes);
  EXPECT_NE(c.Alloc(16, false), nullptr);
  EXPECT_EQ(c.getLength(), 16u);
}

TEST(BufferTest, Dumps) {
  const unsigned char bytes[] = {0x41, 0x42, 0x43, 0x44, 0x45};
  Buffer a(5, bytes);
  EXPECT_EQ(captureStream([&](FILE* f) { a.PrintAsReceived(f); }),
            "0000: 41424344 : ABCD\n0004: 45------ : E   \n");
  EXPECT_EQ(captureStream([&](FILE* f) { a.Print(f); }),
            "0000: 44434241 : DCBA\n0004: ------45 :    E\n");
  EXPECT_EQ(captureStream([&](FILE* f) { a.RawHexPrint(f); }), "41 42 43 44 45 ");
  EXPECT_EQ(captureStream([&](FILE* f) { Buffer().PrintAsReceived(f); }),
            "0000: -------- :     \n");
  EXPECT_EQ(captureStream([&](FILE* f) { Buffer().RawHexPrint(f); }), "");
  const unsigned char binary[] = {0x00, 0x7F, 0x20, 0x7E};
  EXPECT_EQ(captureStream([&](FILE* f) { Buffer(4, binary).PrintAsReceived(f); }),
            "0000: 007f207e :    ~\n");
}

TEST(DynamicBufferTest, AllocAndPreserve) {
  DynamicBuffer d(4);
  memcpy(d.getData(), "wxyz", 4);
  try {
    d.AllocAndPreserve(2, 4);
    FAIL() << "expected an exception";
  } catch (const DynamicBufferException& e) {
    EXPECT_EQ(e.code, DynamicBufferException::kTooSmall);
  }
  EXPECT_EQ(d.getSize(), 4u);  // unchanged
  void* grown = d.AllocAndPreserve(8, 4);
  EXPECT_EQ(d.getSize(), 8u);
  EXPECT_EQ(memcmp(grown, "wxyz", 4), 0);
  EXPECT_THROW(d.AllocAndPreserve(0, 1), DynamicBufferException);
  EXPECT_EQ(d.AllocAndPreserve(0, 0), nullptr);
  EXPECT_EQ(d.getSize(), 0u);
  EXPECT_EQ(d.Alloc(0), nullptr);
}

TEST(DynamicBufferTest, AttachedStorageIsNeverFreed) {
  unsigned char area[16] = {};
  {
    DynamicBuffer d(4);
    memcpy(d.getData(), "abcd", 4);
    EXPECT_EQ(d.AttachAndPreserve(area, sizeof area, 16), 0);
    EXPECT_EQ(memcmp(area, "abcd", 4), 0);
    EXPECT_FALSE(d.isOwned());
    EXPECT_EQ(d.getSize(), 16u);
    d.Free();
    EXPECT_EQ(d.getData(), nullptr);
  }
  {
    DynamicBuffer borrowed(area, sizeof area);
    EXPECT_EQ(borrowed.getData(), area);
    EXPECT_THROW(borrowed.AttachAndPreserve(area, 2, 16), DynamicBufferException);
    EXPECT_EQ(borrowed.AttachAndPreserve(nullptr, 0, 0), 0);
    EXPECT_EQ(borrowed.getData(), area);
    EXPECT_THROW(borrowed.AttachAndPreserve(nullptr, 0, 1), DynamicBufferException);
    EXPECT_EQ(borrowed.Attach(nullptr, 4), nullptr);
    EXPECT_EQ(borrowed.getSize(), 0u);
  }  // ASan reports a bad free if the area were freed
  area[0] = 1;
}
