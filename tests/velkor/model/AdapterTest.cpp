#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "XmlCheck.h"
#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/TemperatureSensor.h"
#include "velkor/support/SimpleXmlParser.h"

using modeltest::Node;

namespace {

// Gives the tests the access the back end has.
class TestAdapter : public Adapter {
 public:
  using Adapter::biosVersion_;
  using Adapter::extendedLimits_;
  using Adapter::extendedLimitVersion_;
  using Adapter::failedControllerLockupCode_;
  using Adapter::hostBusSpeed_;
  using Adapter::maxSimpleVolumes_;
  using Adapter::phyCount_;
  using Adapter::quickstowAlgoInfo_;
  TestAdapter() = default;
  explicit TestAdapter(SimpleXmlParser& p) : Adapter(p) {}
};

std::string full(const Adapter& a, bool json = false) {
  char* text = nullptr;
  if (json) {
    JSONWriter w(&text);
    a.writeTo(&w);
    return text;
  }
  XMLWriter w(&text);
  a.writeTo(&w);
  return text;
}

std::string attributeValue(const std::string& attrs, const std::string& name) {
  std::string key = " " + name + "=\"";
  size_t p = attrs.find(key);
  if (p == std::string::npos) return "<absent>";
  p += key.size();
  return attrs.substr(p, attrs.find('"', p) - p);
}

// Reads one Controller element through the XML constructor.
std::unique_ptr<TestAdapter> readBack(std::string text) {
  SimpleXmlParser parser(text.data(), text.size());
  parser.parseNext();
  return std::make_unique<TestAdapter>(parser);
}

}  // namespace

TEST(Adapter, InitialPropertiesAndCopies) {
  TestAdapter a;
  EXPECT_EQ(a.getSasHDCacheMode(), 3);
  EXPECT_EQ(a.getFunctionalMode(), 6);
  EXPECT_EQ(a.getRebuildPriority(), 4);
  EXPECT_EQ(a.getQueueDepth(), -1);
  EXPECT_EQ(a.getMaxPassthroughBufferSize(), 262144);
  EXPECT_STREQ(a.getCacheRatio(), "Not Applicable");
  EXPECT_STREQ(a.getArrayCount(), "NA");
  EXPECT_EQ(a.getBatteryTemperature(), 0x7FFFFFFF);
  EXPECT_EQ(a.getpmStayAwakeMainEnabled(), a.isPMStayAwakeMainEnabled());

  a.failedControllerLockupCode_ = "0x1234";
  a.hostBusSpeed_ = 8;
  a.phyCount_ = 16;
  a.setFeatures(std::make_unique<AdapterFeatures>());
  a.setFeature(featRaid5, 1);
  a.addChild(new Node("Thing"));
  Adapter copy(a);
  EXPECT_STREQ(copy.getFailedControllerLockupCode(), "");
  EXPECT_EQ(copy.getHostBusSpeed(), 8);
  EXPECT_EQ(copy.getPhyCount(), 0u);
  EXPECT_TRUE(copy.childList().empty());
  EXPECT_EQ(copy.getFeature(featRaid5), 0);
  EXPECT_TRUE(a.isRedundantRaidLevelSupported());
  EXPECT_FALSE(copy.isRedundantRaidLevelSupported());
  a.deleteAllChildren();
}

