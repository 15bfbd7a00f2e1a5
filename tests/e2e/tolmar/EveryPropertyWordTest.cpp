// Every property word of "/c0 show <word>" (the keyword columns of the
// controller property blocks) on the bundled machine, in the default and the
// OEM-3 wording: one JSON document a strict parser accepts, the same status
// in text and JSON, an exit status that follows the status (0 only on
// success; 255 when the controller lacks the word's capability), and no
// word that reaches the firmware without an answer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/tolmar/TolmarOnMachine.h"
#include "tests/support/RunProgram.h"

namespace {

using tolmar_e2e::repositoryMachine;

// The words, one a line ('#' starts a comment line).
std::vector<std::string> propertyWords() {
  std::istringstream lines(testsupport::readFile(std::filesystem::path(PROJECT_SOURCE_ROOT) /
                                                 "tests/e2e/tolmar/property-words.txt"));
  std::vector<std::string> words;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') words.push_back(line);
  return words;
}

class EveryPropertyWordTest : public tolmar_e2e::TolmarOnMachineTest {
 protected:
  EveryPropertyWordTest() : TolmarOnMachineTest("every-word-cwd") {}

  // The text run is compared in the default wording only (it halves the
  // runs; the wording changes texts, not which status a word ends with).
  void checkEveryWord(int oem, bool withText) {
    nlohmann::json machine = repositoryMachine("machines/default");
    machine["controllers"][0]["oem"] = oem;
    const std::vector<std::string> words = propertyWords();
    ASSERT_EQ(words.size(), 78u);
    for (const std::string& word : words) {
      SCOPED_TRACE(std::string(word) + " oem " + std::to_string(oem));
      std::vector<std::string> args = {"/c0", "show"};
      std::istringstream split(word);
      for (std::string w; split >> w;) args.push_back(w);
      testsupport::RunResult text;
      if (withText) text = run(machine, args);
      args.push_back("J");
      testsupport::RunResult json = run(machine, args);

      nlohmann::json doc;
      ASSERT_NO_THROW(doc = nlohmann::json::parse(json.out)) << json.out;
      ASSERT_EQ(doc.at("Controllers").size(), 1u);
      const nlohmann::json& reply = doc["Controllers"][0];
      const nlohmann::json& status = reply.at("Command Status");
      const std::string outcome = status.at("Status");
      EXPECT_EQ(status.at("Controller"), 0);
      if (withText) {
        EXPECT_NE(text.out.find("Status = " + outcome + "\n"), std::string::npos) << text.out;
        EXPECT_EQ(text.exitCode, json.exitCode);
      }
      if (outcome == "Success") {
        EXPECT_EQ(json.exitCode, 0) << json.out;
        EXPECT_TRUE(reply.contains("Response Data")) << json.out;
      } else {
        EXPECT_NE(json.exitCode, 0) << json.out;
      }
      // A refusal for a capability the controller lacks is the unsupported
      // end of the run; a firmware that does not know a command the word
      // sends (status 1) never shows.
      bool lacking = status.value("Description", std::string()).find("not support") !=
                     std::string::npos;
      if (status.contains("Detailed Status")) {
        for (const auto& row : status["Detailed Status"]) {
          const std::string message = row.value("ErrMsg", std::string());
          if (message.find("not support") != std::string::npos ||
              message.find("Not Supported") != std::string::npos ||
              message.find("not supported") != std::string::npos) {
            lacking = true;
          }
          EXPECT_NE(row.value("ErrCd", 0), 1) << row.dump();
        }
      }
      if (lacking) EXPECT_EQ(json.exitCode, 255) << json.out;
    }
  }
};

TEST_F(EveryPropertyWordTest, DefaultWording) { checkEveryWord(0, true); }

TEST_F(EveryPropertyWordTest, Oem3Wording) { checkEveryWord(3, false); }

}  // namespace
