// A first-family controller object built from a scripted adapter: its
// properties and features from the general information, and its document.
#include <gtest/gtest.h>

#ifdef TESTS_WITH_EMULATOR

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/velkor/backend/fsa/RecordingWriter.h"
#include "tests/velkor/fsa/adapter/AdapterFixture.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/fsa/adapter/AdapterEnum.h"

namespace {

using namespace testsupport;

FSA_STATUS collect(FSA_STATUS code, _tagFSA_ADAPTER_ENUM_INFO* record, void* data) {
  if (code == 1 && record != nullptr) static_cast<std::vector<_tagFSA_ADAPTER_ENUM_INFO>*>(data)->push_back(*record);
  return 1;
}

// A healthy adapter with a long serial number (SN01 XY23 QR45), hardware
// revision board 0x8001 letter 2 step `step`, simple-volume mode (options 4
// bit 28) and a non-zero options 5 word.
ScriptedAdapter fixtureAdapter(uint8_t step = 5) {
  ScriptedAdapter a = healthyAdapter();
  common::ByteWriter info(a.fibReplies[703]);
  info.u8(44, step);
  info.u8(45, 2);
  info.u8(46, 0x01);
  info.u8(47, 0x80);
  a.fibReplies[706] = healthySupplement(1u << 25, 1u << 28, 1u << 1);
  std::vector<uint8_t> pcba(512, 0);
  common::ByteWriter w(pcba);
  w.u32le(0, 1);
  w.text(4, 4, "SN01");
  w.text(8, 4, "XY23");
  w.text(12, 4, "QR45");
  a.fibReplies[906] = pcba;
  return a;
}

struct Controller {
  std::unique_ptr<VelkAdapter> adapter;
  Ret ret{0};
};

Controller build(KelMachine& m, const ScriptedAdapter& a) {
  m.os().adapters[0] = a;
  std::vector<_tagFSA_ADAPTER_ENUM_INFO> records;
  FsaEnumAdaptersA(nullptr, "", &records, collect);
  Controller c;
  if (records.size() != 1) return c;
  c.adapter = FsaAdapterLine::create(records[0], nullptr, 3, nullptr, FsaOpenSettings{}, &c.ret);
  return c;
}

RecordingWriter document(const VelkAdapter& a) {
  RecordingWriter w;
  a.writeTo(&w);
  return w;
}

TEST(FsaAdapterLine, PropertiesFromTheGeneralInformation) {
  KelMachine m;
  Controller c = build(m, fixtureAdapter());
  ASSERT_TRUE(c.adapter);
  const VelkAdapter& a = *c.adapter;
  EXPECT_EQ(c.ret.GetReturnCode(), 0);
  EXPECT_TRUE(a.isOpen());
  EXPECT_TRUE(a.isInstanceOf("VelkAdapter"));
  EXPECT_TRUE(a.isInstanceOf("Adapter"));
  EXPECT_EQ(a.getAddr().getAdapterID(), 3u);
  EXPECT_EQ(static_cast<int>(a.getAdapterType()), 1280);
  EXPECT_EQ(static_cast<int>(a.getAdapterStatus()), 0);
  EXPECT_STREQ(a.getDeviceName(), "Series 9 Adapter");
  EXPECT_EQ(a.getReservedInBeginning(), 128);
  EXPECT_EQ(a.getReservedInEnd(), 2048);
  // Revisions: firmware 7.4 dash 0 build 20890 (CheckRevision), BIOS 7.5
  // dash 1 build 30101, this interface 7.4 dash 0 build 20884.
  EXPECT_STREQ(a.getFirmwareVersion(), "7.4-0");
  EXPECT_EQ(a.getBuildNum(), 20890u);
  EXPECT_STREQ(a.getBiosVersion(), "7.5-1");
  EXPECT_EQ(a.getBiosBuildNum(), 30101u);
  EXPECT_STREQ(a.getFsaApiVersion(), "7.4-0");
  EXPECT_EQ(a.getFsaApiBuildNum(), 20884u);
  EXPECT_STREQ(a.getHardwareRevision(), "8001.2.5 (C5)");
  // Long serial number from the manufacturing serial's three words.
  EXPECT_EQ(a.getFeature(featLongSerialNumber), 1);
  EXPECT_STREQ(a.getSerialNumString(), "SN01XY23QR45");
  // Memory and limits: 4096 total, 8 ports (one channel, ids 0-7), slot 2,
  // 64 containers (highest number 63), 128 accessible.
  EXPECT_EQ(a.getInstalledMemory(), 4096u);
  EXPECT_EQ(a.getMaxChannelsLimit(), 1);
  EXPECT_EQ(a.getMaxTargetID(), 7);
  EXPECT_EQ(a.getMaxNumPhy(), 8u);
  EXPECT_EQ(a.getPhysicalSlot(), 2);
  EXPECT_EQ(a.getMaxLogicalDrivesLimit(), 64);
  EXPECT_EQ(a.getMaxConfiguredDrives(), 64u);
  EXPECT_EQ(a.getLimit(static_cast<Limit>(9)), 64);
  EXPECT_EQ(a.getMaxTopLevelLogicalDrives(), 128);
  EXPECT_EQ(a.getMaxJBODs(), 128);
  // Stripes: 16 and 2048 blocks of 512 bytes are 8 KB and 1024 KB.
  EXPECT_EQ(a.getMinStripeSize(), 8);
  EXPECT_EQ(a.getMaxStripeSize(), 1024);
  EXPECT_EQ(a.getMaxPassthroughBufferSize(), 262144u);
  // Features: always set ones, and those of the option words.
  EXPECT_EQ(a.getFeature(featFlashBios), 1);
  EXPECT_EQ(a.getFeature(featCacheSupport), 1);
  EXPECT_EQ(a.getFeature(featQuickInit), 1);
  EXPECT_EQ(a.getFeature(featSimpleVolumeMode), 1);
  EXPECT_EQ(a.getFeature(featSeepromVersion), 1);  // supplement version 16
  EXPECT_EQ(a.getFeature(featFctCustInitStringVersion), 1);
  EXPECT_EQ(a.getFeature(featMixedArrays), 1);
  EXPECT_EQ(a.getFeature(featHeatSensor), 0);
  EXPECT_EQ(a.getFeature(featRaid6), 0);
  EXPECT_EQ(a.getFeature(featVantleArrayController), 0);
}

TEST(FsaAdapterLine, DocumentRowsAndTheirConditions) {
  KelMachine m;
  Controller c = build(m, fixtureAdapter());
  ASSERT_TRUE(c.adapter);
  const RecordingWriter w = document(*c.adapter);
  const std::map<std::string, std::string> expected = {
      {"maxConfiguredDrives", "64"},
      {"deviceName", "Series 9 Adapter"},
      {"reservedInBeginning", "128"},
      {"reservedInEnd", "2048"},
      {"installedMemory", "4096"},
      {"fsaBuildNum", "20890"},
      {"versionMatchStatus", "2"},
      {"maxNumPhy", "8"},
      {"serialNumber", "SN01XY23QR45"},
      {"fsaApiBuildNum", "20884"},
      {"fsaApiVersion", "7.4-0"},
      {"fsaMaxNumberPorts", "8"},
      {"fsaMaxContainerNumber", "63"},
      {"fsaMaxAccessibleContainers", "128"},
      {"fsaAdapterMemorySizeInBytes", "4096"},
      {"fsaProcessorClockSpeedInMhz", "1200"},
      {"globalPhysicalDevicesWriteCachePolicy", "3"},
      {"globalMaxSASPhyLinkRate", "13"},
      {"verifyWriteSetting", "-1"},
      {"fairnessMode", "0"},
      {"featLongSerialNumber", "1"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(w.value(name), value) << name;
  // Rows that need a feature the adapter lacks are not written.
  for (const char* name : {"maxRaid1EMembers", "maxRaid5EEMembers", "maxRaid6Members", "raid6DriveCounts",
                           "heatSensorTemperature", "fainressReadIo256KTo512K", "metadeadEnabled"}) {
    EXPECT_FALSE(w.has(name)) << name;
  }
  // The back end's rows follow the model's, in their order, and the
  // feature table comes last.
  const std::vector<std::string> order = {"hasFilterDriver", "maxGlobalSpares", "fsaBuildNum", "serialNumber",
                                          "vpdAssemblyPn", "stagedFwVersion", "maxRaid10Members",
                                          "fsaAvailability", "fsaDeviceCachePolicy", "hostbustypeversion",
                                          "automaticFailOver", "verifyWriteSetting", "featFlashBios"};
  size_t last = 0;
  for (const std::string& name : order) {
    size_t at = 0;
    while (at < w.items.size() && !(w.items[at].first == name && at >= last)) ++at;
    ASSERT_LT(at, w.items.size()) << name;
    last = at;
  }
}

TEST(FsaAdapterLine, OneRecordFieldChangesOneValue) {
  std::vector<std::pair<std::string, std::string>> before, after;
  {
    KelMachine m;
    before = document(*build(m, fixtureAdapter(5)).adapter).items;
  }
  {
    KelMachine m;
    after = document(*build(m, fixtureAdapter(6)).adapter).items;
  }
  ASSERT_EQ(before.size(), after.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i]) changed.push_back(before[i].first + ":" + after[i].second);
  }
  EXPECT_EQ(changed, (std::vector<std::string>{"hardwareRevision:8001.2.6 (C6)"}));
}

TEST(FsaAdapterLine, HardwareRevisionText) {
  struct Row {
    uint8_t high, low, letter, step;
    const char* text;
  };
  // The letter suffix only for letters A-Z on boards with the top bit.
  const Row rows[] = {
      {0x80, 0x01, 2, 5, "8001.2.5 (C5)"},
      {0x80, 0x01, 26, 5, "8001.26.5"},
      {0x80, 0x01, 200, 5, "8001.200.5"},
      {0x00, 0x01, 2, 5, "0001.2.5"},
  };
  for (const Row& r : rows) {
    KelMachine m;
    ScriptedAdapter a = fixtureAdapter();
    common::ByteWriter info(a.fibReplies[703]);
    info.u8(44, r.step);
    info.u8(45, r.letter);
    info.u8(46, r.low);
    info.u8(47, r.high);
    Controller c = build(m, a);
    ASSERT_TRUE(c.adapter);
    EXPECT_STREQ(c.adapter->getHardwareRevision(), r.text);
  }
}

TEST(FsaAdapterLine, RaidSixOptionsChooseTheFormAndTheirCounts) {
  struct Row {
    uint32_t flags;
    int raid6, raid6RS;
    const char* counts;
    const char* rsCounts;
  };
  const Row rows[] = {
      {0, 1, 0, "2,3,16;4,5,32;6,7,48", "<absent>"},
      {1, 0, 1, "2,3,16;4,5,32;6,7,48", "1,1,8;1,2,9;1,3,10"},
  };
  for (const Row& r : rows) {
    KelMachine m;
    ScriptedAdapter a = fixtureAdapter();
    // The 500-series container options (feature bit 4): RAID 6, 5EE and 1E
    // groups of 4 to 16 members.
    a.fibReplies[706] = healthySupplement((1u << 4) | (1u << 25), 1u << 28, 1u << 1);
    std::vector<uint8_t> ext(216, 0);
    for (int g = 0; g < 6; ++g) {
      ext[36 * g] = 4;
      ext[36 * g + 4] = 16;
    }
    a.ct[217] = ScriptedCt{1, 0, 0, 0xFFFFFFFF, ext};
    std::vector<uint8_t> r6(340, 0);
    common::ByteWriter w(r6);
    w.u32le(4, 9);  // major cycle
    w.u32le(12, 3);
    w.u32le(16, r.flags);
    const uint8_t first[3][4] = {{2, 3, 16, 0}, {4, 5, 32, 0}, {6, 7, 48, 0}};
    const uint8_t second[3][4] = {{1, 1, 8, 0}, {1, 2, 9, 0}, {1, 3, 10, 0}};
    for (int k = 0; k < 3; ++k) {
      for (int b = 0; b < 4; ++b) {
        w.u8(84 + 4 * k + b, first[k][b]);
        w.u8(212 + 4 * k + b, second[k][b]);
      }
    }
    a.ct[219] = ScriptedCt{1, 0, 0, 0xFFFFFFFF, r6};
    Controller c = build(m, a);
    ASSERT_TRUE(c.adapter);
    EXPECT_EQ(c.adapter->getFeature(featRaid6), r.raid6) << r.flags;
    EXPECT_EQ(c.adapter->getFeature(featRaid6RS), r.raid6RS) << r.flags;
    EXPECT_EQ(c.adapter->getMaxRaid6Members(), 16u);
    const RecordingWriter doc = document(*c.adapter);
    EXPECT_EQ(doc.value("maxRaid6Members"), "16");
    EXPECT_EQ(doc.value("maxRaid6MajorCycle"), "9");
    EXPECT_EQ(doc.value("raid6DriveCounts"), r.counts);
    EXPECT_EQ(doc.value("raid6RSDriveCounts"), r.rsCounts);
  }
}

TEST(FsaAdapterLine, ClosingLeavesTheAdapterInaccessible) {
  KelMachine m;
  Controller c = build(m, fixtureAdapter());
  ASSERT_TRUE(c.adapter);
  EXPECT_EQ(m.os().openNodes(), 1);
  c.adapter->close();
  EXPECT_FALSE(c.adapter->isOpen());
  EXPECT_EQ(static_cast<int>(c.adapter->getAdapterStatus()), 5);
  EXPECT_EQ(m.os().openNodes(), 0);
}

}  // namespace

#endif  // TESTS_WITH_EMULATOR
