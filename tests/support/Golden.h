// Golden-file comparison. The expected text lives in a file; with
// UPDATE_GOLDEN=1 in the environment the file is rewritten instead.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Compares actual with the golden file at path (absolute, or relative to the
// repository's tests/e2e/golden directory). Byte for byte.
::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& path);

}  // namespace testsupport

#define EXPECT_GOLDEN(actual, path) EXPECT_TRUE(::testsupport::matchesGolden((actual), (path)))
