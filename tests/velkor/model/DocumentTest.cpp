// The whole configuration written as the three documents, compared with
// golden files, checked for well-formedness, and read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "FixtureTree.h"
#include "XmlCheck.h"
#include "tests/support/Golden.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/DeviceAlerts.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/support/SimpleXmlParser.h"

using modeltest::buildFixtureTree;

TEST(Documents, FullXmlOfTheFixtureTree) {
  auto tree = buildFixtureTree();
  std::string xml = modeltest::xmlTree(*tree);
  EXPECT_EQ(modeltest::xmlProblem(xml), "");
  EXPECT_GOLDEN(xml, "velkor/model/fixture-full.xml");
}

TEST(Documents, SavedXmlOfTheFixtureTree) {
  auto tree = buildFixtureTree();
  std::string xml = modeltest::xmlTree(*tree, true);
  EXPECT_EQ(modeltest::xmlProblem(xml), "");
  EXPECT_EQ(xml.find("SASPhy"), std::string::npos);
  EXPECT_EQ(xml.find("SASConnector"), std::string::npos);
  EXPECT_GOLDEN(xml, "velkor/model/fixture-saved.xml");
}

TEST(Documents, JsonOfTheFixtureTree) {
  auto tree = buildFixtureTree();
  std::string json = modeltest::jsonTree(*tree);
  nlohmann::json j;
  ASSERT_NO_THROW(j = nlohmann::json::parse(json));
  // The controller built by this program counts from one in JSON.
  EXPECT_EQ(j["System"]["Controller"][0]["controllerID"], 1);
  EXPECT_EQ(j["System"]["Controller"][0]["firmwareVersion"], "7.20 \"B\" & <rc>");
  EXPECT_EQ(j["System"]["Controller"][0]["Channel"].size(), 2u);
  EXPECT_GOLDEN(json, "velkor/model/fixture.json");
  std::string saved = modeltest::jsonTree(*tree, true);
  EXPECT_NO_THROW(nlohmann::json::parse(saved));
}

TEST(Documents, SavedConfigurationReadBackIsWrittenTheSame) {
  auto tree = buildFixtureTree();
  std::string saved = modeltest::xmlTree(*tree, true);
  std::string text = saved;  // the parser writes into its text; the tree points into it
  modeltest::TestSystem back;
  SimpleXmlParser parser(text.data(), text.size());
  back.buildChildren(parser);
  ASSERT_EQ(back.getNumAdapters(), 2u);
  EXPECT_EQ(modeltest::xmlTree(back, true), saved);

  // The dedicated spare serves logical drive 0 again, once.
  Adapter* first = back.getAdapter(0);
  ASSERT_NE(first, nullptr);
  auto* ld0 = static_cast<LogicalDrive*>(first->getLogicalDrive(0));
  ASSERT_NE(ld0, nullptr);
  EXPECT_STREQ(ld0->getName(), "R&D <mirror>");
  ASSERT_EQ(ld0->getNumAssignedSpares(), 1u);
  EXPECT_EQ(ld0->getAssignedSpare(0)->getAddr().getDeviceID(), 2u);
  EXPECT_EQ(ld0->getAssignedSpare(0)->getSpareList(), (std::vector<int32_t>{0}));
}

TEST(Documents, AlertsAreKeptOncePerCode) {
  auto tree = buildFixtureTree();
  Adapter* first = tree->getAdapter(0);
  std::vector<RaidObject*> alerts;
  first->getChildren(alerts, "DeviceAlerts", true, true);
  ASSERT_EQ(alerts.size(), 2u);
  auto* driveAlert = static_cast<DeviceAlerts*>(
      alerts[0]->getParent()->isInstanceOf("HardDrive") ? alerts[0] : alerts[1]);
  EXPECT_STREQ(driveAlert->getDeviceAlertMessage(),
               "Message : Drive is being sanitized Controller ID : 0 ( VENDOR RC-8 Physical Slot : "
               "1 ) Channel ID : 0, Device ID : 0, Enclosure ID : 1, Slot ID : 4, Connector Name : "
               "Not Applicable, WWN : 00C5005078563412 ");
  EXPECT_EQ(driveAlert->getDeviceAlertLevel(), 2);
  DeviceAlerts fresh;
  std::string a = modeltest::attributesOf(fresh);
  EXPECT_EQ(modeltest::valueOf(a, "deviceAlertLevel"), "255");
  EXPECT_EQ(modeltest::valueOf(a, "deviceAlertCode"), "2147483647");
  // A model object that is not the back end's takes no alert.
  HardDrive plain;
  EXPECT_EQ(DeviceAlerts::create(&plain, nullptr, {}, "x", static_cast<EnumDeviceAlertLevel>(0), 1),
            nullptr);
}

TEST(Documents, DamagedSavedConfigurationsNeverCrashTheReader) {
  auto tree = buildFixtureTree();
  const std::string saved = modeltest::xmlTree(*tree, true);
  uint64_t before = globalRaidObjectCounter;
  auto readDamaged = [&](std::string text) {
    modeltest::TestSystem back;
    SimpleXmlParser parser(text.data(), text.size());
    try {
      back.buildChildren(parser);
      (void)modeltest::xmlTree(back, true);  // whatever was read can be written
    } catch (const SimpleXmlException&) {
    }
  };
  // Every cut of the text, and bytes overwritten with markup characters.
  for (size_t cut = 0; cut < saved.size(); cut += 7) readDamaged(saved.substr(0, cut));
  const char marks[] = {'<', '>', '"', '/', '=', ' ', '\0', '9'};
  uint32_t seed = 12345;
  for (int round = 0; round < 400; ++round) {
    std::string text = saved;
    for (int k = 0; k < 3; ++k) {
      seed = seed * 1103515245 + 12345;
      text[(seed >> 8) % text.size()] = marks[(seed >> 4) % sizeof marks];
    }
    readDamaged(text);
  }
  EXPECT_EQ(globalRaidObjectCounter - before, 0u);
}