TEST(Adapter, Limits) {
  TestAdapter a;
  for (int i = 0; i < Adapter::kExtendedLimitCount; ++i)
    a.extendedLimits_[i] = static_cast<uint16_t>(100 + i);
  a.maxSimpleVolumes_ = 7;
  struct Case {
    uint16_t version;
    int limit;
    int expected;
  };
  const Case cases[] = {{0, 29, 4}, {0, 13, 0}, {0, 12, 0}, {1, 13, 100}, {1, 29, 116}, {1, 12, 7},
                        {2, 29, 4}, {2, 13, 0}, {0, 0, 0},  {0, 8, 0},    {0, 31, 0}};
  for (const Case& c : cases) {
    a.extendedLimitVersion_ = c.version;
    EXPECT_EQ(a.getLimit(static_cast<Limit>(c.limit)), c.expected)
        << "version " << c.version << " limit " << c.limit;
  }
  for (int n : {1, 2, 3, 4, 5, 6, 7, 10}) {
    a.setLimit(static_cast<Limit>(n), 40 + n);
    EXPECT_EQ(a.getLimit(static_cast<Limit>(n)), 40 + n) << n;
  }
  EXPECT_EQ(a.getMaxTargetID(), 45);
  a.setLimit(kLimitMaxSimpleVolumes, 99);
  a.setLimit(kLimitMaxParallelConsistencyChecks, 99);
  a.extendedLimitVersion_ = 1;
  EXPECT_EQ(a.getLimit(kLimitMaxSimpleVolumes), 7);
  EXPECT_EQ(a.getLimit(kLimitMaxParallelConsistencyChecks), 0);
}

TEST(Adapter, AdapterTypeSetsTheLibraryType) {
  const std::pair<int, int> cases[] = {{1, 5},      {17, 5},     {0x20, 5},  {18, 0},
                                       {0x101, 6},  {0x103, 6},  {0x104, 0}, {0x200, 7},
                                       {0x300, 10}, {0x400, 8},  {0x500, 9}, {0x600, 11},
                                       {0x700, 12}, {0x800, 13}, {0, 0}};
  for (const auto& [type, library] : cases) {
    Adapter a;
    a.setAdapterType(static_cast<EnumAdapterType>(type));
    EXPECT_EQ(a.getAdapterType(), type);
    EXPECT_EQ(a.getAddr2().getKestlibType(), library) << type;
  }
}

TEST(Adapter, IndexListsByKind) {
  Adapter a;
  a.getAddr2().setAdapterID(3);
  a.getAddr2().setKestlibType(KESTLIB_TYPE_VELK);
  auto* sas = new Node("SASChannel", "Channel", "Channel");
  auto* drive = new Node("HardDrive", "HardDrive", "PhysicalDevice");
  auto* enclosure = new Node("Enclosure", "Enclosure", "PhysicalDevice");
  auto* tape = new Node("TapeDrive", "TapeDrive", "PhysicalDevice");
  sas->addChild(drive);
  sas->addChild(enclosure);
  sas->addChild(tape);
  a.addChild(sas);
  auto* array = new Node("Array");
  auto* ld = new Node("LogicalDrive");
  auto* nested = new Node("LogicalDrive");
  ld->addChild(nested);
  array->addChild(ld);
  a.addChild(array);
  a.addChild(new Node("SASConnector"));

  EXPECT_EQ(a.getNumChannels(), 1u);
  EXPECT_EQ(a.getNumSASChannels(), 1u);
  EXPECT_EQ(a.getNumSATAChannels(), 0u);
  EXPECT_EQ(a.getHardDrive(0), drive);
  EXPECT_EQ(a.getNumPhysicalDevices(), 3u);
  EXPECT_EQ(a.getEnclosure(0), enclosure);
  EXPECT_EQ(a.getNumOtherDevices(), 1u);
  EXPECT_EQ(a.getOtherDevice(0), tape);
  EXPECT_EQ(a.getNumLogicalDrives(), 1u);  // the nested one is not listed
  EXPECT_EQ(a.getLogicalDrive(0), ld);
  EXPECT_EQ(a.getNumSASConnector(), 1u);
  EXPECT_EQ(a.getChannel(a.getNumChannels()), nullptr);
  EXPECT_EQ(a.getOnBoardExpandersWWN(2), nullptr);
  // Every descendant takes the controller's number and library type.
  EXPECT_EQ(nested->getAddr().getAdapterID(), 3u);
  EXPECT_EQ(drive->getAddr2().getKestlibType(), KESTLIB_TYPE_VELK);
  a.deleteAllChildren();
}

