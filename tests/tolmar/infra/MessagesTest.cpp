#include "tolmar/infra/Messages.h"

#include <gtest/gtest.h>

#include "tolmar/infra/CtPrint.h"
#include "tolmar/infra/OutputFlags.h"

namespace tolmar {
namespace {

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CtPrint::getInstance().setDest(CtPrint::kScreen);
    CtPrint::getInstance().setPaging(0);
    outputFlags().outputFormat = kOutputText;
  }
};

TEST_F(MessagesTest, PrintsFormattedRowsAndNothingForUnknownIds) {
  ::testing::internal::CaptureStdout();
  printMessage(0x7777);
  printMessage(0x30023, 2);
  printMessage(kMsgText, "plain %d");
  printMessage(0x80002, 0);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Adapter #2: Failed communicating to adapter...plain %d\nExit Code: 0x00\n");
}

TEST_F(MessagesTest, InJsonModeMessagesStayOffStandardOutput) {
  outputFlags().outputFormat = kOutputJson;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  printMessage(kMsgText, "Un-supported command\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Un-supported command\n");
  outputFlags().outputFormat = kOutputText;
}

TEST_F(MessagesTest, LongMessagesAreNotCut) {
  std::string path(5000, 'p');
  ::testing::internal::CaptureStdout();
  printMessage(0x30009, path.c_str());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR: Failed to open file " + path + ".\n");
}

TEST(ResourceTest, ExpandsTemplatesWithTheControllersTerminology) {
  struct Case {
    int32_t oem;
    int32_t index;
    const char* text;
  };
  const Case cases[] = {
      {3, 14, "Array %d not found."},
      {0, 14, "Drive Group %d not found."},
      {0, 2, "No VD's have been configured."},
      {3, 2, "No LD's have been configured."},
      {0, 85, "Failed to get EPD count"},
      {3, 85, "Failed to get EPD count"},
      {0, 120, "Controller does not support JBOD"},
      {3, 120, "Adapter does not support JBOD"},
      {0, 26, "Cannot set a PD in Shielded state as Hot Spare."},
      {3, 26, "Cannot set a Drive in Shielded state as Spare."},
      {0, 1, ""},
  };
  Resource resource;
  for (const Case& c : cases) {
    resource.setOem(c.oem);
    EXPECT_EQ(expandObjectPlaceholders(resource, c.index), c.text) << c.oem << "/" << c.index;
  }
}

}  // namespace
}  // namespace tolmar
