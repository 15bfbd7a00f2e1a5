#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/HardwareLogPrinter.h"
#include "velkor/cli/display/XmlTablePrinter.h"

namespace velkor::cli {
namespace {

std::string table(const char* xml) {
  StringDisplayStream s;
  printXML(xml, &s);
  return s.text();
}

std::string statistics(const char* xml) {
  StringDisplayStream s;
  printStatisticsData(xml, &s);
  return s.text();
}

TEST(XmlTable, Layout) {
  EXPECT_EQ(table(""), "");
  EXPECT_EQ(table("\xc3<Root a=\"1\"/>"), "");
  std::string root = table("<Root alpha=\"1\" beta=\"two\"/>");
  std::string expected = "\n   Root" + std::string(32, ' ') + "\n" + std::string(6, ' ') +
                         " alpha " + std::string(42, '.') + " 1\n" + std::string(6, ' ') +
                         " beta " + std::string(43, '.') + " two\n";
  EXPECT_EQ(root, expected);
  // Siblings after an empty element stand at the same depth.
  std::string nested = table("<A><B x=\"1\"/><C y=\"2\"/></A>");
  EXPECT_NE(nested.find("\n      B"), std::string::npos);
  EXPECT_NE(nested.find("\n      C"), std::string::npos);
  EXPECT_NE(nested.find("\n" + std::string(9, ' ') + " y "), std::string::npos);
  // More closing tags than opening ones: no indentation, and the scan ends.
  std::string negative = table("</A></B><C z=\"3\"/>");
  EXPECT_NE(negative.find("\n z " + std::string(46, '.') + " 3\n"), std::string::npos);
  // Cut an overlong value at 79 characters; a text that ends inside a value stops quietly.
  std::string longValue = table(("<R v=\"" + std::string(100, 'x') + "\"/>").c_str());
  EXPECT_NE(longValue.find(" " + std::string(79, 'x') + "\n"), std::string::npos);
  EXPECT_EQ(longValue.find(std::string(80, 'x')), std::string::npos);
  EXPECT_EQ(table("<R v=\"unterminated"), "\n   R" + std::string(35, ' ') + "\n");
}

TEST(XmlTable, DocumentsAgainstGolden) {
  const char* config =
      "<Configuration version=\"1\">\n"
      " <Controller controllerID=\"0\" name=\"Ctrl\">\n"
      "  <PhysicalDevice channelID=\"0\"\tdeviceID=\"65539\" size=\"100\"/>\n"
      "  <LogicalDrive logicalDriveID=\"1\" name=\"\"/>\n"
      " </Controller>\n"
      "</Configuration>\n";
  const char* stats =
      "<ControllerLog controllerID=\"1\" type=\"stats\" unknownAttr=\"x\">"
      "<statslog><controllerstats statsVersion=\"3\" ldCount=\"2\" other=\"9\"/>"
      "<interCmdTime cmdTimeUsec16=\"5\" cmdTimeSec2=\"6\"/>"
      "<readCmdSize rCmdSize512=\"7\"/>"
      "<physicaldrivestats channel=\"0\" id=\"4\" mediumErrCnt=\"1\"/>"
      "<DRAMCacheStats dramCacheFlushes=\"8\"/>"
      "<outCmds cmdCnt512=\"11\"/></statslog></ControllerLog>";
  EXPECT_GOLDEN(table(config) + "====\n" + statistics(stats), "velkor/display/xml_tables.txt");
  std::string s = statistics(stats);
  EXPECT_NE(s.find("Controller statistics"), std::string::npos);
  EXPECT_NE(s.find("Statistics version" + std::string(31, '.') + " 3\n"), std::string::npos);
  EXPECT_NE(s.find(" Inter-IO times (usecs) 16" + std::string(23, '.') + " 5\n"),
            std::string::npos);
}

TEST(HardwareLog, KnownAttributesOnly) {
  std::string doc =
      "<ControllerHardwareLog controllerID=\"2\" deviceName=\"Model X\" version=\"abc\" "
      "serialNumber=\"SN1\" ControllerID=\"9\">"
      "<HardwareLog hardwareType=\"1\" hardwareStatus=\"3\">"
      "<FenlowBackupLog nandNumBlocks=\"4096\" nandNumBadBlocks=\"2\" asciiLogData=\"fenlow ok\"/>"
      "</HardwareLog>"
      "<HardwareLog hardwareStatus=\"129\"/>"
      "<HardwareLog hardwareType=\"2\" hardwareStatus=\"1\">"
      "<CacheMemoryLog correctableErrorCount=\"1\" noncorrectableErrorCount=\"0\" "
      "initScrubCorrectableErrorCount=\"5\" initScrubNonCorrectableErrorCount=\"6\" "
      "asciiLogData=\"cache text\"/>"
      "<NvsramLog nvsramCrcComparison=\"0\" asciiLogData=\"nv\"/>"
      "<NvsramLog nvsramCrcComparison=\"7\"/>"
      "</HardwareLog>"
      "</ControllerHardwareLog>"
      "<HardwareLog hardwareType=\"3\"/>";
  StringDisplayStream s;
  CONFIGOUT = &s;
  printHardwareLog(doc.data(), doc.size());
  CONFIGOUT = standardOutputStream();
  EXPECT_GOLDEN(s.text(), "velkor/display/hardware_log.txt");
  EXPECT_EQ(s.text().find("NVSRAM\n"), std::string::npos) << "nothing after the log's end";
}

TEST(HardwareLog, MalformedDocumentEndsQuietly) {
  std::string doc = "<ControllerHardwareLog controllerID=\"1\" <<<";
  StringDisplayStream s;
  CONFIGOUT = &s;
  printHardwareLog(doc.data(), doc.size());
  CONFIGOUT = standardOutputStream();
  EXPECT_EQ(s.text().rfind("\nController Hardware Log\n", 0), 0u);
}

}  // namespace
}  // namespace velkor::cli