TEST(Adapter, FullFormIsWellFormedAndOrdered) {
  TestAdapter a;
  a.getAddr2().setAdapterID(0);
  std::string xml = "<Controller" + full(a) + "/>";
  EXPECT_EQ(modeltest::xmlProblem(xml), "");
  EXPECT_EQ(xml.find("<Controller typeName=\"Adapter\" attachmentType=\"none\" controllerID=\"0\""
                     " controllerWWN=\"Not Applicable\" controllerType=\"0\""),
            0u);
  EXPECT_EQ(attributeValue(xml, "biosHaltOnMissingDriveCount"), "2147483647");
  EXPECT_EQ(attributeValue(xml, "extendedLimitVersion"), "<absent>");
  EXPECT_EQ(attributeValue(xml, "onBoardExpanders"), "<absent>");
  EXPECT_EQ(attributeValue(xml, "QuickstowAlgoInfoValues"), "<absent>");
  // The last attribute of the base element.
  EXPECT_NE(xml.find(" smartPollSetting=\"255\"/>"), std::string::npos);
  auto j = nlohmann::json::parse("{" + full(a, true).substr(0, full(a, true).size() - 1) + "}");
  EXPECT_EQ(j["controllerType"], 0);
  EXPECT_EQ(j["unattended"], false);
}

TEST(Adapter, OptionalGroups) {
  TestAdapter a;
  a.setFeatures(std::make_unique<AdapterFeatures>());
  const uint8_t slot1[8] = {0x50, 0x00, 0x0d, 0x1e, 0x00, 0x00, 0x00, 0x01};
  a.setOnBoardExpandersWWN(1, slot1);
  a.extendedLimitVersion_ = 1;
  a.setFeature(featSSDCachingConfigCacheLineSupport, 1);
  a.quickstowAlgoInfo_[1] = {1, 2, 3, 4, 5, 6};
  std::string xml = full(a);
  EXPECT_EQ(attributeValue(xml, "onBoardExpanders"), "50000d1e00000001");
  EXPECT_EQ(attributeValue(xml, "extendedLimitVersion"), "1");
  EXPECT_EQ(attributeValue(xml, "maxArraysPerDrive"), "0");
  EXPECT_NE(xml.find(" QuickstowAlgoInfoValues=\";1,2,3,4,5,6\""), std::string::npos);
  // The same raw text stays valid in JSON.
  std::string json = full(a, true);
  EXPECT_NO_THROW(nlohmann::json::parse("{" + json.substr(0, json.size() - 1) + "}"));

  // Read back, the only slot written fills slot 0; the extended limits are
  // not restored.
  auto back = readBack("<Controller" + xml + "/>");
  EXPECT_EQ(std::memcmp(back->getOnBoardExpandersWWN(0), slot1, 8), 0);
  EXPECT_EQ(back->getLimit(kLimitMaxArraysPerDrive), 4);
}

TEST(Adapter, OnBoardExpandersReading) {
  struct Case {
    const char* value;
    const char* slot0;
    const char* slot1;
  };
  const Case cases[] = {
      {"0102030405060708,1112131415161718,2122232425262728", "0102030405060708",
       "1112131415161718"},
      {"0102030405060708,", "0102030405060708", "0000000000000000"},
      {"01020304", "0000000000000000", "0000000000000000"},  // too short: nothing
      {"0102030405060708,1112", "0102030405060708", "0000000000000000"},
  };
  auto hex = [](const uint8_t* b) {
    char s[17];
    for (int i = 0; i < 8; ++i) std::snprintf(s + 2 * i, 3, "%02x", b[i]);
    return std::string(s);
  };
  for (const Case& c : cases) {
    auto a = readBack(std::string("<Controller onBoardExpanders=\"") + c.value + "\"/>");
    EXPECT_EQ(hex(a->getOnBoardExpandersWWN(0)), c.slot0) << c.value;
    EXPECT_EQ(hex(a->getOnBoardExpandersWWN(1)), c.slot1) << c.value;
  }
}

