#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "velkor/tavor/common/ByteOrder.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/IString.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/common/VaString.h"

namespace {

TEST(Conversion, DecimalParsing) {
  struct Case {
    std::string text;
    long long asInt;
    unsigned long long asU32;
    unsigned asU8;
  } cases[] = {
      {" -5", -5, 4294967291ull, 251},
      {"+7x", 7, 7, 7},
      {"x7", 0, 0, 0},
      {"", 0, 0, 0},
      {"\t\n 300", 300, 300, 44},  // wraps at 8 bits
      {"12ab", 12, 12, 12},
      {"-1", -1, 4294967295ull, 255},
      {"4294967296", 0, 0, 0},  // wraps at 32 bits
      {"- 3", 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Conversion::toNumber<int>(c.text), c.asInt) << c.text;
    EXPECT_EQ(Conversion::toNumber<unsigned int>(c.text), c.asU32) << c.text;
    EXPECT_EQ(Conversion::toNumber<unsigned char>(c.text), c.asU8) << c.text;
    unsigned int byRef = 99;
    Conversion::toNumber(byRef, c.text);
    EXPECT_EQ(byRef, c.asU32);
  }
  EXPECT_EQ(Conversion::toNumber<unsigned long long>("18446744073709551615"), ~0ull);
  EXPECT_EQ(Conversion::toNumber<unsigned short>("65536"), 0);
  EXPECT_DOUBLE_EQ(Conversion::toNumber<double>(" 2.5e1"), 25.0);
  EXPECT_EQ(Common::toByte(" 300"), 44);
  EXPECT_EQ(Common::toDWord("12ab"), 12u);
  EXPECT_EQ(Common::toDWord("-1"), 4294967295u);
  EXPECT_EQ(Common::toWord("70000"), 4464);
  EXPECT_EQ(Common::toQWord("42"), 42u);
}

TEST(Conversion, DecimalAndHexTexts) {
  EXPECT_EQ(Conversion::toString(static_cast<unsigned char>(200)), "200");
  EXPECT_EQ(Conversion::toString(4000000000u), "4000000000");
  EXPECT_EQ(Conversion::toString(18446744073709551615ull), "18446744073709551615");
  EXPECT_EQ(Conversion::toString(0.25), "0.250000");
  EXPECT_EQ(Conversion::toString(reinterpret_cast<int*>(4096)), "4096");
  EXPECT_EQ(Conversion::hexToString(static_cast<unsigned char>(10)), "0A");
  EXPECT_EQ(Conversion::hexToString(static_cast<unsigned short>(0x1A2B)), "1A2B");
  EXPECT_EQ(Conversion::hexToString(0xDEADBEEFu), "DEADBEEF");
  EXPECT_EQ(Conversion::hexToString(-1), "FFFFFFFF");
  const unsigned char bytes[] = {1, 2, 255};
  EXPECT_EQ(Conversion::arrayToString(bytes, 3, ":"), "01:02:FF");
  EXPECT_EQ(Conversion::arrayToString(bytes, 3, ""), "0102FF");
  EXPECT_EQ(Conversion::arrayToString(bytes, 0, ":"), "");
  EXPECT_EQ(Conversion::arrayToString(static_cast<const unsigned char*>(nullptr), 3, ":"), "");
  const unsigned short words[] = {0xBEEF, 1};
  EXPECT_EQ(Conversion::arrayToString(words, 2, " "), "BEEF 0001");
}

TEST(Conversion, HexParsing) {
  struct Case {
    std::string text;
    unsigned char byte;
    unsigned short word;
    unsigned int dword;
  } cases[] = {
      {"0x1234", 0x34, 0x1234, 0x1234},
      {"12 ", 0, 0, 0},  // a trailing blank stops the reading at once
      {"", 0, 0, 0},
      {"X1f", 0x1F, 0x1F, 0x1F},
      {"0X", 0, 0, 0},   // two characters: the 0 is kept, the X stops the reading
      {"x", 0, 0, 0},
      {"zz12AbCdEf99", 0x99, 0xEF99, 0xABCDEF99},
      {"0x", 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Conversion::hexStringToInt<unsigned char>(c.text), c.byte) << c.text;
    EXPECT_EQ(Conversion::hexStringToInt<unsigned short>(c.text), c.word) << c.text;
    EXPECT_EQ(Conversion::hexStringToInt<unsigned int>(c.text), c.dword) << c.text;
  }
  EXPECT_EQ(Conversion::hexStringToInt<unsigned long long>("0xFFFFFFFFFFFFFFFF"), ~0ull);
  EXPECT_EQ(Conversion::hexStringToByte("ab"), 0xAB);
  EXPECT_EQ(Conversion::hexStringToByte2("0x7"), 0x07);
}

TEST(Conversion, XtoiStatusCodes) {
  struct Case {
    std::string text;
    int status;
    unsigned out;
  } cases[] = {
      {"", 1, 77},           // out unchanged
      {"123456789", 2, 77},  // out unchanged
      {"1F", 0, 0x1F},
      {"ffffffff", 0, 0xFFFFFFFF},
      {"0x1F", 4, 0x1F},  // no prefix stripped: the x stops the reading
      {"g", 4, 0},
      {"12 4", 4, 4},
  };
  for (const Case& c : cases) {
    unsigned out = 77;
    EXPECT_EQ(Conversion::xtoi(c.text, out), c.status) << c.text;
    EXPECT_EQ(out, c.out) << c.text;
  }
}

TEST(Conversion, ByteArrays) {
  EXPECT_EQ(Conversion::stringToArray("0a1B"), std::string("\x0a\x1b"));
  EXPECT_EQ(Conversion::stringToArray("abc"), std::string("\xab\x0c"));
  unsigned char out[4] = {9, 9, 9, 9};
  Conversion::stringToArray("0a1B2c", out, 2);
  EXPECT_EQ(out[0], 0x0A);
  EXPECT_EQ(out[1], 0x1B);
  EXPECT_EQ(out[2], 9);  // beyond the capacity: unchanged
  Conversion::stringToArray("ff0", out, 4);
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(out[1], 0x1B);  // one whole pair only
  Conversion::stringToArray("ff", static_cast<unsigned char*>(nullptr), 4);
}

TEST(Conversion, AddressesDatesVersions) {
  unsigned char ip[4];
  EXPECT_TRUE(Conversion::ipToNumber(ip, "192.168.0.1"));
  EXPECT_EQ(Conversion::toIpV4String(ip), "192.168.0.1");
  EXPECT_FALSE(Conversion::ipToNumber(ip, "10.0.0.256"));
  EXPECT_EQ(ip[0], 10);
  EXPECT_EQ(ip[3], 0);
  EXPECT_FALSE(Conversion::ipToNumber(ip, "10.0.0"));
  unsigned int packed = 0;
  std::memcpy(&packed, "\xc0\xa8\x00\x01", 4);
  EXPECT_EQ(Conversion::toIpV4String(packed), "192.168.0.1");
  const unsigned char mac[6] = {0x00, 0x1b, 0xab, 0x0c, 0xff, 0x10};
  EXPECT_EQ(Conversion::MacToString(mac), "00:1B:AB:0C:FF:10");
  const unsigned char d1[4] = {0x07, 0xE8, 3, 1};
  const unsigned char d2[4] = {0x07, 0xE8, 12, 25};
  const unsigned char d3[4] = {0x00, 0x63, 1, 9};
  EXPECT_EQ(Conversion::dateToString(d1), "2024-03-01");
  EXPECT_EQ(Conversion::dateToString(d2), "2024-12-25");
  EXPECT_EQ(Conversion::dateToString(d3), "99-01-09");  // the year is not padded
  EXPECT_EQ(Conversion::dateToString(0x07E80C19u), "2024-12-25");
  const unsigned char version[] = {'1', '.', '2', '3', 0, '4'};
  EXPECT_EQ(Conversion::hexToVersion(version, 5), "1.23");
  EXPECT_EQ(Conversion::hexToVersion(version, 6), "1.234");
}

TEST(Conversion, PercentagesTablesAndMultiples) {
  struct Case {
    unsigned char in, out;
  } cases[] = {{42, 40}, {43, 45}, {100, 100}, {0, 0}, {1, 0}, {4, 5}, {253, 255}, {254, 255}, {255, 255}};
  for (const Case& c : cases) EXPECT_EQ(Conversion::clampPercentage(c.in), c.out) << int(c.in);
  const char* table[] = {"NONE", "RAID0", "RAID1", "RAID5"};
  EXPECT_EQ(Conversion::stringToIndex(table, table + 4, "RAID1"), 2u);
  EXPECT_EQ(Conversion::stringToIndex(table, table + 4, "RAID6"), 4u);
  EXPECT_EQ(Conversion::LCM(4u, 6u), 12u);
  EXPECT_EQ(Conversion::LCM(0u, 5u), 5u);
  EXPECT_EQ(Conversion::LCM(static_cast<unsigned short>(7), static_cast<unsigned short>(7)), 7);
}

TEST(ByteOrder, UnconditionalSwap) {
  EXPECT_EQ(ConvertValueToBigEndian<uint16_t>(0x1234), 0x3412);
  EXPECT_EQ(ConvertValueToBigEndian<uint32_t>(0x11223344u), 0x44332211u);
  EXPECT_EQ(ConvertValueToBigEndian<uint64_t>(0x0102030405060708ull), 0x0807060504030201ull);
  uint8_t bytes[4] = {};
  ConvertValueToBigEndianByteArray<uint32_t>(bytes, 0, 0xA1B2C3D4u);
  EXPECT_EQ(bytes[0], 0xA1);
  EXPECT_EQ(bytes[3], 0xD4);
  uint32_t back = 0;
  ConvertBigEndianByteArrayToValue(bytes, 0, back);
  EXPECT_EQ(back, 0xA1B2C3D4u);
}

TEST(Strings, TrimCaseAndWhiteSpace) {
  EXPECT_FALSE(Common::IsWhiteSpace('\v'));
  EXPECT_FALSE(Common::IsWhiteSpace('\f'));
  EXPECT_TRUE(Common::IsWhiteSpace('\r'));
  EXPECT_EQ(Common::Trim("\v ab c\t\n"), "ab c");
  EXPECT_EQ(Common::Trim(std::string("\0 x \0\0", 6)), "x");
  EXPECT_EQ(Common::TrimLeft("  a "), "a ");
  EXPECT_EQ(Common::TrimRight("  a "), "  a");
  EXPECT_EQ(Common::TrimLeadingZeros("007"), "7");
  EXPECT_EQ(Common::TrimLeadingZeros("000"), "");
  EXPECT_EQ(Common::LowerCase("AbC1"), "abc1");
  EXPECT_EQ(Common::UpperCase("AbC1"), "ABC1");
  EXPECT_LT(stricmp("abc", "ABD"), 0);
  EXPECT_LT(stricmp("ab", "ABC"), 0);
  EXPECT_GT(stricmp("b", "A"), 0);
  EXPECT_EQ(stricmp("Logical", "lOGICAL"), 0);
  EXPECT_EQ(memicmp("AbX", "aBY", 2), 0);
  EXPECT_EQ(memicmp("AbX", "aBY", 3), 1);
}

TEST(Strings, CaseInsensitiveString) {
  Common::istring s("Logical Drive");
  EXPECT_TRUE(s == "LOGICAL drive");
  EXPECT_TRUE(s == std::string("logical DRIVE"));
  EXPECT_FALSE(s == "Logical Drive ");
  EXPECT_TRUE(Common::istring("abc") < "ABD");
  EXPECT_TRUE(Common::istring("ab") < Common::istring("ABC"));
  EXPECT_FALSE(Common::istring("ABC") < "ab");
  Common::istring lower("logical drive");
  EXPECT_EQ(lower.find("DRIVE"), 8u);
  EXPECT_EQ(lower.rfind('l'), 6u);
  EXPECT_EQ(lower.rfind("LOG"), 0u);
  EXPECT_EQ(lower.find("x"), Common::istring::npos);
  EXPECT_EQ(lower.find("logical drive and more"), Common::istring::npos);
  EXPECT_EQ(lower.find("I", 5), 10u);
  EXPECT_EQ(lower.rfind("I", 4), 3u);
  EXPECT_EQ(Common::istring(std::string("ab\0cd", 5)).size(), 2u);  // up to the first NUL
  Common::istring joined = Common::istring("Log") + std::string("ical");
  EXPECT_EQ(std::string(joined), "Logical");
  EXPECT_EQ(std::string(joined.substr(3)), "ical");
  joined.replace(0, 3, "LOG");
  EXPECT_EQ(std::string(joined), "LOGical");
}

TEST(VaString, BoundedCopiesClearTheDestinationOnAViolatedBound) {
  char destination[4] = {'x', 'x', 'x', 'x'};
  EXPECT_NE(_VA_memcpy(destination, sizeof destination, "abcdef", 6, __FILE__, __LINE__), 0);
  EXPECT_EQ(std::string(destination, 4), std::string(4, '\0'));
  EXPECT_EQ(_VA_memcpy(destination, sizeof destination, "abc", 3, __FILE__, __LINE__), 0);
  EXPECT_EQ(std::string(destination, 3), "abc");
  char text[8] = {};
  EXPECT_EQ(_VA_strcpy(text, sizeof text, "ab", __FILE__, __LINE__), 0);
  EXPECT_EQ(_VA_strcat(text, sizeof text, "cd", __FILE__, __LINE__), 0);
  EXPECT_EQ(_VA_strncat(text, sizeof text, "efgh", 2, __FILE__, __LINE__), 0);
  EXPECT_STREQ(text, "abcdef");
  EXPECT_NE(_VA_strcat(text, sizeof text, "ghij", __FILE__, __LINE__), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(_VA_strncpy(text, sizeof text, "xyz", 2, __FILE__, __LINE__), 0);
  EXPECT_STREQ(text, "xy");
}

}  // namespace
