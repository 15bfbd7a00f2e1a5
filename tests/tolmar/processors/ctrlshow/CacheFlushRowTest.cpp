// The "Cache Flush" row of key 204: no line of the object-path grammar names
// it, so its entry is checked here against the texts it must show.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tolmar/grammar/TokenIds.h"
#include "tolmar/processors/ctrlshow/SimpleProperties.h"

namespace tolmar {
namespace {

TEST(CacheFlushRowTest, LabelValueTextsAndFailure) {
  const SimpleProperty* row = findSimpleProperty(tok::TOKEN_CACHEFLUSH);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->key, 204);
  for (bool alt : {false, true}) {
    EXPECT_EQ(simplePropertyLabel(*row, alt), "Cache Flush");
    EXPECT_EQ(simplePropertyFailure(*row, alt), "getCacheBypassState failed");
  }
  struct Case {
    uint32_t value;
    const char* text;
  };
  for (const Case& c : {Case{1, "Disabled"}, Case{0, "Enabled"}, Case{2, "Enabled"}}) {
    EXPECT_EQ(simplePropertyText(*row, c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace tolmar
