#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/velkor/cli/commands/FakeFacts.h"
#include "velkor/cli/commands/Catalogue.h"
#include "velkor/cli/commands/Usages.h"

namespace velkor::cli {
namespace {

using testing::FakeController;
using testing::FakeFacts;

// A controller with every feature that a usage text looks at.
FakeController everything() {
  FakeController c;
  for (const char* f :
       {"featEncryptionSupport", "featDriveWCPolicySupport", "featMetadead",
        "featControllerSanitizeSupport", "featOOBInterfaceSettingSupport",
        "featExpanderMinimumScanDurationSupport", "featBackplaneDiscoveryProtocolSupport"}) {
    c.features[f] = 1;
  }
  c.ofa = true;
  return c;
}

struct Variant {
  const char* name;
  int type;
  int mode;
  bool sw;
  long adapter;  // the named controller: 0 has every feature, 1 none, -1 none named
};

const Variant kVariants[] = {
    {"combined", 0, 0, false, -1},
    {"first family", 1, 4, false, -1},
    {"first family, featured controller", 1, 4, false, 0},
    {"second line (2)", 2, 4, false, -1},
    {"second line (2), featured controller", 2, 4, false, 0},
    {"second line (5)", 5, 4, false, -1},
    {"second line (5), plain controller", 5, 4, false, 1},
    {"second line (5), featured controller", 5, 4, false, 0},
    {"software RAID", 5, 4, true, 0},
    {"HBA mode (0)", 0, 3, false, -1},
    {"HBA mode (5), featured controller", 5, 3, false, 0},
    {"HBA mode (5), plain controller", 5, 3, false, 1},
};

std::string usageOf(const CatalogueEntry& e, const Variant& v, const ControllerFacts* facts) {
  UsageContext c;
  c.controllerType = v.type;
  c.controllerMode = v.mode;
  c.swRaid = v.sw;
  c.adapter = v.adapter;
  c.facts = facts;
  return e.usage(c);
}

TEST(UsageText, EveryKeywordAgainstItsGoldenFile) {
  FakeFacts facts({everything(), FakeController{}});
  for (size_t i = 0; i < catalogueSize(); ++i) {
    const CatalogueEntry& e = catalogue()[i];
    std::string all;
    for (const Variant& v : kVariants) {
      all += std::string("==== ") + v.name + "\n" + usageOf(e, v, &facts);
    }
    EXPECT_GOLDEN(all, std::string("velkor/usage/") + e.keyword + ".txt");
  }
}

TEST(UsageText, EveryTextStartsWithItsUsageLine) {
  FakeFacts facts({everything(), FakeController{}});
  const std::vector<std::string> leads = {" Usage: ",
                                          "Usage: ",
                                          " Usage ",
                                          " Usage:  ",
                                          " Physical  Device Usage : ",
                                          " Enclosure Device Usage : ",
                                          " Read Caching:",
                                          " Write Caching: "};
  for (size_t i = 0; i < catalogueSize(); ++i) {
    const CatalogueEntry& e = catalogue()[i];
    for (const Variant& v : kVariants) {
      std::string text = usageOf(e, v, &facts);
      ASSERT_FALSE(text.empty()) << e.keyword << " / " << v.name;
      bool led = false;
      for (const std::string& l : leads) led = led || text.rfind(l, 0) == 0;
      EXPECT_TRUE(led) << e.keyword << " / " << v.name;
      EXPECT_NE(text.find(e.keyword), std::string::npos) << e.keyword;
    }
  }
}

TEST(UsageText, VariantChoices) {
  FakeFacts facts({everything(), FakeController{}});
  auto text = [&](const char* keyword, const Variant& v) {
    return usageOf(*findCatalogueEntry(keyword), v, &facts);
  };
  auto has = [](const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
  };
  // CREATE on the second line: the encryption text only for a named controller with the feature.
  EXPECT_TRUE(has(text("CREATE", {"", 2, 4, false, 0}), "Encode <ENCODE>"));
  EXPECT_FALSE(has(text("CREATE", {"", 2, 4, false, -1}), "Encode <ENCODE>"));
  EXPECT_FALSE(has(text("CREATE", {"", 2, 4, false, 7}), "Encode <ENCODE>"));
  EXPECT_TRUE(has(text("CREATE", {"", 5, 4, true, 0}), "RAID#                 : 0, 1, 10\n"));
  // TASK with software RAID shows only the uninitialize form, even with encryption.
  std::string task = text("TASK", {"", 5, 4, true, 0});
  EXPECT_TRUE(has(task, "TASK START  <Controller#> DEVICE ALL <uninitialize> [nologs] "));
  EXPECT_FALSE(has(task, "LOGICALDRIVE"));
  // SETCACHE in HBA mode with a missing controller: the second-line HBA text.
  std::string cache = text("SETCACHE", {"", 5, 3, false, 9});
  EXPECT_TRUE(has(cache, "SETCACHE <Controller#> DEVICEALL <policy>"));
  EXPECT_FALSE(has(cache, "DRIVEWRITECACHEPOLICY"));
  // SETCONTROLLERPARAM with no controller named: base and I2CADDRESS pieces only.
  std::string param = text("SETCONTROLLERPARAM", {"", 2, 4, false, -1});
  EXPECT_TRUE(has(param, "I2CADDRESS <i2cAddress> [i2cClockSpeed]"));
  EXPECT_FALSE(has(param, "OOBINTERFACE"));
  std::string oob = text("SETCONTROLLERPARAM", {"", 5, 4, false, 0});
  EXPECT_TRUE(has(oob, "OOBINTERFACE"));
  EXPECT_FALSE(has(oob, "I2CADDRESS <i2cAddress> [i2cClockSpeed]"));
  std::string sw = text("SETCONTROLLERPARAM", {"", 5, 4, true, 1});
  EXPECT_FALSE(has(sw, "QUEUEDEPTH"));
  EXPECT_FALSE(has(sw, "I2CADDRESS"));
  // ROMUPDATE's online activation form only with activation enabled.
  EXPECT_TRUE(has(text("ROMUPDATE", {"", 5, 4, false, 0}), "OFA <OFA subcommand>"));
  EXPECT_FALSE(has(text("ROMUPDATE", {"", 5, 4, false, 1}), "OFA <OFA subcommand>"));
  // SETCONFIG follows the named controller only.
  EXPECT_TRUE(has(text("SETCONFIG", {"", 1, 4, false, 0}), "CLEARSEALVAULTCONFIG"));
  EXPECT_FALSE(has(text("SETCONFIG", {"", 5, 4, false, 1}), "CLEARSEALVAULTCONFIG"));
  // Usage texts never carry sample secrets.
  for (size_t i = 0; i < catalogueSize(); ++i) {
    for (const Variant& v : kVariants) {
      std::string t = usageOf(catalogue()[i], v, &facts);
      EXPECT_FALSE(has(t, "PASSWORD secret")) << catalogue()[i].keyword;
    }
  }
}

TEST(UsageText, NoVariantForAnUnknownClassification) {
  FakeFacts facts;
  UsageContext c;
  c.controllerType = 3;
  c.facts = &facts;
  EXPECT_EQ(usage::getConfig(c), "");
  EXPECT_EQ(usage::setControllerParam(c), "");
  EXPECT_NE(usage::sealvault(c), "") << "single-text commands print whatever the globals";
}

}  // namespace
}  // namespace velkor::cli
