#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "velkor/model/AttributeTranslation.h"

namespace {

// data/status_codes.json, kept by hand beside the test (nothing generates it),
// holds every text with its resolved code.
TEST(StatusCodes, EveryListedTextGivesItsCode) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/data/status_codes.json");
  ASSERT_TRUE(in.good());
  nlohmann::json expected = nlohmann::json::parse(in);
  ASSERT_EQ(expected.size(), 226u);
  for (const auto& [text, code] : expected.items()) {
    EXPECT_EQ(getFsaReturnCode(text.c_str()), code.get<int32_t>()) << text;
  }
}

TEST(StatusCodes, ChosenTexts) {
  struct Case {
    const char* text;
    int32_t code;
  } cases[] = {
      {"ATTR_VALUE_STATUS_SUCCESS", 1},
      {"ATTR_VALUE_STATUS_FAILURE", 6},
      {"ATTR_VALUE_STATUS_NOT_SUPPORTED", 31},
      {"ATTR_VALUE_STATUS_ARGUMENT_MISSING", 901},
      {"ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED", 902},
      {"ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_1_OR_RAID_10", 932},
      {"ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE", 996},
      // Assigned twice among the texts with their own codes: the later holds.
      {"ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE", 1088},
      // The same text with and without a trailing blank are two entries.
      {"ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN", 1003},
      {"ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN ", 1058},
      {"ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED", 1044},
      {"ATTR_VALUE_OPERATION_FAILURE_RESON_BRUND_CONTROLLER", 1072},
      {"ATTR_VALUE_OPERATION_FAILURE_REASON_I2C_ADDRESS_OUT_OF_RANGE", 1075},
      {"ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", 1130},
  };
  for (const Case& c : cases) EXPECT_EQ(getFsaReturnCode(c.text), c.code) << c.text;
}

TEST(StatusCodes, UnknownTextsGiveGeneralFailure) {
  const char* unknown[] = {"", "ATTR_VALUE_STATUS_SUCCES", "ATTR_VALUE_STATUS_SUCCESS ",
                           "attr_value_status_success", "ATTR_VALUE_UNAVAILABLE_REASON_MAX"};
  for (const char* text : unknown) EXPECT_EQ(getFsaReturnCode(text), 6) << text;
  EXPECT_EQ(getFsaReturnCode(nullptr), 6);
}

}  // namespace
