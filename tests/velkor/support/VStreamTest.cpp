#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "velkor/support/VStream.h"

namespace {

std::string render(const std::function<void(VStream&)>& write) {
  VStream s(16);
  write(s);
  return s.str();
}

}  // namespace

TEST(VStreamTest, FormattingTable) {
  using namespace VStream_NS;  // the manipulators
  struct Case {
    const char* name;
    std::function<void(VStream&)> write;
    const char* expected;
  };
  const Case cases[] = {
      {"defaults signed", [](VStream& s) { s << 1234567 << " " << -42; }, "1234567 -42"},
      {"unsigned", [](VStream& s) { s.Put(static_cast<uint64_t>(18446744073709551615ull)); },
       "18446744073709551615"},
      {"grouping", [](VStream& s) { s << clear(no1000sep) << 1234567 << " " << 123; },
       "1,234,567 123"},
      {"left",
       [](VStream& s) {
         s << fieldwidth{5} << "ab"
           << "|";
       },
       "ab   |"},
      {"right",
       [](VStream& s) {
         s << rightjustify << fieldwidth{5} << "ab"
           << "|";
       },
       "   ab|"},
      {"centre left",
       [](VStream& s) {
         s << centerleftjustify << fieldwidth{5} << "ab"
           << "|";
       },
       " ab  |"},
      {"centre right",
       [](VStream& s) {
         s << centerrightjustify << fieldwidth{5} << "ab"
           << "|";
       },
       "  ab |"},
      {"width once",
       [](VStream& s) {
         s << fieldwidth{4} << "a"
           << "b";
       },
       "a   b"},
      {"power1024 1536", [](VStream& s) { s << power1024 << 1536; }, "1.500k1"},
      {"power1024 1023", [](VStream& s) { s << power1024 << 1023; }, "1023k0"},
      {"power1024 stepup", [](VStream& s) { s << power1024 << power1024stepup << 1000; },
       "0.977k1"},
      {"power1024 MiB", [](VStream& s) { s << power1024 << 1048576; }, "1.000k2"},
      {"power1024 1023k1", [](VStream& s) { s << power1024 << 1023 * 1024; }, "1023k1"},
      // 1023.999 keeps no decimals; rounded to 1024 it becomes 1 of the next power.
      {"power1024 rounds up", [](VStream& s) { s << power1024 << 1048575; }, "1k2"},
      {"power10", [](VStream& s) { s << power10 << 12345; }, "1.235e4"},
      {"engineering", [](VStream& s) { s << engineering << 12345; }, "12.35e3"},
      {"power10 options",
       [](VStream& s) {
         s << power10 << expprecision{3} << capitals << showpositiveexponent << 12345;
       },
       "1.235E+004"},
      {"power10 small", [](VStream& s) { s << power10 << 0.105; }, "1.050e-1"},
      {"binary", [](VStream& s) { s << binary << fieldwidth{6} << 5 << base10 << 7; }, "7"},
      {"precision rounds", [](VStream& s) { s << numprecision{2} << 1.25; }, "1.3"},
      {"precision truncates",
       [](VStream& s) { s << numprecision{2} << VStream_NS::truncate << 1.25; }, "1.2"},
      {"precision carries", [](VStream& s) { s << numprecision{2} << 9.99; }, "10"},
      {"no lead zero", [](VStream& s) { s << noleadzero << 0.5; }, ".5"},
      {"show positive", [](VStream& s) { s << showpositive << 42; }, "+42"},
      {"no negative", [](VStream& s) { s << nonegative << -42; }, "42"},
      {"decimal justify",
       [](VStream& s) { s << decimaljustify << fieldwidth{8} << decprecision{2} << 12345; },
       "   12345.00"},
      {"show point", [](VStream& s) { s << showdecimalpoint << 12; }, "12."},
      {"double plain", [](VStream& s) { s << 2.5 << " " << -0.125 << " " << 3.0; }, "2.5 -0.125 3"},
      {"double fifteen digits", [](VStream& s) { s << 0.1; }, "0.1"},
      {"hex", [](VStream& s) { s << base16 << 255 << " " << 0 << " "; }, "0xff 0x0 "},
      {"hex negative",
       [](VStream& s) {
         s << base16;
         s.Put(static_cast<int64_t>(-2), 4);
       },
       "0xfffffffe"},
      {"hex short negative",
       [](VStream& s) {
         s << base16;
         s.Put(static_cast<int64_t>(-1), 2);
       },
       "0xffff"},
      {"hex padded",
       [](VStream& s) {
         s << base16 << numprecision{4} << capitals << fieldwidth{8} << rightjustify << 255;
       },
       "  0x00FF"},
      {"hex prefix",
       [](VStream& s) {
         s.SetHexPrefixChar(1, 'X');
         s.SetHexPrefixChar(2, '_');
         s << base16 << 10;
       },
       "0X_a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render(c.write), c.expected) << c.name;
  }
}

TEST(VStreamTest, OwnBufferGrowth) {
  using namespace VStream_NS;  // the manipulators
  struct Case {
    size_t start, needed, expected;
  };
  const Case cases[] = {
      {100, 150, 200}, {3000, 7000, 8192}, {8192, 8193, 12288}, {0, 20, 32}, {0, 40, 64}};
  for (const auto& c : cases) {
    VStream s(c.start);
    s.GuaranteeBuffer(c.needed - VStream::kSpare);
    EXPECT_EQ(s.getCapacity(), c.expected) << c.start << " " << c.needed;
  }
  VStream grown(4);
  const std::string text(10000, 'x');
  grown << text.c_str() << "!";
  EXPECT_EQ(grown.getLength(), 10001u);
  EXPECT_EQ(grown.str().back(), '!');
  EXPECT_GE(grown.getCapacity(), grown.getLength() + VStream::kSpare);
}

TEST(VStreamTest, CallerBufferOverflowDropsTheText) {
  using namespace VStream_NS;  // the manipulators
  char area[16];
  VStream s(area, sizeof area);
  s << "0123456789";
  EXPECT_FALSE(s.overflowed());
  EXPECT_STREQ(area, "0123456789");
  s << "abcdef";  // no room: the text is lost, the flag raised
  EXPECT_TRUE(s.overflowed());
  EXPECT_LT(s.getLength(), 10u);
  s.Discard();
  EXPECT_FALSE(s.overflowed());
  EXPECT_EQ(s.getLength(), 0u);
  const std::string huge(64, 'h');
  EXPECT_THROW(s << huge.c_str(), VStreamException);
  EXPECT_TRUE(s.overflowed());
  EXPECT_LE(s.getLength() + VStream::kSpare, sizeof area);
}

TEST(VStreamTest, ReopenClosedTag) {
  using namespace VStream_NS;  // the manipulators
  VStream s(0);
  s << "<event a=\"1\"/>";
  s.PopEOT();
  EXPECT_EQ(s.str(), "<event a=\"1\"");
  s << " b=\"2\"";
  s.PushEOT();
  EXPECT_EQ(s.str(), "<event a=\"1\" b=\"2\"/>");
  s.Flush();
  s << "<a>";
  s.PopEOT();
  EXPECT_EQ(s.str(), "<a");
  EXPECT_EQ(s.getStateFlags() & VStream::kPoppedSlash, 0u);
  s.PushEOT();
  EXPECT_EQ(s.str(), "<a>");
}

TEST(VStreamTest, CharactersAndBytes) {
  using namespace VStream_NS;  // the manipulators
  VStream s(0);
  s.PutChar(0xE9);
  s.PutChar(0x20AC);  // outside the charset: the replacement character
  s.PutByte(0x01, 3);
  const unsigned char raw[] = {0xFF, 0x00, 'z'};
  s.PutBytes(raw, 3);
  EXPECT_EQ(s.str(), std::string("\xE9?\x01\x01\x01\xFF\x00z", 8));
  EXPECT_EQ(s.GetHexPrefixChar(0), '0');
  EXPECT_EQ(s.GetHexPrefixChar(4), 0);
}
