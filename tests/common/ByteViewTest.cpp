#include "common/ByteView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using common::ByteView;
using common::ByteWriter;

constexpr size_t kMax = std::numeric_limits<size_t>::max();

// Every fixed-width reader, as one function answering the value widened to
// 64 bits (or nothing).
struct Reader {
  const char* name;
  size_t width;
  std::function<std::optional<uint64_t>(const ByteView&, size_t)> read;
};

template <class T>
std::optional<uint64_t> widen(std::optional<T> v) {
  if (!v) return std::nullopt;
  return static_cast<uint64_t>(*v);
}

const std::vector<Reader>& readers() {
  static const std::vector<Reader> all = {
      {"u8", 1, [](const ByteView& v, size_t o) { return widen(v.u8(o)); }},
      {"s8", 1, [](const ByteView& v, size_t o) { return widen(v.s8(o)); }},
      {"u16le", 2, [](const ByteView& v, size_t o) { return widen(v.u16le(o)); }},
      {"u16be", 2, [](const ByteView& v, size_t o) { return widen(v.u16be(o)); }},
      {"s16le", 2, [](const ByteView& v, size_t o) { return widen(v.s16le(o)); }},
      {"s16be", 2, [](const ByteView& v, size_t o) { return widen(v.s16be(o)); }},
      {"u24le", 3, [](const ByteView& v, size_t o) { return widen(v.u24le(o)); }},
      {"u24be", 3, [](const ByteView& v, size_t o) { return widen(v.u24be(o)); }},
      {"u32le", 4, [](const ByteView& v, size_t o) { return widen(v.u32le(o)); }},
      {"u32be", 4, [](const ByteView& v, size_t o) { return widen(v.u32be(o)); }},
      {"s32le", 4, [](const ByteView& v, size_t o) { return widen(v.s32le(o)); }},
      {"s32be", 4, [](const ByteView& v, size_t o) { return widen(v.s32be(o)); }},
      {"u64le", 8, [](const ByteView& v, size_t o) { return widen(v.u64le(o)); }},
      {"u64be", 8, [](const ByteView& v, size_t o) { return widen(v.u64be(o)); }},
      {"s64le", 8, [](const ByteView& v, size_t o) { return widen(v.s64le(o)); }},
      {"s64be", 8, [](const ByteView& v, size_t o) { return widen(v.s64be(o)); }},
  };
  return all;
}

TEST(ByteView, ReadsPastTheEndAreRefused) {
  // The view is the first 10 bytes of a larger buffer, so a read that
  // slipped past its end would find bytes (and ASan would stay quiet).
  const std::array<uint8_t, 32> buffer{};
  const ByteView view(buffer.data(), 10);
  for (const Reader& r : readers()) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(r.read(view, 0).has_value());
    EXPECT_TRUE(r.read(view, 10 - r.width).has_value()) << "last field that fits";
    EXPECT_FALSE(r.read(view, 10 - r.width + 1).has_value()) << "one byte past the end";
    EXPECT_FALSE(r.read(view, 10).has_value());
    EXPECT_FALSE(r.read(view, 11).has_value());
    // Offsets whose end would wrap around.
    EXPECT_FALSE(r.read(view, kMax).has_value());
    EXPECT_FALSE(r.read(view, kMax - r.width + 1).has_value());
    EXPECT_FALSE(r.read(view, kMax - 3).has_value());
    EXPECT_FALSE(r.read(ByteView(), 0).has_value()) << "empty view";
    EXPECT_FALSE(r.read(ByteView(buffer.data(), r.width - 1), 0).has_value()) << "one byte short";
  }
}

