#include "tolmar/cli/CmdObject.h"

#include <gtest/gtest.h>

namespace tolmar {
namespace {

TEST(CmdObjectTest, FreshObjectHasTheDefaults) {
  CmdObject cmd;
  EXPECT_EQ(cmd.getTokenId(), 0xFFFF);
  EXPECT_EQ(cmd.getCtrlNum(), 255);
  EXPECT_EQ(cmd.getOutputFormat(), CmdObject::kFormatText);
  EXPECT_EQ(cmd.getPageSize(), 0);
  EXPECT_EQ(cmd.getObjectType(), 0);
  EXPECT_EQ(cmd.getSubTokenId(), 0);
  EXPECT_FALSE(cmd.isNewSyntax());
  ASSERT_NE(cmd.getKeyValueList(), nullptr);
  EXPECT_TRUE(cmd.getKeyValueList()->isEmpty());
  auto fresh = cmd.create();
  EXPECT_EQ(fresh->getCtrlNum(), 255);
}

TEST(CmdObjectTest, PerControllerCopySharesOptionsAndDropsThePageLength) {
  auto source = std::make_unique<CmdObject>();
  source->setVerb(147);
  source->setCommandId(27);
  source->setObjectType(1);
  source->setOutputFormat(CmdObject::kFormatJson);
  source->setPageSize(20);
  source->setNewSyntax(5);
  source->addOption(541, "0");
  KeyValue* shared = source->addOption(930, "");
  source->addOption(541, "3");

  CmdObject copy(*source, 3);
  EXPECT_EQ(copy.getCtrlNum(), 3);
  EXPECT_EQ(copy.getPageSize(), 0);
  EXPECT_EQ(copy.getTokenId(), 147);
  EXPECT_EQ(copy.getSubTokenId(), 27);
  EXPECT_EQ(copy.getObjectType(), 1);
  EXPECT_EQ(copy.getOutputFormat(), CmdObject::kFormatJson);
  EXPECT_TRUE(copy.isNewSyntax());
  KeyValueListRef ref(copy.getKeyValueList());
  ASSERT_EQ(ref.getCount(), 3);
  EXPECT_EQ(ref.at(0)->getValue(), "0");
  EXPECT_EQ(ref.at(1), shared);
  EXPECT_EQ(ref.at(2)->getValue(), "3");

  shared->setValue("changed");
  EXPECT_EQ(ref.at(1)->getValue(), "changed");
  // The options outlive the command they were parsed into.
  source.reset();
  EXPECT_EQ(ref.at(1)->getValue(), "changed");
}

TEST(KeyValueListRefTest, FindsTheNthOptionOfAKey) {
  CmdObject cmd;
  cmd.addOption(541, "0");
  cmd.addOption(12, "x");
  cmd.addOption(541, "1");
  cmd.addOption(541, "2");
  KeyValueListRef ref(cmd.getKeyValueList());
  EXPECT_EQ(ref.countOfKey(541), 3);
  EXPECT_EQ(ref.countOfKey(999), 0);
  EXPECT_EQ(ref.getByKey(541, 3), nullptr);
  EXPECT_EQ(ref.getByKey(541, -1), nullptr);
  int index = -1;
  KeyValue* third = ref.getByKeyWithIndex(541, 2, &index);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->getValue(), "2");
  EXPECT_EQ(index, 3);
  EXPECT_EQ(ref.getAt(4), nullptr);
  EXPECT_EQ(ref.getAt(-1), nullptr);
  EXPECT_EQ(ref.size(), 4);
}

TEST(KeyValueTest, ReadsNumbersTheWayAtoiDoes) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"  -7", -7},
      {"+3", 3},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483648},
      {"0x10", 0},
      {" \t42 ", 42},
  };
  for (const Case& c : cases) {
    KeyValue kv(1, c.text);
    EXPECT_EQ(kv.getValueAsInt(), c.value) << c.text;
    EXPECT_EQ(KeyValue::toInt(kv), c.value) << c.text;
  }
  EXPECT_EQ(KeyValue(1, "300").getUCharValue(), 44);
  uint16_t out = 0;
  EXPECT_TRUE(KeyValue(1, "300").getUShortValue(&out));
  EXPECT_EQ(out, 300);
  EXPECT_FALSE(KeyValue(1, "65536").getUShortValue(&out));
  EXPECT_FALSE(KeyValue(1, "-1").getUShortValue(&out));
}

}  // namespace
}  // namespace tolmar
