#include "tolmar/infra/Writers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/Golden.h"
#include "tests/support/TempDir.h"
#include "tolmar/infra/OutputFlags.h"

namespace tolmar {
namespace {

using json::Array;
using json::Object;

class WritersTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    OutputState& s = outputState();
    closeOutputFile();
    s.outputText.clear();
    s.jsonText.clear();
    s.outputLines = 0;
    s.outputPageLength = 0;
    s.outputToFile = false;
    s.controllerReplyCount = s.controllerRepliesLeft = 0;
    s.jsonDocumentOpen = false;
    outputFlags() = OutputFlags();
  }
  static std::string print(const Object& object, int32_t format) {
    outputFlags().outputFormat = format;
    ::testing::internal::CaptureStdout();
    printResponse(object);
    finishJsonDocument();
    return ::testing::internal::GetCapturedStdout();
  }
  static std::string jsonOf(const Object& object) {
    outputFlags().outputFormat = kOutputJson;
    getCurrentWriter()->Write(object);
    std::string text = outputState().jsonText;
    outputState().jsonText.clear();
    return text;
  }
};

Object exampleObject() {
  Object drive;
  drive["ID"] = 5;
  Array drives;
  drives.Insert(drive);
  drives.Insert(Object());
  Object object;
  object["Status"] = "Success";
  object["Count"] = 2;
  object["Drives"] = drives;
  object["Empty"] = Array();
  return object;
}

TEST_F(WritersTest, JsonOfTheExampleObject) {
  EXPECT_GOLDEN(jsonOf(exampleObject()), "tolmar/infra/json_example.txt");
}

TEST_F(WritersTest, JsonEscapesEverythingAStrictParserRejects) {
  Object object;
  object["Flags&"] = json::Number(255, json::kSignedHex);
  object["&"] = "x";
  object["Text"] = std::string("a\"b\\c\t");
  object["Control"] = std::string("bell\x07 esc\x1b nul", 14) + std::string(1, '\0');
  object["Name \"quoted\""] = "v";
  object["Bytes"] = std::string("caf\xc3\xa9 \xff\xfe");
  object["Negative"] = -7;
  object["Huge"] = json::Unsigned(~0ull, json::kUnsignedInteger);
  object["Legacy Message"] = "not in JSON";
  object["Begin Table"] = "";
  std::string text = jsonOf(object);
  nlohmann::json parsed = nlohmann::json::parse(text);
  EXPECT_EQ(parsed["Flags"], 255);
  EXPECT_EQ(parsed[""], "x");
  EXPECT_EQ(parsed["Text"], "a\"b\\c\t");
  EXPECT_EQ(parsed["Control"].get<std::string>(), std::string("bell\x07 esc\x1b nul", 14) + '\0');
  EXPECT_EQ(parsed["Name \"quoted\""], "v");
  EXPECT_EQ(parsed["Bytes"], "caf\xc3\xa9 \xc3\xbf\xc3\xbe");
  EXPECT_EQ(parsed["Negative"], -7);
  EXPECT_EQ(parsed["Huge"].get<unsigned long long>(), ~0ull);
  EXPECT_FALSE(parsed.contains("Legacy Message"));
  EXPECT_FALSE(parsed.contains("Begin Table"));
  EXPECT_NE(text.find("\"a\\\"b\\\\c\\t\""), std::string::npos);
}

TEST_F(WritersTest, JsonSpecialShapes) {
  EXPECT_EQ(jsonOf(Object()), "{}");
  Object legacyOnly;
  legacyOnly["Legacy Message"] = "x";
  EXPECT_EQ(jsonOf(legacyOnly), "{\n}");
}

TEST_F(WritersTest, RepliesOfSeveralControllersFormOneDocument) {
  outputFlags().outputFormat = kOutputJson;
  outputState().controllerReplyCount = outputState().controllerRepliesLeft = 3;
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 3; ++i) {
    Object reply;
    reply["Controller"] = i;
    printResponse(reply);
  }
  finishJsonDocument();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_GOLDEN(out, "tolmar/infra/json_three_controllers.txt");
  nlohmann::json parsed = nlohmann::json::parse(out);
  ASSERT_EQ(parsed["Controllers"].size(), 3u);
  EXPECT_EQ(parsed["Controllers"][2]["Controller"], 2);
}

// A reply printed before any controller was counted (a controller number
// that does not exist) joins the same document.
TEST_F(WritersTest, EarlyRepliesStayInsideTheDocument) {
  outputFlags().outputFormat = kOutputJson;
  ::testing::internal::CaptureStdout();
  Object early;
  early["Status"] = "Failure";
  printResponse(early);
  outputState().controllerReplyCount = outputState().controllerRepliesLeft = 1;
  Object later;
  later["Status"] = "Success";
  printResponse(later);
  finishJsonDocument();
  nlohmann::json parsed = nlohmann::json::parse(::testing::internal::GetCapturedStdout());
  ASSERT_EQ(parsed["Controllers"].size(), 2u);
  EXPECT_EQ(parsed["Controllers"][1]["Status"], "Success");
}

