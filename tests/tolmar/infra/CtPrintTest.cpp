#include "tolmar/infra/CtPrint.h"

#include <gtest/gtest.h>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"
#include "tolmar/infra/OutputFlags.h"

namespace tolmar {
namespace {

class CtPrintTest : public ::testing::Test {
 protected:
  void SetUp() override { outputFlags() = OutputFlags(); }
  void TearDown() override { outputFlags() = OutputFlags(); }
  testsupport::ScopedFakeOs os_{{.startSeconds = 1797506110,  // a Thursday in December 2026
                                 .startMicros = 123456,
                                 .fixedHost = true,
                                 .recordLocks = false}};
  testsupport::TempDir dir_{"ctprint"};
};

TEST_F(CtPrintTest, PagesTheScreenAndWaitsForAKey) {
  OsCtPrint printer;
  printer.setDest(CtPrint::kScreen);
  printer.setPaging(2);
  os_.os().keys = {'x'};
  ::testing::internal::CaptureStdout();
  printer.print("a\nb\nc\n", false);
  printer.print("no line end", false);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "a\nb\nPress <ENTER> to continue....\nc\nno line end");
  EXPECT_EQ(os_.os().keysRead, 1);
  EXPECT_EQ(printer.getLineCount(), 1);
}

TEST_F(CtPrintTest, WritesTheFileInBlocksAndOnFlush) {
  OsCtPrint printer;
  printer.setDest(CtPrint::kFile);
  std::string path = (dir_.path() / "out.txt").string();
  printer.setFileName(path);
  std::string hundred(100, 'x');
  for (int i = 0; i < 10; ++i) printer.print(hundred, false);
  EXPECT_EQ(testsupport::readFile(path), "");
  printer.print("", true);
  EXPECT_EQ(testsupport::readFile(path).size(), 1000u);
  EXPECT_EQ(printer.pendingBytes(), 0u);

  // A text that brings the pending total to 2,048 writes what was pending
  // before it and becomes the new pending content.
  printer.print(std::string(2000, 'a'), false);
  printer.print(std::string(48, 'b'), false);
  EXPECT_EQ(testsupport::readFile(path).size(), 3000u);
  EXPECT_EQ(printer.pendingBytes(), 48u);
  printer.print("tail", true);
  EXPECT_EQ(testsupport::readFile(path),
            std::string(1000, 'x') + std::string(2000, 'a') + std::string(48, 'b') + "tail");

  // A second printer appends to the same file.
  OsCtPrint again;
  again.setDest(CtPrint::kFile);
  again.setFileName(path);
  again.print("more", true);
  EXPECT_EQ(testsupport::readFile(path).size(), 3052u + 4u);
}

TEST_F(CtPrintTest, LongTextsGoStraightThrough) {
  OsCtPrint printer;
  printer.setDest(CtPrint::kFile);
  std::string path = (dir_.path() / "long.txt").string();
  printer.setFileName(path);
  printer.print("head", false);
  printer.print(std::string(5000, 'z'), false);
  EXPECT_EQ(testsupport::readFile(path), "head" + std::string(5000, 'z'));
  EXPECT_EQ(printer.pendingBytes(), 0u);
}

TEST_F(CtPrintTest, AnUnopenableFileIsReportedAtTheNextBlockWrite) {
  OsCtPrint printer;
  printer.setDest(CtPrint::kFile);
  printer.setFileName((dir_.path() / "missing" / "out.txt").string());
  printer.print("text", false);
  EXPECT_FALSE(outputFlags().fileCreateFailed);
  printer.print("", true);
  EXPECT_TRUE(outputFlags().fileCreateFailed);
}

// A device that is always full stands for a disk without space.
TEST_F(CtPrintTest, AFailedWriteMarksTheDriveFullAndStopsPagedScreenOutput) {
  OsCtPrint printer;
  printer.setDest(CtPrint::kFile | CtPrint::kScreen);
  printer.setPaging(5);
  printer.setFileName("/dev/full");
  ::testing::internal::CaptureStdout();
  printer.print("line one\n", true);
  EXPECT_TRUE(outputFlags().driveFull);
  printer.print("line two\n", false);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "line one\n");
}

}  // namespace
}  // namespace tolmar