TEST(Adapter, ReadingRules) {
  struct Case {
    const char* attributes;
    std::function<bool(const Adapter&)> check;
    const char* what;
  };
  const std::vector<Case> cases = {
      {"ddrCachePreservationEnabled=\"true\"",
       [](const Adapter& a) { return !a.IsDDRCachePreservationEnabled(); }, "true is no value"},
      {"ddrCachePreservationEnabled=\"Enabled\"",
       [](const Adapter& a) { return a.IsDDRCachePreservationEnabled(); }, "Enabled sets"},
      {"defaultLDTaskPriority=\"3\"",
       [](const Adapter& a) { return a.getDefaultLDTaskPriority() == 0; }, "priority 3 refused"},
      {"defaultLDTaskPriority=\"2\"",
       [](const Adapter& a) { return a.getDefaultLDTaskPriority() == 2; }, "priority 2 taken"},
      {"copyBackEnabled=\"TRUE\"", [](const Adapter& a) { return !a.IsCopyBackEnabled(); },
       "exact true only"},
      {"copyBackEnabled=\"true\"", [](const Adapter& a) { return a.IsCopyBackEnabled(); },
       "exact true"},
      {"unattended=\"TRUE\"", [](const Adapter& a) { return a.isUnattended(); },
       "plain bool takes T"},
      {"longSerialNum=\"5\" fsaLongSerialNum=\"6\"",
       [](const Adapter& a) { return a.getLongSerialNum() == 6; }, "second serial wins"},
      {"maxChannels=\"8\" maxID=\"15\" maxGlobalSpares=\"4\"",
       [](const Adapter& a) {
         return a.getLimit(kLimitMaxChannels) == 8 && a.getMaxTargetID() == 15 &&
                a.getLimit(kLimitMaxGlobalSpares) == 4;
       },
       "limits"},
      {"controllerType=\"1280\" kestlibType=\"9\" controllerID=\"2\"",
       [](const Adapter& a) {
         return a.getAdapterType() == 0x500 && a.getAddr2().getKestlibType() == 9 &&
                a.getAddr().getAdapterID() == 2;
       },
       "ids"},
      {"deviceVendor=\"0123456789012345678901234567890123456789\"",
       [](const Adapter& a) {
         return std::string(a.getDeviceVendor()) == "0123456789012345678901234567890";
       },
       "texts are cut to their field"},
      {"",
       [](const Adapter& a) {
         return std::string(a.getFailedControllerLockupCode()) == "Not Applicable";
       },
       "lockup code starts as Not Applicable"},
      {"featRaid5=\"1\"", [](const Adapter& a) { return a.getFeature(featRaid5) == 1; },
       "features"},
  };
  for (const Case& c : cases) {
    auto a = readBack(std::string("<Controller ") + c.attributes + "></Controller>");
    EXPECT_TRUE(c.check(*a)) << c.what;
  }
}