TEST(ByteView, ValuesInBothByteOrders) {
  const std::array<uint8_t, 9> bytes{0xAA, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
  const ByteView view(bytes);
  struct Case {
    const char* name;
    size_t offset;
    uint64_t expected;
  } cases[] = {
      {"u8", 1, 0x01},
      {"s8", 8, static_cast<uint64_t>(int64_t{-120})},
      {"u16le", 1, 0x0201},
      {"u16be", 1, 0x0102},
      {"s16le", 7, static_cast<uint64_t>(int64_t{static_cast<int16_t>(0x8807)})},
      {"s16be", 7, 0x0788},
      {"u24le", 1, 0x030201},
      {"u24be", 1, 0x010203},
      {"u32le", 1, 0x04030201},
      {"u32be", 1, 0x01020304},
      {"s32le", 5, static_cast<uint64_t>(int64_t{static_cast<int32_t>(0x88070605)})},
      {"s32be", 5, 0x05060788},
      {"u64le", 1, 0x8807060504030201},
      {"u64be", 1, 0x0102030405060788},
      {"u64le", 0, 0x07060504030201AA},
      {"s64be", 1, 0x0102030405060788},
      {"s64le", 1, 0x8807060504030201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.offset));
    bool found = false;
    for (const Reader& r : readers()) {
      if (std::string(r.name) != c.name) continue;
      found = true;
      EXPECT_EQ(r.read(view, c.offset), c.expected);
    }
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(view.s16be(0), int16_t{static_cast<int16_t>(0xAA01)});
  EXPECT_EQ(ByteView(std::array<uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).s64le(0), -1);
}

TEST(ByteView, TableWidthsOneToEightOnly) {
  const std::array<uint8_t, 8> bytes{1, 2, 3, 4, 5, 6, 7, 8};
  const ByteView view(bytes);
  EXPECT_EQ(view.uintLe(0, 5), 0x0504030201u);
  EXPECT_EQ(view.uintBe(3, 5), 0x0405060708u);
  for (size_t width : {size_t{0}, size_t{9}, kMax}) {
    EXPECT_FALSE(view.uintLe(0, width).has_value()) << width;
    EXPECT_FALSE(view.uintBe(0, width).has_value()) << width;
  }
}

TEST(ByteView, SubViewsStayInside) {
  const std::array<uint8_t, 6> bytes{10, 11, 12, 13, 14, 15};
  const ByteView view(bytes);

  auto mid = view.sub(2, 3);
  ASSERT_TRUE(mid.has_value());
  EXPECT_EQ(mid->size(), 3u);
  EXPECT_EQ(mid->u8(0), 12);
  EXPECT_FALSE(mid->u8(3).has_value()) << "a sub-view ends where it was cut, not where its parent ends";
  EXPECT_TRUE(view.sub(6, 0).has_value());
  EXPECT_FALSE(view.sub(4, 3).has_value());
  EXPECT_FALSE(view.sub(7, 0).has_value());
  EXPECT_FALSE(view.sub(2, kMax).has_value());
  EXPECT_FALSE(view.sub(kMax, 2).has_value());

  EXPECT_EQ(view.from(4)->size(), 2u);
  EXPECT_EQ(view.from(6)->size(), 0u);
  EXPECT_FALSE(view.from(7).has_value());

  EXPECT_EQ(view.within(4, 10).size(), 2u);
  EXPECT_EQ(view.within(1, 2).size(), 2u);
  EXPECT_EQ(view.within(9, 2).size(), 0u);
  EXPECT_EQ(view.within(2, kMax).size(), 4u);
  EXPECT_EQ(view.within(kMax, kMax).size(), 0u);
}

TEST(ByteView, TextFields) {
  const std::string raw("AB\0CDEFGH", 9);
  const ByteView view = ByteView::of(raw);
  struct Case {
    size_t offset, length;
    std::optional<std::string> expected;
  } cases[] = {
      {0, 5, "AB"},          // stops at the first NUL
      {3, 6, "CDEFGH"},      // no NUL: the whole field
      {3, 3, "CDE"},         // the field's length caps the text
      {9, 0, ""},            // empty field at the end
      {3, 7, std::nullopt},  // the field reaches past the end
      {kMax, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view.text(c.offset, c.length), c.expected) << c.offset << "+" << c.length;
  }
  EXPECT_TRUE(view.equals(3, "CDE"));
  EXPECT_FALSE(view.equals(3, "CDX"));
  EXPECT_FALSE(view.equals(7, "GHI")) << "compared bytes past the end";
  EXPECT_FALSE(view.equals(kMax, "G"));
}

TEST(ByteView, NullDataIsAnEmptyView) {
  const ByteView view(nullptr, 16);
  EXPECT_TRUE(view.empty());
  EXPECT_FALSE(view.u8(0).has_value());
}

// ByteWriter writes inside the first 10 bytes of a 16-byte buffer; the six
// guard bytes behind it must never change.
class ByteWriterTest : public ::testing::Test {
 protected:
  std::array<uint8_t, 16> buffer{};
  ByteWriter writer{buffer.data(), 10};

  void SetUp() override { buffer.fill(0xEE); }
  bool guardIntact() const {
    for (size_t i = 10; i < buffer.size(); ++i)
      if (buffer[i] != 0xEE) return false;
    return true;
  }
};

TEST_F(ByteWriterTest, ValuesInBothByteOrders) {
  EXPECT_TRUE(writer.u16le(0, 0x0201));
  EXPECT_TRUE(writer.u32be(2, 0x03040506));
  EXPECT_TRUE(writer.u24le(6, 0x090807));
  EXPECT_TRUE(writer.u8(9, 0x0A));
  const std::array<uint8_t, 10> expected{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
  EXPECT_TRUE(writer.ok());

  struct Case {
    const char* name;
    std::function<bool(ByteWriter&)> write;
    std::function<std::optional<uint64_t>(const ByteView&)> read;
  } cases[] = {
      {"u16le", [](ByteWriter& w) { return w.u16le(1, 0xBEEF); }, [](const ByteView& v) { return widen(v.u16le(1)); }},
      {"u16be", [](ByteWriter& w) { return w.u16be(1, 0xBEEF); }, [](const ByteView& v) { return widen(v.u16be(1)); }},
      {"u24be", [](ByteWriter& w) { return w.u24be(1, 0xBEEF); }, [](const ByteView& v) { return widen(v.u24be(1)); }},
      {"u32le", [](ByteWriter& w) { return w.u32le(1, 0xBEEF); }, [](const ByteView& v) { return widen(v.u32le(1)); }},
      {"u32be", [](ByteWriter& w) { return w.u32be(1, 0xBEEF); }, [](const ByteView& v) { return widen(v.u32be(1)); }},
      {"u64le", [](ByteWriter& w) { return w.u64le(1, 0xBEEF); }, [](const ByteView& v) { return widen(v.u64le(1)); }},
      {"u64be", [](ByteWriter& w) { return w.u64be(1, 0xBEEF); }, [](const ByteView& v) { return widen(v.u64be(1)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.write(writer));
    EXPECT_EQ(c.read(writer.view()), 0xBEEFu);
  }
  EXPECT_EQ(writer.view().u64be(1), 0xBEEFu);
  EXPECT_EQ(buffer[8], 0xEF);
  EXPECT_TRUE(guardIntact());
}

TEST_F(ByteWriterTest, WritesPastTheEndAreRefusedAndWriteNothing) {
  struct Case {
    const char* name;
    std::function<bool(ByteWriter&)> write;
  } cases[] = {
      {"u8 at end", [](ByteWriter& w) { return w.u8(10, 1); }},
      {"u16le straddling", [](ByteWriter& w) { return w.u16le(9, 0xFFFF); }},
      {"u16be straddling", [](ByteWriter& w) { return w.u16be(9, 0xFFFF); }},
      {"u24le straddling", [](ByteWriter& w) { return w.u24le(8, 0xFFFFFF); }},
      {"u32le straddling", [](ByteWriter& w) { return w.u32le(7, 0xFFFFFFFF); }},
      {"u32be straddling", [](ByteWriter& w) { return w.u32be(7, 0xFFFFFFFF); }},
      {"u64le straddling", [](ByteWriter& w) { return w.u64le(3, ~0ull); }},
      {"u64be straddling", [](ByteWriter& w) { return w.u64be(3, ~0ull); }},
      {"u32le wrapping offset", [](ByteWriter& w) { return w.u32le(kMax - 1, 0xFFFFFFFF); }},
      {"u64be wrapping offset", [](ByteWriter& w) { return w.u64be(kMax - 6, ~0ull); }},
      {"width 9", [](ByteWriter& w) { return w.uintLe(0, 9, 1); }},
      {"width 0", [](ByteWriter& w) { return w.uintBe(0, 0, 1); }},
      {"bytes straddling", [](ByteWriter& w) { return w.bytes(8, ByteView::of("xyz")); }},
      {"fill wrapping", [](ByteWriter& w) { return w.fill(2, kMax, 0xFF); }},
      {"text longer than its field", [](ByteWriter& w) { return w.text(0, 3, "abcd"); }},
      {"text field past the end", [](ByteWriter& w) { return w.text(8, 4, "a"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    buffer.fill(0xEE);
    ByteWriter w(buffer.data(), 10);
    EXPECT_FALSE(c.write(w));
    EXPECT_FALSE(w.ok());
    for (uint8_t b : buffer) ASSERT_EQ(b, 0xEE) << "a refused write changed a byte";
  }
}

TEST_F(ByteWriterTest, TextFieldsArePaddedWithNul) {
  EXPECT_TRUE(writer.text(2, 6, "abc"));
  EXPECT_EQ(writer.view().text(2, 6), "abc");
  EXPECT_EQ(buffer[5], 0);
  EXPECT_EQ(buffer[7], 0);
  EXPECT_EQ(buffer[8], 0xEE);
  EXPECT_TRUE(writer.fill(8, 2, 0x11));
  EXPECT_TRUE(writer.bytes(0, ByteView::of("XY")));
  EXPECT_EQ(writer.view().text(0, 3), "XYa");
  EXPECT_TRUE(writer.ok());
  EXPECT_TRUE(guardIntact());
}

}  // namespace
