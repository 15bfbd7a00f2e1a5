#include "tolmar/infra/Numbers.h"

#include <gtest/gtest.h>

namespace tolmar {
namespace {

TEST(NumbersTest, FormatsSizesInBinaryUnitsWithTruncatedDecimals) {
  struct Case {
    uint64_t kib;
    const char* text;
    const char* text2;
  };
  const Case cases[] = {
      {0, "0 KB", "0 KiB"},
      {512, "512 KB", "512 KiB"},
      {1023, "1023 KB", "1023 KiB"},
      {1024, "1.000 MB", "1.000 MiB"},
      {1536, "1.500 MB", "1.500 MiB"},
      {2048, "2.000 MB", "2.000 MiB"},
      {1048575, "1023.999 MB", "1023.999 MiB"},
      {1048576, "1.000 GB", "1.000 GiB"},
      {3145728, "3.000 GB", "3.000 GiB"},
      {1171875000ull, "1.090 TB", "1.090 TiB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatSizeUnits(c.kib), c.text) << c.kib;
    EXPECT_EQ(formatSizeUnits2(c.kib), c.text2) << c.kib;
  }
}

TEST(NumbersTest, NominalDriveSizes) {
  EXPECT_EQ(formatNominalDriveSize(143374738, 512), "72.00 GB");
  EXPECT_EQ(formatNominalDriveSize(585937500, 512), "300.00 GB");
  EXPECT_EQ(formatNominalDriveSize(585937500, 4096), "300.00 GB");
  EXPECT_EQ(formatNominalDriveSize(1953525168, 512), "1.00 TB");
  EXPECT_EQ(formatNominalDriveSize(0, 512), "0.00 GB");
  // Below the formula's range the capacity is the plain byte count.
  EXPECT_EQ(formatNominalDriveSize(2000000, 512), "1.00 GB");
}

// Fractions are always thousandths: extra digits are dropped, never taken
// as a larger number.
TEST(NumbersTest, ParsesTypedSizes) {
  struct Case {
    const char* text;
    uint64_t whole;
    uint32_t fraction;
  };
  const Case cases[] = {
      {"1.5", 1, 500}, {"2.05", 2, 50},    {"3.10", 3, 100},    {"7", 7, 0},     {"1.125", 1, 125},
      {"1.005", 1, 5}, {"1.2500", 1, 250}, {"0.12345", 0, 123}, {"10.0", 10, 0},
  };
  for (const Case& c : cases) {
    uint64_t whole = 99;
    uint32_t fraction = 99;
    parseSizeString(c.text, &whole, &fraction);
    EXPECT_EQ(whole, c.whole) << c.text;
    EXPECT_EQ(fraction, c.fraction) << c.text;
  }
}

TEST(NumbersTest, ConvertsSizesToBlocks) {
  struct Case {
    uint16_t unit;
    uint64_t whole;
    uint32_t fraction;
    bool hasFraction;
    uint64_t blocks;
  };
  const Case cases[] = {
      {2, 1, 500, true, 3145728},
      {2, 1, 500, false, 2097152},
      {0, 3, 500, true, 7},
      {1, 1, 0, false, 2048},
      {3, 1, 500, true, 3221225472ull},
      // A fraction that overflowed 32-bit products before.
      {2, 0, 999, true, 2095054},
  };
  for (const Case& c : cases) {
    uint64_t blocks = 0;
    ASSERT_TRUE(sizeToBlocks(c.unit, c.whole, c.fraction, c.hasFraction, &blocks));
    EXPECT_EQ(blocks, c.blocks) << c.unit << " " << c.whole << "." << c.fraction;
  }
  uint64_t untouched = 42;
  EXPECT_FALSE(sizeToBlocks(4, 1, 0, false, &untouched));
  EXPECT_EQ(untouched, 42u);
}

TEST(NumbersTest, HexTextsAndComments) {
  EXPECT_EQ(hexStringToLong("  0x1fZ"), 31);
  EXPECT_EQ(hexStringToLong("ff"), 255);
  EXPECT_EQ(hexStringToLong("0x"), 0);
  EXPECT_EQ(hexStringToLong("0XAB"), 171);
  std::string line = "abc # note";
  stripLineComment(&line);
  EXPECT_EQ(line, "abc ");
  std::string later = "abc\n#x";
  stripLineComment(&later);
  EXPECT_EQ(later, "abc\n#x");
}

TEST(NumbersTest, LeadingIntegers) {
  EXPECT_EQ(parseLeadingInt(" 12abc"), 12);
  EXPECT_EQ(parseLeadingInt("-3"), -3);
  EXPECT_EQ(parseLeadingInt("x1"), 0);
}

}  // namespace
}  // namespace tolmar
