#include <gtest/gtest.h>

#include <string>

#include "velkor/support/StorEvent.h"

namespace {

// Renders the writer calls the way the configuration XML writer does.
struct TextWriter {
  std::string out;
  void writeRawString(const char* text) { out += text; }
  void writeUInt(const char* name, unsigned value) {
    out += std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
  }
  void writeString(const char* name, const char* value) {
    out += std::string(" ") + name + "=\"" + value + "\"";
  }
};

}  // namespace

TEST(StorEventTest, DefaultsAndXml) {
  StorEvent e;
  EXPECT_EQ(e.detailCode, 0x7FFFFFFF);
  EXPECT_STREQ(e.eventType, "");
  EXPECT_EQ(e.addr.getType(), Addr::kInvalid);
  e.eventNumber = 17;
  TextWriter bare;
  e.StorEventToXML(bare);
  EXPECT_EQ(bare.out, "<event eventNumber=\"17\"/>\n");

  e.attributes.Append("code", "12");
  e.attributes.Append("vendorSpecific", "kept");
  TextWriter full;
  e.StorEventToXML(full);
  EXPECT_EQ(full.out, "<event eventNumber=\"17\" code=\"12\" vendorSpecific=\"kept\"/>\n");
}

TEST(StorEventTest, CollectionGrowsAndInserts) {
  StorEventCollection c(0, 0, 64);
  EXPECT_EQ(c.textBuffer().getSize(), 64u);
  EXPECT_EQ(c.getCapacity(), 0u);
  for (uint32_t n = 1; n <= 3; ++n) {
    StorEvent e;
    e.eventNumber = n;
    e.attributes.Append("n", n == 2 ? "two" : "other");
    ASSERT_TRUE(c.Insert(-1, e));
    EXPECT_EQ(c.getCapacity(), n);  // a step of 0 grows one record at a time
  }
  StorEvent first;
  first.eventNumber = 0;
  ASSERT_TRUE(c.Insert(0, first));
  StorEvent last;
  last.eventNumber = 9;
  ASSERT_TRUE(c.Insert(100, last));
  ASSERT_EQ(c.getCount(), 5u);
  const uint32_t expected[] = {0, 1, 2, 3, 9};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(c.at(i).eventNumber, expected[i]);
  EXPECT_STREQ(c.at(2).attributes.GetValue("n"), "two");

  StorEventCollection stepped(3, 4, 0);
  EXPECT_EQ(stepped.getCapacity(), 4u);
}
