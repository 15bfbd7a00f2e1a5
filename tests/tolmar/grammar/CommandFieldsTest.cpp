// The command object's fields other than verb, id and options: output
// format, page length and object type.
#include <gtest/gtest.h>

#include "ParseHarness.h"

namespace tolmar::testing {
namespace {

struct Fields {
  const char* line;
  int32_t outputFormat;
  int32_t pageSize;
  int32_t objectType;
};

void PrintTo(const Fields& c, std::ostream* os) { *os << c.line; }

class CommandFields : public ::testing::TestWithParam<Fields> {};

TEST_P(CommandFields, AreSetByTheGrammar) {
  const Fields& c = GetParam();
  ParseOutcome out = parseLine(c.line);
  ASSERT_FALSE(out.helpFallback) << out.errors;
  EXPECT_EQ(out.outputFormat, c.outputFormat);
  EXPECT_EQ(out.pageSize, c.pageSize);
  EXPECT_EQ(out.objectType, c.objectType);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandFields,
    ::testing::Values(Fields{"/c0 show", 2, 0, 1}, Fields{"/c0 show J", 1, 0, 1},
                      Fields{"/c0 show j nolog", 1, 0, 1}, Fields{"/c0 show page", 2, 20, 1},
                      Fields{"/c0 show page=30", 2, 30, 1},
                      Fields{"/c0 show page=30 nolog", 2, 30, 1},
                      Fields{"/call show all J", 1, 0, 1}, Fields{"show", 2, 0, 0},
                      Fields{"help page=\"abc\"", 2, 0, 0}, Fields{"help page=10", 2, 10, 0},
                      Fields{"help page", 2, 20, 0}, Fields{"page", 2, 0, 0},
                      Fields{"/c0/e252/s3 add hotsparedrive", 2, 0, 6},
                      Fields{"/c0/e252/s3 add hotsparedrive J", 1, 0, 6}));

}  // namespace
}  // namespace tolmar::testing
