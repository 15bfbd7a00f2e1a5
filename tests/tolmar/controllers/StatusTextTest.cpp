// Firmware status texts in both wordings.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tolmar/controllers/FwStatusTable.h"

namespace {

using namespace tolmar;

TEST(FwStatusTexts, TablesHoldEveryCodeOnceInOrder) {
  for (bool oem3 : {false, true}) {
    const FwStatusEntry* t = oem3 ? FwStatusTable : OemFwStatusTable;
    size_t n = oem3 ? getFwStatusTableSize() : getOemFwStatusTableSize();
    ASSERT_EQ(n, 171u);
    std::set<int32_t> seen;
    int32_t previous = 0;
    for (size_t i = 0; i < n; ++i) {
      EXPECT_TRUE(seen.insert(t[i].code).second) << t[i].code;
      if (t[i].code == 255) {
        EXPECT_EQ(previous, 88);
        continue;
      }
      EXPECT_GT(t[i].code, previous);
      previous = t[i].code;
    }
    for (int32_t missing : {91, 92, 93, 94}) EXPECT_EQ(seen.count(missing), 0u);
  }
}

TEST(FwStatusTexts, Wordings) {
  struct Case {
    int32_t code;
    bool oem3;
    const char* text;
  };
  const Case cases[] = {
      {1, false, "command is not supported"},
      {2, false, "command invalid "},
      {41, false, ""},
      {29, false, "reconstruction in progress"},
      {29, true, "Transformation in progress"},
      {9, false, "array index not valid"},
      {9, true, "span index not valid"},
      {21, true, "adapter cache could not be flushed"},
      {144, true, "OEM specific backplane authentication failure \n"},
      {144, false, "OEM specific backplane authentication failure"},
      {255, false, "Invalid error status"},
      {174, true, "Requested operation is not possible as FW activation is pending"},
  };
  for (const Case& c : cases) {
    const char* text = findFwStatusText(c.code, c.oem3);
    ASSERT_NE(text, nullptr) << c.code;
    EXPECT_STREQ(text, c.text) << c.code;
  }
  EXPECT_EQ(findFwStatusText(91, false), nullptr);
  EXPECT_EQ(findFwStatusText(0, true), nullptr);
}

}  // namespace
