#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/tolmar/cli/FrontEndFixture.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/CtError.h"

namespace tolmar::testing {
namespace {

class RootProcessorTest : public FrontEndTest {
 protected:
  // Runs the scripted processor without a controller and parses the reply.
  nlohmann::json runScript(ScriptedProcessor::Script script, int32_t* status) {
    registerProcessors(kCtrlInfo, {0});
    ScriptedProcessor::script() = std::move(script);
    outputFlags().outputFormat = kOutputJson;
    auto command = std::make_unique<CmdObject>();
    command->setVerb(kShow);
    command->setCommandId(kCtrlInfo);
    CpController cp(nullptr, std::move(command));
    ::testing::internal::CaptureStdout();
    *status = cp.execute();
    finishJsonDocument();
    std::string out = ::testing::internal::GetCapturedStdout();
    return nlohmann::json::parse(out)["Controllers"][0];
  }
};

TEST_F(RootProcessorTest, DescriptionComesFromMessageTitleOrNone) {
  struct Case {
    int32_t status;
    std::string message;
    std::string title;
    std::string description;
    int32_t exit;
  };
  const std::vector<Case> cases = {
      {0, "", "", "None", 0},
      {-1, "", "Start Drive Rebuild", "Start Drive Rebuild Failed.", 255},
      {0, "", "Start Drive Rebuild", "Start Drive Rebuild Succeeded.", 0},
      {3, "Disk is busy", "Start Drive Rebuild", "Disk is busy", 3},
  };
  for (const Case& c : cases) {
    int32_t status = 0;
    nlohmann::json reply = runScript(
        [c](ScriptedProcessor& p, CpController*, CmdObject*) {
          p.shared().operationTitle = c.title;
          p.setStatus(c.status, c.message);
          return c.status;
        },
        &status);
    EXPECT_EQ(reply["Command Status"]["Description"], c.description);
    EXPECT_EQ(reply["Command Status"]["Status"], c.status == 0 ? "Success" : "Failure");
    EXPECT_FALSE(reply["Command Status"].contains("Controller"));
    EXPECT_EQ(status, c.exit);
    resetAll();
  }
}

// The title of one command never leaks into the next.
TEST_F(RootProcessorTest, TheTitleIsResetPerCommand) {
  int32_t status = 0;
  runScript(
      [](ScriptedProcessor& p, CpController*, CmdObject*) {
        p.shared().operationTitle = "Start Drive Rebuild";
        return -1;
      },
      &status);
  resetAll();
  nlohmann::json reply =
      runScript([](ScriptedProcessor&, CpController*, CmdObject*) { return 0; }, &status);
  EXPECT_EQ(reply["Command Status"]["Description"], "None");
}

TEST_F(RootProcessorTest, DetailedStatusAndResponseData) {
  int32_t status = 0;
  nlohmann::json failed = runScript(
      [](ScriptedProcessor& p, CpController*, CmdObject*) {
        p.crtDtldStatusForPdOp("252:1", "failed", 3);
        p.shared().responseData["Name"] = "object";
        p.shared().responseArray.Insert("array");
        return -1;
      },
      &status);
  ASSERT_EQ(failed["Command Status"]["Detailed Status"].size(), 1u);
  EXPECT_EQ(failed["Command Status"]["Detailed Status"][0]["ErrCd"], 3);
  EXPECT_EQ(failed["Response Data"]["Name"], "object");
  resetAll();

  nlohmann::json quiet = runScript(
      [](ScriptedProcessor& p, CpController*, CmdObject*) {
        p.crtDtldStatusForPdOp("252:1", "ok", 0);
        p.shared().responseArray.Insert("array");
        return 0;
      },
      &status);
  EXPECT_FALSE(quiet["Command Status"].contains("Detailed Status"));
  EXPECT_EQ(quiet["Response Data"][0], "array");
  resetAll();

  nlohmann::json shown = runScript(
      [](ScriptedProcessor& p, CpController*, CmdObject*) {
        p.crtDtldStatusForPdOp("252:1", "ok", 0);
        commandOutputState().showDetailedStatus = true;
        return 0;
      },
      &status);
  EXPECT_EQ(shown["Command Status"]["Detailed Status"][0]["Status"], "Success");
}

TEST_F(RootProcessorTest, AnEarlyReplyIsPrintedOnce) {
  registerProcessors(kCtrlInfo, {0});
  ScriptedProcessor::script() = [](ScriptedProcessor& p, CpController*, CmdObject*) {
    p.handleOuput(-1, "early");
    return -1;
  };
  outputFlags().outputFormat = kOutputJson;
  auto command = std::make_unique<CmdObject>();
  command->setVerb(kShow);
  command->setCommandId(kCtrlInfo);
  CpController cp(nullptr, std::move(command));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(cp.execute(), 255);
  finishJsonDocument();
  nlohmann::json doc = nlohmann::json::parse(::testing::internal::GetCapturedStdout());
  ASSERT_EQ(doc["Controllers"].size(), 1u);
  EXPECT_EQ(doc["Controllers"][0]["Command Status"]["Description"], "early");
}

TEST_F(RootProcessorTest, AnUnwritableOutputIsAFailure) {
  int32_t status = 0;
  outputFlags().driveFull = true;
  nlohmann::json reply = runScript(
      [](ScriptedProcessor&, CpController*, CmdObject*) {
        outputFlags().driveFull = true;
        return 0;
      },
      &status);
  EXPECT_EQ(reply["Command Status"]["Description"], "Destination does not have enough space");
  EXPECT_EQ(status, 255);
}

// Text output into a file that cannot take it: the reply says so on the
// screen and the command fails.
TEST_F(RootProcessorTest, AFullOutputFileIsReportedOnTheScreen) {
  registerProcessors(kCtrlInfo, {0});
  ScriptedProcessor::script() = [](ScriptedProcessor& p, CpController*, CmdObject*) {
    p.shared().responseData["Name"] = "value";
    return 0;
  };
  outputFlags().outputFormat = kOutputText;
  outputState().outputToFile = true;
  outputState().outputFileName = "/dev/full";
  auto command = std::make_unique<CmdObject>();
  command->setVerb(kShow);
  command->setCommandId(kCtrlInfo);
  CpController cp(nullptr, std::move(command));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(cp.execute(), 255);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Status = Failure\nDescription = Destination does not have enough space\n\n");
  EXPECT_FALSE(outputState().outputToFile);
}

TEST_F(RootProcessorTest, FirmwareStatusTexts) {
  std::string text = "unchanged";
  MWCliRootCp::getFWErrorMsg(0, &text);
  EXPECT_EQ(text, "-");
  // Codes the firmware defines no text for, under both wordings: the caller's
  // buffer stays as it was and the description is empty.
  for (bool oem3 : {false, true}) {
    oem3Wording = oem3;
    for (int32_t code : {91, 92, 93, 94, 175, 254}) {
      text = "unchanged";
      MWCliRootCp::getFWErrorMsg(code, &text);
      EXPECT_EQ(text, "unchanged") << code << " oem3=" << oem3;
      EXPECT_EQ(MWCliRootCp::getfwerrordescription(code), "") << code << " oem3=" << oem3;
    }
    EXPECT_EQ(MWCliRootCp::getfwerrordescription(95),
              "Max configurable PDs is reached. This operation is not possible.");
    EXPECT_EQ(MWCliRootCp::getfwerrordescription(90), "No EKM boot agent detected");
  }
  oem3Wording = false;
  MWCliRootCp::getFWErrorMsg(1, &text);
  EXPECT_EQ(text, "command is not supported");
  EXPECT_EQ(MWCliRootCp::getfwerrordescription(255), "");
  EXPECT_EQ(MWCliRootCp::getfwerrordescription(200), "");
  oem3Wording = false;
  std::string controllerWording = MWCliRootCp::getfwerrordescription(21);
  oem3Wording = true;
  std::string adapterWording = MWCliRootCp::getfwerrordescription(21);
  EXPECT_EQ(controllerWording, "controller cache could not be flushed");
  EXPECT_EQ(adapterWording, "adapter cache could not be flushed");
}

TEST_F(RootProcessorTest, KindChecksOfVirtualDrives) {
  struct Case {
    bool jbod;
    bool isVd;
    bool isAll;
    bool epdLabel;
    int32_t result;
    const char* message;  // of the detailed row, if any
  };
  const Case cases[] = {
      {false, true, false, false, 0, nullptr},
      {true, false, false, false, 0, nullptr},
      {true, true, false, false, -1, "Invalid VD number"},
      {false, false, false, true, -1, "Invalid EPD number"},
      {false, false, false, false, -1, "Invalid JBOD number"},
      {true, true, true, false, -1, nullptr},
  };
  for (const Case& c : cases) {
    sharedResponse().detailedStatus.Clear();
    MWCliRootCp root;
    EXPECT_EQ(root.validateKind(c.jbod, c.isVd, "Start", c.isAll, 3, c.epdLabel), c.result);
    if (c.message == nullptr) {
      EXPECT_TRUE(sharedResponse().detailedStatus.Empty());
      continue;
    }
    ASSERT_EQ(sharedResponse().detailedStatus.Size(), 1u);
    json::UnknownElement row = *sharedResponse().detailedStatus.Begin();
    EXPECT_EQ(row[c.isVd ? "VD" : "JBOD"].get<json::Number>()->Value(), 3);
    EXPECT_EQ(row["ErrMsg"].get<json::String>()->Value(), c.message);
    EXPECT_EQ(row["Status"].get<json::String>()->Value(), "Failed");
  }
  sharedResponse().detailedStatus.Clear();
}

TEST(MembershipTest, DriveGroupNumbersAmongTheOptions) {
  CmdObject command;
  command.addOption(690, "1");
  command.addOption(690, "4");
  KeyValueListRef options(command.getKeyValueList());
  EXPECT_TRUE(MWCliRootCp::isDgInGivenDgList(4, options));
  EXPECT_FALSE(MWCliRootCp::isDgInGivenDgList(2, options));
  EXPECT_FALSE(MWCliRootCp::isDgInGivenDgList(260, options));
}

TEST(CtErrorTest, BuildsStatusMembers) {
  json::Object details;
  json::Object out;
  CtError::getInstance().buildStatus(0, "", details, out);
  EXPECT_EQ(out.Size(), 3u);
  EXPECT_EQ(out["Description"].get<json::String>()->Value(), "None");
  json::Object two;
  CtError::getInstance().buildStatus(2, "", details, two);
  EXPECT_EQ(two["Description"].get<json::String>()->Value(),
            "Unable to obtain the list of Virtual Drives.");
  details["Drive"] = "252:1";
  json::Object header;
  header["Status"] = "x";
  header["Other"] = 1;
  CtError::getInstance().buildStatus(-1, "On Controller 0, Operation failed!", details, header);
  EXPECT_EQ(header.Begin()->name, "Status");
  EXPECT_EQ(header.Begin()->element.get<json::String>()->Value(), "Failure");
  EXPECT_EQ(header["Status Code"].get<json::Number>()->Value(), -1);
  details["Drive"] = "changed";
  EXPECT_EQ(header["Object Information"]["Drive"].get<json::String>()->Value(), "252:1");
}

}  // namespace
}  // namespace tolmar::testing
