#include "velkor/cli/base/ValueParsing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkor::cli {
namespace {

TEST(Numbers, DecimalAndHexConversion) {
  struct Case {
    const char* text;
    int decimal;
    int hex;
  } cases[] = {
      {"12", 12, 0x12},
      {"", 0, 0},
      {"1a", kInvalidNumber, 0x1a},
      {"-1", kInvalidNumber, kInvalidNumber},
      {" 1", kInvalidNumber, kInvalidNumber},
      {"0x1F", kInvalidNumber, 31},
      {"1f", kInvalidNumber, 31},
      {"0x", kInvalidNumber, kInvalidNumber},
      {"2147483647", 2147483647, kInvalidNumber},
      // Overflow never wraps round to another controller or drive.
      {"2147483648", kInvalidNumber, kInvalidNumber},
      {"4294967297", kInvalidNumber, kInvalidNumber},
      {"4294967296", kInvalidNumber, kInvalidNumber},
      {"0x7FFFFFFF", kInvalidNumber, 0x7FFFFFFF},
      {"0x100000001", kInvalidNumber, kInvalidNumber},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ascii2int(c.text), c.decimal) << c.text;
    EXPECT_EQ(asciiHex2int(c.text), c.hex) << c.text;
  }
}

TEST(Names, PrintableAsciiOnly) {
  EXPECT_EQ(checkNameRange("Data Volume_1"), 1);
  EXPECT_EQ(checkNameRange(""), 1);
  EXPECT_EQ(checkNameRange("tab\there"), kInvalidNumber);
  EXPECT_EQ(checkNameRange("caf\xc3\xa9"), kInvalidNumber);
  char text[] = "MiXeD 12";
  EXPECT_STREQ(toLower(text), "mixed 12");
}

struct Words {
  explicit Words(std::vector<std::string> w) : store(std::move(w)) {
    for (auto& s : store) ptrs.push_back(s.data());
    ptrs.push_back(nullptr);
  }
  char** get() { return ptrs.data(); }
  int size() const { return static_cast<int>(store.size()); }
  std::vector<std::string> store;
  std::vector<char*> ptrs;
};

TEST(ChannelDevicePairs, OneOrTwoWords) {
  struct Case {
    std::vector<std::string> words;
    int result;
    unsigned long channel, device;
  } cases[] = {
      {{"0,3"}, 1, 0, 3},  {{"0", "3"}, 2, 0, 3},  {{"0"}, -2, 0, 0},
      {{"0,x"}, -1, 0, 0}, {{"a", "3"}, -1, 0, 0}, {{"1,2", "9"}, 1, 1, 2},
  };
  for (Case& c : cases) {
    Words w(c.words);
    unsigned long ch = 0, dev = 0;
    EXPECT_EQ(getnextdevice(w.size(), w.get(), &ch, &dev), c.result) << c.words[0];
    if (c.result > 0) {
      EXPECT_EQ(ch, c.channel);
      EXPECT_EQ(dev, c.device);
    }
  }
}

TEST(DriveLocations, SingleSlotListsRangesAndThreeWords) {
  struct Case {
    std::vector<std::string> words;
    int result;
    unsigned long connector, enclosure, first, last;
  } cases[] = {
      {{"1:2:7"}, 1, 1, 2, 7, kUnsetId}, {{"1:2:1,2,3"}, 0, 1, 2, 3, kUnsetId},
      {{"1:2:3-5"}, 0, 1, 2, 3, 5},      {{"1", "2", "7"}, 3, 1, 2, 7, kUnsetId},
      {{"1:x:7"}, -1, 0, 0, 0, 0},       {{"1:2"}, -1, 0, 0, 0, 0},
      {{"1:2:3:4"}, -1, 0, 0, 0, 0},     {{"1:2:"}, -1, 0, 0, 0, 0},
      {{"1:2:1,"}, -1, 0, 0, 0, 0},      {{"1:2:3-"}, -1, 0, 0, 0, 0},
      {{"1", "2"}, -1, 0, 0, 0, 0},      {{"1", "2", "z"}, -1, 0, 0, 0, 0},
  };
  for (Case& c : cases) {
    Words w(c.words);
    unsigned long con = 0, enc = 0;
    SlotSpec slot;
    EXPECT_EQ(getnextdeviceAddress(w.size(), w.get(), &con, &enc, &slot), c.result) << c.words[0];
    if (c.result >= 0) {
      EXPECT_EQ(con, c.connector) << c.words[0];
      EXPECT_EQ(enc, c.enclosure) << c.words[0];
      EXPECT_EQ(slot.first, c.first) << c.words[0];
      EXPECT_EQ(slot.last, c.last) << c.words[0];
    }
  }
}

TEST(DriveLocations, SlotListIsTakenFromItsLastElementBackwards) {
  Words w({"1:2:1,2,3"});
  std::vector<unsigned long> slots;
  for (int i = 0; i < 3; ++i) {
    unsigned long con = 0, enc = 0;
    SlotSpec slot;
    int r = getnextdeviceAddress(1, w.get(), &con, &enc, &slot);
    ASSERT_GE(r, 0);
    slots.push_back(slot.first);
    EXPECT_EQ(r, i < 2 ? 0 : 1);
  }
  EXPECT_EQ(slots, (std::vector<unsigned long>{3, 2, 1}));
}

}  // namespace
}  // namespace velkor::cli
