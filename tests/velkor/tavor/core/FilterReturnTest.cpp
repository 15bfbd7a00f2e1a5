// A filter's refusal from a reason text: the verdict turns unavailable and
// keeps one reason, the last one given, beside its other attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkor/tavor/core/Filter.h"

namespace filter_return_test {

const char kReason[] = "ATTR_NAME_UNAVAILABLE_REASON";

// In name order, as the set keeps them.
std::vector<std::string> namesOf(const Core::FilterReturn& verdict) {
  std::vector<std::string> names;
  for (auto it = verdict.beginAttribute(); it != verdict.endAttribute(); ++it) names.push_back(it->first);
  return names;
}

TEST(FilterReturnReason, RefusesWithTheLastReasonAndKeepsOtherAttributes) {
  struct Case {
    const char* label;
    bool withComment;
    std::vector<const char*> reasons;
    std::string expectedReason;
    std::vector<std::string> expectedNames;
  };
  const Case cases[] = {
      {"one reason", false, {"ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED"},
       "ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED", {kReason}},
      {"second reason wins", false,
       {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED"},
       "ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED", {kReason}},
      {"comment stays", true, {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
       "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", {kReason, "ATTR_NAME_UNAVAILABLE_REASON_COMMENT"}},
      {"null reason", false, {nullptr}, "", {kReason}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Core::FilterReturn verdict;
    ASSERT_TRUE(verdict.isAvailable());
    if (c.withComment) verdict.Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", "why"));
    for (const char* reason : c.reasons) {
      Core::FilterReturn& same = (verdict = reason);
      EXPECT_EQ(&same, &verdict);
      EXPECT_FALSE(verdict.isAvailable());
    }
    EXPECT_TRUE(verdict.hasAttribute(kReason));
    EXPECT_EQ(verdict.getValueFor(kReason), c.expectedReason);
    EXPECT_EQ(namesOf(verdict), c.expectedNames);
  }
}

}  // namespace filter_return_test