TEST(Adapter, ReadableAttributesOfASecondLineController) {
  TestAdapter a;
  a.setFeatures(std::make_unique<AdapterFeatures>());
  a.setFeature(featVantleArrayController, 1);
  auto* device = new faketree::Node("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "AC:", "1",
                                    faketree::newRegistry());
  faketree::set(*device, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK");
  faketree::set(*device, "ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_LOCKED_UP");
  faketree::set(*device, "ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_VANTLEARRAY");
  faketree::set(*device, "ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_WRITE_BACK");
  faketree::set(*device, "ATTR_NAME_SURVIVAL_MODE_ENABLED",
                "ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE");
  a.setVantleArrayAdapterDevicePtr(Common::shared_ptr<Core::Device>(device));

  // Only a controller built by this program writes them.
  EXPECT_EQ(attributeValue(full(a), "cacheStatusAsString"), "<absent>");
  a.getAddr2().setAppName("Velkor");
  std::string xml = full(a);
  EXPECT_EQ(attributeValue(xml, "controllerStatusAsString"), "Not Ok");
  EXPECT_EQ(attributeValue(xml, "controllerStateAsString"), "Locked Up");
  EXPECT_EQ(attributeValue(xml, "functionalModeAsString"), "RAID (Hide RAW)");
  EXPECT_EQ(attributeValue(xml, "cacheStatusAsString"), "Write Back");
  EXPECT_EQ(attributeValue(xml, "survivalModeAsString"), "Enabled");
  EXPECT_EQ(attributeValue(xml, "queueDepthAsString"), "<absent>");
}

TEST(Adapter, SavedFormChoosesItsListByControllerLine) {
  TestAdapter first;
  first.getAddr2().setAdapterID(0);
  first.getAddr2().setKestlibType(KESTLIB_TYPE_VELK);
  char* t1 = nullptr;
  XMLWriter w1(&t1);
  first.writeToXML(&w1);
  std::string s1 = t1;
  EXPECT_EQ(attributeValue(s1, "biosVersion"), "Not Applicable");
  EXPECT_EQ(attributeValue(s1, "tavorVersion"), "<absent>");

  TestAdapter second;
  second.setFeatures(std::make_unique<AdapterFeatures>());
  second.setFeature(featVantleArrayController, 1);
  char* t2 = nullptr;
  XMLWriter w2(&t2);
  second.writeToXML(&w2);
  std::string s2 = t2;
  EXPECT_EQ(attributeValue(s2, "tavorVersion"), "Not Applicable");
  EXPECT_EQ(attributeValue(s2, "biosVersion"), "<absent>");
  EXPECT_NE(s2.find(" hasLogicalDriveInAbnormalState=\"false\""), std::string::npos);
}

TEST(Adapter, OperationsAreTheBackEndsAndAnswerNotSupported) {
  Adapter a;
  LogicalDriveSpec spec;
  EXPECT_EQ(a.createLogicalDrive(spec, false).GetReturnCode(), -1);
  EXPECT_EQ(a.setRebuildPriority(static_cast<EnumPriorityLevel>(2)).GetReturnCode(), -1);
  EXPECT_EQ(a.encryptionLogin(static_cast<EnumEncryptionAccountRole>(0), "secret").GetReturnCode(),
            -1);
  bool paused = true;
  EXPECT_EQ(a.isPaused(paused).GetReturnCode(), -1);
  EXPECT_TRUE(paused);
  unsigned long long size = 77;
  EXPECT_EQ(a.getQuickstowMaxSize(&size).GetReturnCode(), -1);
  EXPECT_EQ(size, 77u);
  EXPECT_EQ(a.getRebuildPriority(), 4);
  ProgressCollection progress;
  EXPECT_EQ(a.getProgress(progress).GetReturnCode(), -1);
  EXPECT_EQ(progress.getProgressCount(), 0u);
}

TEST(TemperatureSensor, DefaultsCopiesAndTheControllerList) {
  TemperatureSensor s;
  std::string a = modeltest::attributesOf(s);
  EXPECT_EQ(modeltest::valueOf(a, "sensorID"), "2147483647");
  EXPECT_EQ(modeltest::valueOf(a, "temperatureSensorLocation"), "8");
  EXPECT_EQ(modeltest::attributesOf(TemperatureSensor(s)), a);
  EXPECT_EQ(modeltest::attributesOf(s, true), "");
  Adapter ctl;
  auto* sensor = new TemperatureSensor;
  ctl.addChild(sensor);
  EXPECT_EQ(ctl.getTemperatureSensor(0), sensor);
  EXPECT_EQ(ctl.getTemperatureSensorVec().size(), 1u);
  ctl.deleteAllChildren();
}
