#include <gtest/gtest.h>

#include <string>

#include "velkor/tavor/core/Device.h"

namespace {

TEST(AttributeValue, HoldsACopyOfTheTextOrNothing) {
  char text[] = "ATTR_VALUE_STATUS_SUCCESS";
  Core::AttributeValue v(text);
  text[0] = 'x';
  EXPECT_EQ(v.toString(), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_FALSE(v.empty());
  Core::AttributeValue none(static_cast<const char*>(nullptr));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.toString(), "");
  // Nothing and the empty text are different values.
  EXPECT_FALSE(none == Core::AttributeValue(""));
  Core::AttributeValue copy(v);
  EXPECT_TRUE(copy == v);
  EXPECT_FALSE(copy == Core::AttributeValue("ATTR_VALUE_STATUS_SUCCES"));
}

TEST(AttributeSource, ValuesByNameAndTheEmptyTextWhenAbsent) {
  Core::AttributeSource s;
  s.setAttribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILURE");
  s.setAttribute("ATTR_NAME_MAXIMUM_VALUE", "4096");
  s.setAttribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_EQ(s.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_TRUE(s.hasAttribute("ATTR_NAME_MAXIMUM_VALUE"));
  EXPECT_FALSE(s.hasAttribute("ATTR_NAME_MINIMUM_VALUE"));
  EXPECT_EQ(s.getValueFor("ATTR_NAME_MINIMUM_VALUE"), "");
  // Attributes come out in ascending name order, whatever the order they were set in.
  ASSERT_EQ(s.attributes().size(), 2u);
  EXPECT_EQ(s.attributes().begin()->first, "ATTR_NAME_MAXIMUM_VALUE");
  // An attribute set to the empty text is present.
  s.setAttribute("ATTR_NAME_EMPTY", "");
  EXPECT_TRUE(s.hasAttribute("ATTR_NAME_EMPTY"));
}

}  // namespace
