// The dynamic-property setters against a scripted driver: the 480-byte
// record each one sends (every byte), the firmware result mapping, the
// feature tests and the checks that refuse without sending.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/AdapterProperties.h"

namespace properties_test {

using namespace fsatest;

constexpr uint32_t kDynamicPropertiesFeature = 0x10000;

struct Driver {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<std::vector<uint8_t>> sent;  // the property requests
  uint32_t containerStatus = 0, result = 218;
  int failures = 0;  // ioctls that fail before the driver answers
  std::array<uint8_t, 480> firmware{};  // the properties the adapter reports now
  int propertyReads = 0;
  int readFailures = 0;  // property reads that fail
  explicit Driver(FSA_ACCESS access = FSA_ACC_READ_WRITE) : adapter(access) {
    adapter.context().supplementFeatureBits = kDynamicPropertiesFeature;
    driver.os().script = [this](unsigned long, uint8_t* b, size_t size) {
      // Only property requests are kept; the general-information re-read
      // of the refreshing setters goes by.
      uint16_t command = 0;
      std::memcpy(&command, b + 4, 2);
      if (command == 500 && b[32] == 25) {
        ++propertyReads;
        if (readFailures > 0) {
          --readFailures;
          errno = EIO;
          return -1;
        }
        std::memcpy(b + 32, firmware.data(), firmware.size());
        put32(b, 32, 0);
        return 0;
      }
      if (command != 500 || b[32] != 26) return 0;
      sent.emplace_back(b, b + size);
      if (failures > 0) {
        --failures;
        errno = EIO;
        return -1;
      }
      put32(b, 32, containerStatus);
      put32(b, 72, result);
      return 0;
    };
  }
  FSAAPI_CONTEXT& context() { return adapter.context(); }
  // Marks a property as reported by the adapter now (what a fresh read
  // gets); the copy the open left stays empty.
  void reports(unsigned id, size_t offset = 0, uint8_t value = 0) {
    firmware[4 + id / 8] |= static_cast<uint8_t>(1u << (id % 8));
    if (offset != 0) firmware[offset] = value;
  }
};

// One field of the expected record: data offset, width in bytes, value.
struct Field {
  size_t offset;
  unsigned width;
  uint64_t value;
};

// The data area the firmware must receive: 26 at 0, the id at 36, the mask
// bit of `mask` (none when negative) and the fields; every other byte 0.
std::vector<uint8_t> expectedRecord(int mask, uint32_t id, const std::vector<Field>& fields) {
  std::vector<uint8_t> r(480, 0);
  r[0] = 26;
  std::memcpy(r.data() + 36, &id, 4);
  if (mask >= 0) r[4 + mask / 8] |= static_cast<uint8_t>(1u << (mask % 8));
  for (const Field& f : fields)
    for (unsigned i = 0; i < f.width; ++i) r[f.offset + i] |= static_cast<uint8_t>(f.value >> (8 * i));
  return r;
}

std::vector<uint8_t> dataArea(const std::vector<uint8_t>& fib) {
  return std::vector<uint8_t>(fib.begin() + 32, fib.begin() + 512);
}

struct Row {
  std::string name;
  std::function<void(Driver&)> setup;
  std::function<FSA_STATUS(FsaHandle)> call;
  int mask;
  uint32_t id;
  std::vector<Field> fields;
  FSA_STATUS withoutFeature = 31;  // the answer when dynamic properties are missing
};

const uint8_t kBootDevice[8] = {1, 2, 3, 4, 5, 6, 7, 8};

std::vector<Row> rows() {
  auto none = [](Driver&) {};
  return {
      {"priority low, current tasks", none, [](FsaHandle h) { return FsaSetDefaultLDTaskPriority(h, 0, 1); }, 0, 0,
       {{44, 4, 5}}},
      {"priority medium", none, [](FsaHandle h) { return FsaSetDefaultLDTaskPriority(h, 1, 0); }, 0, 0,
       {{44, 4, 2}}},
      {"priority high", none, [](FsaHandle h) { return FsaSetDefaultLDTaskPriority(h, 2, 0); }, 0, 0, {}},
      {"priority medium-high, current", none, [](FsaHandle h) { return FsaSetDefaultLDTaskPriority(h, 3, 7); }, 0,
       0, {{44, 4, 1}}},
      {"drive write cache", none, [](FsaHandle h) { return FsaSetGlobalPhysicalDevicesWriteCachePolicy(h, 3); }, 3,
       3, {{52, 1, 3}}},
      {"performance mode", none, [](FsaHandle h) { return FsaSetPerformanceMode(h, 7); }, 10, 10, {{88, 4, 7}}},
      {"statistics on", [](Driver& d) { d.context().adapterInfoOptions = 0x4000000; },
       [](FsaHandle h) { return FsaSetControllerStats(h, 1); }, 11, 11, {{48, 1, 0x10}}},
      {"statistics off names the property without its mask bit",
       [](Driver& d) { d.context().adapterInfoOptions = 0x4000000; },
       [](FsaHandle h) { return FsaSetControllerStats(h, 0); }, -1, 11, {}},
      {"stay awake, extended form", [](Driver& d) { d.reports(18); },
       [](FsaHandle h) { return FsaSetPMStayAwakePeriod(h, 900, 1700, 1, 0x85); }, 18, 18,
       {{96, 4, 900}, {100, 4, 1700}, {92, 2, (0x05u << 6) | 0x20u}},
       92},  // without properties only the basic form is known, and flag 1 does not fit it
      {"stay awake, extended form, start equals end", [](Driver& d) { d.reports(18); },
       [](FsaHandle h) { return FsaSetPMStayAwakePeriod(h, 800, 800, 1, 0x7F); }, 18, 18,
       {{96, 4, 800}, {100, 4, 800}, {92, 2, 0x7Fu << 6}}, 92},
      {"stay awake, basic form", none,
       [](FsaHandle h) { return FsaSetPMStayAwakePeriod(h, 900, 1700, 0xFFFFFFFF, 0x7F); }, 14, 14,
       {{96, 4, 900}, {100, 4, 1700}}},
      {"spin-up limits", none, [](FsaHandle h) { return FsaSetPMSpinupLimits(h, 4, 9); }, 15, 15,
       {{104, 4, 4}, {108, 4, 9}}},
      {"UTC to local", none, [](FsaHandle h) { return FsaSetPMUTCToLocalTimeDiff(h, -60); }, 16, 16,
       {{112, 4, 0xFFFFFFC4u}}},
      {"SATA NCQ", [](Driver& d) { d.reports(19); }, [](FsaHandle h) { return FsaSetSataNCQ(h, 1); }, 19, 19,
       {{48, 1, 0x20}}},
      {"flush and fetch rate", [](Driver& d) { d.context().supplementOptions2 = 0x80; },
       [](FsaHandle h) { return FsaSetQuickstowFlushAndFetchRate(h, 0x1234); }, 21, 21, {{54, 2, 0x1234}}},
      {"read/write factor", [](Driver& d) { d.context().supplementOptions2 = 0x20000; },
       [](FsaHandle h) { return FsaSetQuickstowRWFactor(h, 3, 4); }, 22, 22, {{58, 1, 3}, {59, 1, 4}}},
      {"dirty page threshold", [](Driver& d) { d.context().supplementOptions2 = 0x8000; },
       [](FsaHandle h) { return FsaSetDirtyPageThresholdValue(h, 9); }, 23, 23, {{120, 1, 9}}},
      {"Quickstow write off", [](Driver& d) { d.context().supplementOptions2 = 0x8000; },
       [](FsaHandle h) { return FsaSetQuickstowWrite(h, 0); }, 24, 24, {}},
      {"Quickstow write on, reported off",
       [](Driver& d) {
         d.context().supplementOptions2 = 0x20000 | 0x8000;
         d.reports(24);
       },
       [](FsaHandle h) { return FsaSetQuickstowWrite(h, 1); }, 24, 24, {{48, 1, 0x40}}},
      {"boot device", none, [](FsaHandle h) { return FsaInvokeSetBootDevice(h, kBootDevice); }, 26, 26,
       {{124, 8, 0x0807060504030201ull}}},
      {"background check on", [](Driver& d) { d.reports(32); },
       [](FsaHandle h) { return FsaSetQuickstowBgCheck(h, 1); }, 32, 32, {{48, 1, 0x80}}},
      {"DDR cache preservation", none, [](FsaHandle h) { return FsaSetDDRCachePreservation(h, 1); }, 35, 35,
       {{49, 1, 1}}},
      {"BIOS runtime", none, [](FsaHandle h) { return FsaInvokeSetBiosParamsCommand(h, 0, 3, 0); }, 42, 42,
       {{49, 1, 0x20}}},
      {"BIOS array BBS", none, [](FsaHandle h) { return FsaInvokeSetBiosParamsCommand(h, 1, 1, 0); }, 43, 43,
       {{49, 1, 0x40}}},
      {"BIOS drives during POST off", none, [](FsaHandle h) { return FsaInvokeSetBiosParamsCommand(h, 2, 2, 0); },
       44, 44, {}},
      {"BIOS backplane mode", none, [](FsaHandle h) { return FsaInvokeSetBiosParamsCommand(h, 3, 0, 7); }, 45, 45,
       {{50, 1, 3}}},
      {"BIOS halt count", none, [](FsaHandle h) { return FsaInvokeSetBiosParamsCommand(h, 4, 0, 0x1FF); }, 38, 38,
       {{82, 1, 0xFF}}},
      {"BIOS unknown type", none, [](FsaHandle h) { return FsaInvokeSetBiosParamsCommand(h, 9, 1, 1); }, -1, 0,
       {}},
      {"monitor log level", none, [](FsaHandle h) { return FsaSetMonitorLogSeverityLevel(h, 7); }, 39, 39,
       {{185, 1, 7}}},
      {"link rate 12", none, [](FsaHandle h) { return FsaSetGlobalMaxSASPhyLinkRate(h, 12); }, 40, 40,
       {{184, 1, 11}}},
      {"link rate 6", none, [](FsaHandle h) { return FsaSetGlobalMaxSASPhyLinkRate(h, 6); }, 40, 40,
       {{184, 1, 10}}},
      {"link rate 3", none, [](FsaHandle h) { return FsaSetGlobalMaxSASPhyLinkRate(h, 3); }, 40, 40,
       {{184, 1, 11}}},
      {"connector mode", [](Driver& d) { d.context().adapterInfoOptions = 0x2000000; },
       [](FsaHandle h) { return FsaSetConnectorFunctionalMode(h, 2); }, 46, 46, {{200, 4, 2}}},
      {"fairness on", none, [](FsaHandle h) { return FsaSetFairnessMode(h, 1); }, 47, 47, {{208, 1, 1}}},
      {"fairness parameters", none,
       [](FsaHandle h) { return FsaSetFairnessParameters(h, FSA_FAIRNESS_PARAMETERS{0, {1, 2, 3, 250}}); }, 47, 47,
       {{208, 1, 2}, {212, 2, 1}, {214, 2, 2}, {216, 2, 3}, {218, 2, 250}}},
      {"verify-write on", none, [](FsaHandle h) { return FsaSetVerifyWrite(h, 1); }, 49, 49, {{50, 1, 4}}},
      {"verify-write off", none, [](FsaHandle h) { return FsaSetVerifyWrite(h, 0); }, 49, 49, {}},
      {"SMART poll disabled for raw drives", [](Driver& d) { d.context().supplementOptions3 = 0x10000; },
       [](FsaHandle h) { return FsaSetSmartPollSetting(h, 2); }, 50, 50, {{50, 1, 16}}, 779},
      {"SMART poll disabled for all", [](Driver& d) { d.context().supplementOptions3 = 0x10000; },
       [](FsaHandle h) { return FsaSetSmartPollSetting(h, 3); }, 50, 50, {{50, 1, 24}}, 779},
      {"custom defaults", none, [](FsaHandle h) { return FsaSetSaveCustomDefaults(h, 0x01020304); }, 51, 51,
       {{220, 4, 0x01020304}}},
      {"metadead", [](Driver& d) { d.context().supplementOptions3 = 0x80000; },
       [](FsaHandle h) { return FsaSetMetadead(h, 3, 0); }, 53, 53, {{50, 1, 0x40}}},
      {"metadead both", [](Driver& d) { d.context().supplementOptions3 = 0x80000; },
       [](FsaHandle h) { return FsaSetMetadead(h, 1, 1); }, 53, 53, {{50, 1, 0xC0}}},
  };
  // Functional modes are in their own table below.
}

TEST(AdapterProperties, EachSetterSendsOneMarkedPropertyAndNothingElse) {
  for (const Row& row : rows()) {
    Driver d;
    row.setup(d);
    EXPECT_EQ(row.call(d.adapter.handle()), 1) << row.name;
    ASSERT_EQ(d.sent.size(), 1u) << row.name;
    EXPECT_EQ(le16(d.sent[0], 4), 500u) << row.name;
    EXPECT_EQ(le16(d.sent[0], 8), 480u) << row.name;
    EXPECT_EQ(d.sent[0].size(), 512u) << row.name << ": a 512-byte FIB";
    EXPECT_EQ(dataArea(d.sent[0]), expectedRecord(row.mask, row.id, row.fields)) << row.name;
  }
}

TEST(AdapterProperties, WithoutDynamicPropertiesNothingReachesTheDriver) {
  for (const Row& row : rows()) {
    Driver d;
    row.setup(d);
    d.context().supplementFeatureBits = 0;
    EXPECT_EQ(row.call(d.adapter.handle()), row.withoutFeature) << row.name;
    EXPECT_TRUE(d.sent.empty()) << row.name << ": no property request";
  }
}

TEST(AdapterProperties, FunctionalModesGoOutAsFirmwareCodes) {
  const uint8_t codes[] = {2, 6, 3, 0, 8, 18};
  for (uint32_t mode = 0; mode < 6; ++mode) {
    Driver d;
    EXPECT_EQ(FsaSetFunctionalMode(d.adapter.handle(), mode), 1);
    ASSERT_EQ(d.sent.size(), 1u);
    EXPECT_EQ(dataArea(d.sent[0]), expectedRecord(25, 25, {{121, 1, codes[mode]}})) << mode;
  }
  Driver d;
  EXPECT_EQ(FsaSetFunctionalMode(d.adapter.handle(), 6), 653);
  EXPECT_TRUE(d.sent.empty());
}

TEST(AdapterProperties, FirmwareResultCodesMapToStatuses) {
  struct Case {
    uint32_t result;
    FSA_STATUS plain, functionalMode, smartPoll, verifyWrite;
  } cases[] = {
      {218, 1, 1, 1, 1},       {219, 92, 92, 780, 749},  {285, 688, 688, 779, 688}, {430, 644, 644, 779, 644},
      {433, 676, 676, 779, 676}, {434, 677, 677, 779, 677}, {437, 686, 686, 779, 686}, {440, 702, 702, 779, 702},
      {441, 737, 737, 779, 737}, {444, 781, 783, 782, 781}, {0, 6, 6, 779, 6},        {1, 6, 6, 779, 6},
  };
  for (const Case& c : cases) {
    Driver d;
    d.context().supplementOptions3 = 0x10000;
    d.result = c.result;
    EXPECT_EQ(FsaSetPerformanceMode(d.adapter.handle(), 1), c.plain) << c.result;
    EXPECT_EQ(FsaSetFunctionalMode(d.adapter.handle(), 1), c.functionalMode) << c.result;
    EXPECT_EQ(FsaSetSmartPollSetting(d.adapter.handle(), 0), c.smartPoll) << c.result;
    EXPECT_EQ(FsaSetVerifyWrite(d.adapter.handle(), 0), c.verifyWrite) << c.result;
    EXPECT_EQ(d.sent.size(), 4u);
  }
  Driver d;
  d.containerStatus = 5;
  EXPECT_EQ(FsaSetPerformanceMode(d.adapter.handle(), 1), 72) << "a container status other than 0 fails";
}

TEST(AdapterProperties, AFailedSendIsRepeatedOnce) {
  Driver d;
  d.failures = 1;
  d.result = 430;
  EXPECT_EQ(FsaSetPerformanceMode(d.adapter.handle(), 4), 644) << "the second reply's result counts";
  ASSERT_EQ(d.sent.size(), 2u);
  EXPECT_EQ(dataArea(d.sent[1]), expectedRecord(10, 10, {{88, 4, 4}})) << "the same request goes out again";

  Driver twice;
  twice.failures = 2;
  EXPECT_EQ(FsaSetPerformanceMode(twice.adapter.handle(), 4), 479);
  EXPECT_EQ(twice.sent.size(), 2u);
}

TEST(AdapterProperties, RefusalsWithoutSending) {
  struct Case {
    std::string name;
    std::function<void(Driver&)> setup;
    std::function<FSA_STATUS(FsaHandle)> call;
    FSA_STATUS expected;
  } cases[] = {
      {"statistics need adapter option bit 26", [](Driver&) {},
       [](FsaHandle h) { return FsaSetControllerStats(h, 1); }, 31},
      {"stay awake basic form needs the flag -1", [](Driver&) {},
       [](FsaHandle h) { return FsaSetPMStayAwakePeriod(h, 900, 1700, 1, 0); }, 92},
      {"NCQ needs property 19 reported", [](Driver&) {}, [](FsaHandle h) { return FsaSetSataNCQ(h, 1); }, 31},
      {"flush rate needs bit 7 or 17", [](Driver& d) { d.context().supplementOptions2 = 0x200; },
       [](FsaHandle h) { return FsaSetQuickstowFlushAndFetchRate(h, 1); }, 31},
      {"read/write factor needs bit 9 or 17", [](Driver& d) { d.context().supplementOptions2 = 0x80; },
       [](FsaHandle h) { return FsaSetQuickstowRWFactor(h, 1, 1); }, 31},
      {"dirty page threshold needs bit 15", [](Driver&) {},
       [](FsaHandle h) { return FsaSetDirtyPageThresholdValue(h, 1); }, 31},
      {"Quickstow write already on", [](Driver& d) { d.context().supplementOptions2 = 0x8000; },
       [](FsaHandle h) { return FsaSetQuickstowWrite(h, 1); }, 645},
      {"Quickstow write already off", [](Driver&) {}, [](FsaHandle h) { return FsaSetQuickstowWrite(h, 0); }, 645},
      {"Quickstow write, new form, reported on",
       [](Driver& d) {
         d.context().supplementOptions2 = 0x20000 | 0x8000;
         d.reports(24, 48, 0x40);
       },
       [](FsaHandle h) { return FsaSetQuickstowWrite(h, 1); }, 645},
      {"Quickstow write, new form, property not reported",
       [](Driver& d) { d.context().supplementOptions2 = 0x20000 | 0x8000; },
       [](FsaHandle h) { return FsaSetQuickstowWrite(h, 1); }, 31},
      {"Quickstow write, new form, without bit 15",
       [](Driver& d) {
         d.context().supplementOptions2 = 0x20000;
         d.reports(24);
       },
       [](FsaHandle h) { return FsaSetQuickstowWrite(h, 1); }, 31},
      {"background check not reported", [](Driver&) {},
       [](FsaHandle h) { return FsaSetQuickstowBgCheck(h, 1); }, 31},
      {"background check already on", [](Driver& d) { d.reports(32, 48, 0x80); },
       [](FsaHandle h) { return FsaSetQuickstowBgCheck(h, 1); }, 646},
      {"connector mode needs adapter option bit 25", [](Driver&) {},
       [](FsaHandle h) { return FsaSetConnectorFunctionalMode(h, 1); }, 31},
      {"verify-write setting 2", [](Driver&) {}, [](FsaHandle h) { return FsaSetVerifyWrite(h, 2); }, 747},
      {"SMART poll without third-word bit 16", [](Driver&) {},
       [](FsaHandle h) { return FsaSetSmartPollSetting(h, 0); }, 776},
      {"SMART poll setting 1", [](Driver& d) { d.context().supplementOptions3 = 0x10000; },
       [](FsaHandle h) { return FsaSetSmartPollSetting(h, 1); }, 777},
      {"SMART poll setting 4", [](Driver& d) { d.context().supplementOptions3 = 0x10000; },
       [](FsaHandle h) { return FsaSetSmartPollSetting(h, 4); }, 777},
      {"metadead needs third-word bit 19", [](Driver&) {}, [](FsaHandle h) { return FsaSetMetadead(h, 1, 1); }, 31},
  };
  for (const Case& c : cases) {
    Driver d;
    c.setup(d);
    EXPECT_EQ(c.call(d.adapter.handle()), c.expected) << c.name;
    EXPECT_TRUE(d.sent.empty()) << c.name;
  }
}

TEST(AdapterProperties, RefreshingSettersActOnTheAdaptersCurrentProperties) {
  Driver d;
  // The copy the open left says the check is on; the adapter says off now.
  d.context().dynamicAdapterProperties[8] = 0x01;
  d.context().dynamicAdapterProperties[48] = 0x80;
  d.reports(32, 48, 0x00);
  EXPECT_EQ(FsaSetQuickstowBgCheck(d.adapter.handle(), 1), 1);
  EXPECT_EQ(d.propertyReads, 1);
  ASSERT_EQ(d.sent.size(), 1u);
  EXPECT_EQ(dataArea(d.sent[0]), expectedRecord(32, 32, {{48, 1, 0x80}}));

  // A stay-awake period whose refresh fails is not sent, and the caller
  // learns it was not.
  Driver failing;
  failing.readFailures = 2;
  EXPECT_EQ(FsaSetPMStayAwakePeriod(failing.adapter.handle(), 900, 1700, 0xFFFFFFFF, 0), 479);
  EXPECT_EQ(failing.propertyReads, 2) << "the read is resent once";
  EXPECT_TRUE(failing.sent.empty());

  // Setters without a refresh read nothing first.
  Driver plain;
  EXPECT_EQ(FsaSetPerformanceMode(plain.adapter.handle(), 2), 1);
  EXPECT_EQ(plain.propertyReads, 0);
}

TEST(AdapterProperties, AccessRules) {
  Driver d(FSA_ACC_READ_ONLY);
  EXPECT_EQ(FsaSetPerformanceMode(d.adapter.handle(), 1), 122);
  EXPECT_EQ(FsaSetFunctionalMode(d.adapter.handle(), 1), 122);
  EXPECT_TRUE(d.sent.empty());
  // The BIOS and boot-device settings are sent on a read handle.
  EXPECT_EQ(FsaInvokeSetBiosParamsCommand(d.adapter.handle(), 4, 0, 2), 1);
  EXPECT_EQ(FsaInvokeSetBootDevice(d.adapter.handle(), kBootDevice), 1);
  EXPECT_EQ(d.sent.size(), 2u);
  EXPECT_EQ(FsaInvokeSetBootDevice(d.adapter.handle(), nullptr), 7) << "no device to copy";
  EXPECT_EQ(FsaSetPerformanceMode(nullptr, 1), 9);
}

}  // namespace properties_test
