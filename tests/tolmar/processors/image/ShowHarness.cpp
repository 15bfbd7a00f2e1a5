#include "tests/tolmar/processors/image/ShowHarness.h"

#include <gtest/gtest.h>

#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/Writers.h"

namespace tolmar::image::testing {

json::Object testHeadline() {
  json::Object headline;
  headline["CLI Version"] = "001.0100.0000.0000 December 17, 2026";
  headline["Operating system"] = "Linux 6.1.0-test";
  return headline;
}

nlohmann::json parsed(const json::Object& object) {
  int32_t saved = outputFlags().outputFormat;
  outputFlags().outputFormat = kOutputJson;
  outputState().jsonText.clear();
  getCurrentWriter()->Write(object);
  std::string text = outputState().jsonText;
  outputState().jsonText.clear();
  outputFlags().outputFormat = saved;
  return nlohmann::json::parse(text);
}

ShowOutcome outcomeOf(const FirmwareImageShow& show, int32_t code) {
  ShowOutcome outcome;
  outcome.code = code;
  outcome.status = parsed(show.status());
  outcome.response = parsed(show.response());
  return outcome;
}

ShowOutcome showBytes(std::vector<uint8_t> bytes) {
  FirmwareImageShow show(testHeadline());
  int32_t code = show.showImage(std::move(bytes));
  return outcomeOf(show, code);
}

std::string printed(const FirmwareImageShow& show, int32_t format) {
  int32_t saved = outputFlags().outputFormat;
  outputFlags().outputFormat = format;
  MWCliRootCp root;
  ::testing::internal::CaptureStdout();
  root.buildCmdResponse(show.status(), show.response());
  finishJsonDocument();
  std::string out = ::testing::internal::GetCapturedStdout();
  outputFlags().outputFormat = saved;
  return out;
}

}  // namespace tolmar::image::testing
