#include "velkor/cli/commands/Catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tests/support/Golden.h"
#include "tests/velkor/cli/commands/FakeFacts.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/commands/CatalogueCommand.h"

namespace velkor::cli {
namespace {

using testing::FakeController;
using testing::FakeFacts;

struct Globals {
  int type = 0;
  int mode = 0;
  bool sw = false;
  bool connectorModify = false;
  const char* app = "";
};

void apply(const Globals& g) {
  resetGlobals();
  controllerType = g.type;
  controllerMode = g.mode;
  isControllerSWRAID = g.sw;
  isConnectorModeModifySupported = g.connectorModify;
  std::snprintf(appName, sizeof appName, "%s", g.app);
}

std::set<std::string> hiddenKeywords(const HideInput& in) {
  std::set<std::string> hidden;
  for (size_t i = 0; i < catalogueSize(); ++i) {
    if (catalogue()[i].hidden(in)) hidden.insert(catalogue()[i].keyword);
  }
  return hidden;
}

std::string menu(const HideInput& in) {
  std::string out;
  for (size_t i = 0; i < catalogueSize(); ++i) {
    if (!catalogue()[i].hidden(in)) out += menuLine(catalogue()[i]);
  }
  return out;
}

TEST(Catalogue, SeventyNineCommandsInRegistrationOrder) {
  ASSERT_EQ(catalogueSize(), 79u);
  auto commands = makeCommands();
  ASSERT_EQ(commands.size(), 79u);
  std::set<std::string> keywords;
  for (size_t i = 0; i < commands.size(); ++i) {
    auto* c = static_cast<CatalogueCommand*>(commands[i].get());
    EXPECT_EQ(&c->entry(), &catalogue()[i]);
    keywords.insert(catalogue()[i].keyword);
  }
  EXPECT_EQ(keywords.size(), 79u) << "one keyword per command, no aliases";
  EXPECT_STREQ(catalogue()[0].keyword, "ATAPASSWORD");
  EXPECT_STREQ(catalogue()[78].keyword, "VERIFYWRITE");
}

TEST(Catalogue, KeywordsMatchWholeWordsInAnyCase) {
  auto commands = makeCommands();
  auto matches = [&](const char* word) {
    std::string found;
    for (auto& c : commands) {
      if (c->hasName(word)) {
        found = static_cast<CatalogueCommand*>(c.get())->entry().keyword;
        break;
      }
    }
    return found;
  };
  EXPECT_EQ(matches("getconfig"), "GETCONFIG");
  EXPECT_EQ(matches("GetConfig"), "GETCONFIG");
  EXPECT_EQ(matches("GETCONF"), "");
  EXPECT_EQ(matches("GETVERSIONS"), "");
  EXPECT_EQ(matches("getversion"), "GETVERSION");
  EXPECT_EQ(matches("consistencycheck"), "CONSISTENCYCHECK");
  EXPECT_EQ(matches("DRIVERUPDATE"), "");
}

TEST(Catalogue, MenuLineShapes) {
  struct Case {
    const char* keyword;
    const char* line;
  } cases[] = {
      {"GETCONFIG", " GETCONFIG               | prints controller information\n"},
      {"GETOBSICONFIG", "GETOBSICONFIG          |\tgets the OBSI configuration\n"},
      {"MFGUPDATE", "MFGUPDATE              | updates manufacturing sector on the controller\n"},
      {"SETMONITORLOGSEVERITY",
       " SETMONITORLOGSEVERITY          | sets the controller's monitor log severity level\n"},
      {"QUICKSTOWWRITECACHE",
       " QUICKSTOWWRITECACHE         | toggles controller Quickstow writecache mode\n"},
      {"SETCONNECTORMODE", " SETCONNECTORMODE\t | changes connector mode settings \n"},
      {"REQUERY",
       " REQUERY                 | requeries the devices to get updated firmware information \n "},
  };
  for (const Case& c : cases) {
    const CatalogueEntry* e = findCatalogueEntry(c.keyword);
    ASSERT_NE(e, nullptr) << c.keyword;
    EXPECT_EQ(menuLine(*e), c.line) << c.keyword;
  }
}

TEST(Catalogue, SoftwareRaidHidesItsCommands) {
  apply({5, 4, true});
  FakeFacts facts({FakeController{}});
  std::set<std::string> hidden = hiddenKeywords({&facts, -1});
  for (const char* k : {"ROMUPDATE", "MODIFY", "SMP", "EXPANDERLIST", "EXPANDERUPGRADE",
                        "SLOTCONFIG", "SPLITMIRROR", "SETQUICKSTOW", "RESETSTATISTICSCOUNTERS",
                        "SETSTATSDATACOLLECTION", "SETCONNECTORMODE", "SETCONTROLLERMODE"}) {
    EXPECT_TRUE(hidden.count(k)) << k;
  }
  resetGlobals();
}

TEST(Catalogue, FeatureRules) {
  FakeController power{{{"featPowerModeSupport", 1}}};
  FakeController crypt{{{"featEncryptionSupport", 1}}};
  FakeController plain{};
  FakeController multiMode{};
  FakeController oneMode{{}, true};
  struct Case {
    const char* name;
    Globals g;
    std::vector<FakeController> controllers;
    bool library;
    long adapter;
    const char* keyword;
    bool hidden;
  } cases[] = {
      // SETPOWER
      {"power, no number, a controller has it", {5}, {plain, power}, true, -1, "SETPOWER", false},
      {"power, no number, none has it", {5}, {plain}, true, -1, "SETPOWER", true},
      {"power, named lacks it", {5}, {plain, power}, true, 0, "SETPOWER", true},
      {"power, named has it", {5}, {plain, power}, true, 1, "SETPOWER", false},
      {"power, named missing, type 2", {2}, {power}, true, 7, "SETPOWER", true},
      {"power, no library, software RAID", {5, 4, true}, {}, false, -1, "SETPOWER", true},
      // encryption
      {"sealvault, no number, one has it", {1}, {plain, crypt}, true, -1, "SEALVAULT", false},
      {"sealvault, no number, none", {5}, {plain}, true, -1, "SEALVAULTKEY", true},
      {"sealvault, named lacks", {5}, {plain, crypt}, true, 0, "SEALVAULTACCOUNTS", true},
      {"sealvault, named has, type 5", {5}, {crypt}, true, 0, "SEALVAULT", false},
      {"sealvault, named has, type 2", {2}, {crypt}, true, 0, "SEALVAULT", true},
      {"sealvault, named has, type 5 sw", {5, 4, true}, {crypt}, true, 0, "SEALVAULT", true},
      // SETCONNECTORMODE
      {"connector, all one mode", {5}, {oneMode}, true, -1, "SETCONNECTORMODE", true},
      {"connector, one multi mode", {0}, {oneMode, multiMode}, true, -1, "SETCONNECTORMODE", false},
      {"connector, named one mode", {0}, {oneMode, multiMode}, true, 0, "SETCONNECTORMODE", true},
      {"connector, named missing, type 1", {1}, {multiMode}, true, 5, "SETCONNECTORMODE", true},
      {"connector, named, hba without modify",
       {5, 3},
       {multiMode},
       true,
       0,
       "SETCONNECTORMODE",
       true},
      {"connector, named, hba with modify",
       {5, 3, false, true},
       {multiMode},
       true,
       0,
       "SETCONNECTORMODE",
       false},
      {"connector, no library, type 1", {1}, {}, false, -1, "SETCONNECTORMODE", true},
      // SETCONTROLLERMODE
      {"mode, none at all", {0}, {}, true, -1, "SETCONTROLLERMODE", true},
      {"mode, one multi mode", {5}, {multiMode}, true, -1, "SETCONTROLLERMODE", false},
      {"mode, named multi, type 5 modify",
       {5, 4, false, true},
       {multiMode},
       true,
       0,
       "SETCONTROLLERMODE",
       true},
      {"mode, named multi, type 1", {1}, {multiMode}, true, 0, "SETCONTROLLERMODE", false},
      // appName rules
      {"uart as pro", {0, 0, false, false, "VELKOR-PRO"}, {}, true, -1, "UARTLOG", false},
      {"uart plain", {0}, {}, true, -1, "UARTLOG", true},
      {"exception second line", {5}, {}, true, -1, "GETEXCEPTION", true},
      {"exception second line pro",
       {5, 0, false, false, "velkor-pro"},
       {},
       true,
       -1,
       "GETEXCEPTION",
       false},
  };
  for (const Case& c : cases) {
    apply(c.g);
    FakeFacts facts(c.controllers);
    HideInput in{c.library ? &facts : nullptr, c.adapter};
    const CatalogueEntry* e = findCatalogueEntry(c.keyword);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->hidden(in), c.hidden) << c.name;
  }
  resetGlobals();
}

TEST(Catalogue, CommandListPerClassification) {
  FakeController plain{};
  struct Case {
    const char* name;
    Globals g;
  } cases[] = {
      {"combined", {0}},
      {"first_family", {1, 4}},
      {"second_line_named", {2, 4}},
      {"second_line", {5, 4}},
      {"software_raid", {5, 0, true}},
      {"hba", {0, 3}},
      {"pro_second_line", {5, 4, false, false, "velkor-pro"}},
  };
  std::string all;
  for (const Case& c : cases) {
    apply(c.g);
    FakeFacts facts({plain});
    all += std::string("== ") + c.name + "\n" + menu({&facts, -1});
  }
  resetGlobals();
  EXPECT_GOLDEN(all, "velkor/menu_by_classification.txt");
}

}  // namespace
}  // namespace velkor::cli