// Counted replies that do not all come, and a reply after the last counted
// one, still leave one well-formed document.
TEST_F(WritersTest, MiscountedRepliesKeepTheDocumentWellFormed) {
  outputFlags().outputFormat = kOutputJson;
  for (int printed : {1, 3}) {
    reset();
    outputFlags().outputFormat = kOutputJson;
    outputState().controllerReplyCount = outputState().controllerRepliesLeft = 2;
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < printed; ++i) {
      Object reply;
      reply["Reply"] = i;
      printResponse(reply);
    }
    finishJsonDocument();
    std::string out = ::testing::internal::GetCapturedStdout();
    nlohmann::json parsed;
    ASSERT_NO_THROW(parsed = nlohmann::json::parse(out)) << out;
    EXPECT_EQ(parsed["Controllers"][0]["Reply"], 0);
    EXPECT_EQ(parsed["Controllers"].size(), printed == 1 ? 2u : 3u);
  }
}

TEST_F(WritersTest, TextOfTheDriveTable) {
  Object d0, d1;
  d0["EID:Slt"] = "252:0";
  d0["State"] = "Onln";
  d0["Size"] = "1.090 TB";
  d1["EID:Slt"] = "252:1";
  d1["State"] = "Onln";
  d1["Size"] = "558.406 GB";
  Array drives;
  drives.Insert(d0);
  drives.Insert(d1);
  Object object;
  object["Status"] = "Success";
  object["Drives"] = drives;
  EXPECT_GOLDEN(print(object, kOutputText), "tolmar/infra/text_drive_table.txt");
}

TEST_F(WritersTest, TextOfAnObjectTableAndSpecialNames) {
  Object status;
  status["Controller"] = 0;
  status["Status"] = "Success";
  status["Description"] = "None";
  Object object;
  object["Command Status"] = status;
  object["Legacy Message"] = "Done.";
  object["Begin Table"] = "";
  object["Ctrl"] = 0;
  object["Model"] = "X";
  object["Size"] = 1024;
  object["End Table"] = "";
  object["Object Information"] = "hidden";
  object["Flags&"] = json::Number(255, json::kSignedHex);
  EXPECT_GOLDEN(print(object, kOutputText), "tolmar/infra/text_object_table.txt");
  nlohmann::json parsed = nlohmann::json::parse(print(object, kOutputJson));
  auto reply = parsed["Controllers"][0];
  EXPECT_EQ(reply.size(), 6u);
  EXPECT_EQ(reply["Flags"], 255);
}

TEST_F(WritersTest, TextOfNestedRows) {
  Object p0, p1;
  p0["ID"] = 1;
  p1["ID"] = 2;
  p1["Rate"] = json::Unsigned(12, json::kUnsignedInteger);
  Array ports0, ports1;
  ports0.Insert(p0);
  ports1.Insert(p1);
  Object e0, e1;
  e0["Name"] = "a";
  e0["Ports"] = ports0;
  e1["Name"] = "bb";
  e1["Ports"] = ports1;
  Array enclosures;
  enclosures.Insert(e0);
  enclosures.Insert(e1);
  Object object;
  object["Enclosures"] = enclosures;
  object["Scalars"] = Array();
  Array strings;
  strings.Insert("s");
  object["Strings"] = strings;
  object["Wrapped"] = json::String(std::string(100, 'w'), json::kStringWrapped);
  object["Hex"] = json::Number(26, json::kSignedHex);
  EXPECT_GOLDEN(print(object, kOutputText), "tolmar/infra/text_nested_rows.txt");
}

// Rows with fewer members than the table has columns show blanks, never
// the cells of the row before; members beyond the last column are ignored.
TEST_F(WritersTest, ShortRowsShowBlankCells) {
  Object full, shorter, longer;
  full["A"] = "a1";
  full["B"] = "b1";
  shorter["A"] = "a2";
  longer["A"] = "a3";
  longer["B"] = "b3";
  longer["C"] = "c3";
  Array rows;
  rows.Insert(full);
  rows.Insert(shorter);
  rows.Insert(longer);
  rows.Insert(json::UnknownElement("not a row"));
  Object object;
  object["Rows"] = rows;
  EXPECT_EQ(print(object, kOutputText),
            "\nRows :\n====\n\n------\nA  B  \n------\na1 b1 \na2    \na3 b3 \n------\n\n");
}

TEST_F(WritersTest, LongTextLeavesInBlocks) {
  outputFlags().outputFormat = kOutputText;
  ::testing::internal::CaptureStdout();
  appendOutput(std::string(5000, 't'));
  EXPECT_TRUE(outputState().outputText.empty());
  EXPECT_EQ(::testing::internal::GetCapturedStdout().size(), 5000u);
}

TEST_F(WritersTest, TextGoesToTheOutputFileWhenAsked) {
  testsupport::TempDir dir("writers");
  outputState().outputToFile = true;
  outputState().outputFileName = (dir.path() / "out.txt").string();
  Object object;
  object["Status"] = "Success";
  EXPECT_EQ(print(object, kOutputText), "");
  closeOutputFile();
  EXPECT_EQ(dir.read("out.txt"), "Status = Success\n");

  outputState().outputFileName = (dir.path() / "no" / "out.txt").string();
  print(object, kOutputText);
  EXPECT_TRUE(outputFlags().fileCreateFailed);
}

}  // namespace
}  // namespace tolmar
