// Controller properties through the Adapter facade: the cached record, its
// fields, the update bracket and what reaches the controller.
#include <functional>

#include "tests/tolmar/model/ControllerDataFixture.h"

namespace ctlrprops_test {

using namespace ctlrdata_test;
using nlohmann::json;
using tolmar::Adapter;

constexpr uint32_t kRead = 0x01020100;
constexpr uint32_t kWrite = 0x01020200;
constexpr uint32_t kInfo = 0x01010000;

// Every field holds a value of its own; bytes 40-63 are not interpreted.
std::vector<uint8_t> propertiesRecord() {
  std::vector<uint8_t> r = {0x34, 0x12, 0x2c, 0x01, 0x10, 0x00, 0x32, 0x00, 0x1e, 0x1f,
                            0x20, 0x21, 0x22, 0x04, 0x02, 0x06, 0x05, 0x02, 0x01, 0x01,
                            0x01, 0x08, 0xa0, 0x05, 0x01, 0x00, 0x01, 0x01, 0x01, 0x00,
                            0x02, 0x07, 0xa5, 0x6a, 0x95, 0x43, 0x05, 0x52, 0x1e, 0x00};
  for (uint8_t i = 40; i < 64; ++i) r.push_back(i);
  return r;
}

json withProperties(bool extended = false) {
  json c = {{"records", {{"0x01020100", hex(propertiesRecord())}}}};
  if (extended) c["info"] = {{"raw", {{"2124", "08"}}}};
  return c;
}

// A getter of any width, seen as a 64-bit value (the output is preset to
// `*v` so that a failing getter can be seen to leave it alone).
using Getter = std::function<int32_t(Adapter&, uint64_t*)>;
struct GetterCase {
  const char* name;
  Getter get;
  uint64_t expected;
};
#define GET(fn, T, expected)                      \
  GetterCase {                                    \
#fn,                                            \
        [](Adapter& a, uint64_t* v) {               \
          T x = static_cast<T>(*v);                 \
          int32_t st = a.fn(&x);                    \
          *v = x;                                   \
          return st;                                \
        },                                          \
        expected \
  }

const std::vector<GetterCase>& getterCases() {
  static const std::vector<GetterCase> cases = {
      GET(getseqNum, uint16_t, 0x1234),
      GET(getpredFailPollInterval, uint16_t, 300),
      GET(getintThrottleCount, uint16_t, 16),
      GET(getintThrottleTimeUs, uint16_t, 50),
      GET(getRebuildRate, uint8_t, 30),
      GET(getpatrolReadRate, uint8_t, 31),
      GET(getbgiRate, uint8_t, 32),
      GET(getccRate, uint8_t, 33),
      GET(getreconRate, uint8_t, 34),
      GET(getcacheFlushInterval, uint8_t, 4),
      GET(getspinupDriveCount, uint8_t, 2),
      GET(getspinupDelay, uint8_t, 6),
      GET(getclusterState, uint8_t, 1),  // byte 5: any non-zero value is on
      GET(getcoercionMode, uint8_t, 2),
      GET(getautoRbldState, uint8_t, 1),
      GET(getBatteryWarningState, uint8_t, 1),
      GET(getEccBucketSize, uint8_t, 8),
      GET(getEccBucketLeakRate, uint16_t, 1440),
      GET(getRestoreHotSpareOnInsertState, uint8_t, 1),
      GET(getExposeEnclDevicesState, uint8_t, 0),
      GET(getMaintPDFailHistState, uint8_t, 1),
      GET(getAbortCCOnError, uint8_t, 1),
      GET(getLoadBalanceState, uint32_t, 0),
      GET(getSpinDownTime, uint16_t, 30),
      // Byte 32 = 0xa5.
      GET(getCopyBackState, uint32_t, 1),
      GET(getSMARTCopyBackState, uint32_t, 0),
      GET(getPrCorrectUncfgdAreas, uint32_t, 1),
      GET(getUseFDEOnlyEncrypt, uint32_t, 0),
      GET(getNCQState, uint32_t, 0),
      GET(getSSDSMARTCopyBackState, uint32_t, 1),
      GET(getSSDPatrolReadState, uint8_t, 0),
      GET(getEnableSpinDnUnconfState, uint32_t, 1),
      // Byte 33 = 0x6a.
      GET(getAutoEnhancedImportState, uint32_t, 0),
      GET(getOnlineCtrlResetState, uint8_t, 0),
      GET(getBootWithPinnedCacheState, uint8_t, 1),
      GET(getDisableSpinDnHSState, uint32_t, 0),
      GET(getJBODState, uint32_t, 1),
      GET(getCacheBypassState, uint32_t, 1),
      // Byte 34 = 0x95.
      GET(getPreventEnablePI, uint8_t, 1),
      GET(getPreventPIImport, uint8_t, 0),
      GET(getUseGlobalSparesForEmergency, uint8_t, 1),
      GET(getUseUnconfGoodForEmergency, uint8_t, 0),
      GET(getUseEmergencySparesForSMARTer, uint8_t, 1),
      GET(getForceSGPIO, uint8_t, 0),
      GET(getfailPdOnSmartError, uint8_t, 1),
      // Byte 35 = 0x43, byte 36 = 0x05.
      GET(getFlushWriteVerify, uint8_t, 1),
      GET(getImmediateIO, uint8_t, 1),
      GET(getDriveActivityLED, uint8_t, 1),
      GET(getLargeIOSupport, uint8_t, 1),
      GET(getMultiPathConfig, uint8_t, 1),
  };
  return cases;
}

TEST_F(ControllerData, EveryPropertyGetterReadsItsFieldFromOneRead) {
  load(withProperties());
  for (const GetterCase& c : getterCases()) {
    uint64_t v = 0x5A;
    EXPECT_EQ(c.get(*adapter_, &v), 0) << c.name;
    EXPECT_EQ(v, c.expected) << c.name;
  }
  // One properties read (and one information read for the extension bit).
  EXPECT_EQ(sentWith(kRead).size(), 1u);
  EXPECT_EQ(sentWith(kInfo).size(), 1u);
  EXPECT_TRUE(sentWith(kWrite).empty());
}

TEST_F(ControllerData, FailedLoadLeavesOutputsAndIsRetried) {
  json c = withProperties();
  c["statuses"] = {{"0x01020100", 4}};
  load(c);
  for (const GetterCase& g : getterCases()) {
    uint64_t v = 0x5A;
    EXPECT_EQ(g.get(*adapter_, &v), 4) << g.name;
    EXPECT_EQ(v, 0x5Au) << g.name;
  }
  uint8_t rate = 90;
  EXPECT_EQ(adapter_->setRebuildRate(&rate), 4);
  EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
  EXPECT_TRUE(sentWith(kWrite).empty());
  // Every operation asked again; once the controller answers, the record is kept.
  EXPECT_EQ(sentWith(kRead).size(), getterCases().size() + 1);
  redescribe(withProperties());
  uint8_t out = 0;
  EXPECT_EQ(adapter_->getRebuildRate(&out), 0);
  EXPECT_EQ(out, 30);
  EXPECT_EQ(adapter_->getbgiRate(&out), 0);
  EXPECT_EQ(sentWith(kRead).size(), getterCases().size() + 2);
}

TEST_F(ControllerData, ExtendedRecordIsReadOnlyWhereTheControllerHasIt) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    load(withProperties(extended));
    EXPECT_EQ(adapter_->beginCtlrPropUpdate(), 0);
    EXPECT_EQ(adapter_->beginCtlrPropUpdate(), 0);
    auto reads = sentWith(kRead);
    ASSERT_EQ(reads.size(), extended ? 2u : 1u);
    EXPECT_EQ(reads[0].mailbox, mailbox({}));
    EXPECT_EQ(reads[0].length, 64u);
    EXPECT_EQ(reads[0].flags, 0x10);
    if (extended) {
      EXPECT_EQ(reads[1].mailbox, mailbox({{0, 1}}));
      EXPECT_EQ(reads[1].length, 128u);
      EXPECT_EQ(reads[1].flags, 0x10);
    }
    // Nothing changed: the end of the update sends nothing.
    EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
    EXPECT_EQ(adapter_->endCtlrPropExtUpdate(), 0);
    EXPECT_TRUE(sentWith(kWrite).empty());
  }
}

TEST_F(ControllerData, ExtendedReadFailureDoesNotFailTheLoad) {
  load(withProperties(true),
       json::array(
           {{{"family", "zorvath"}, {"opcode", "0x01020100"}, {"status", 3}, {"count", 1}}}));
  // The base read fails, the extended one is still read and kept.
  EXPECT_EQ(adapter_->beginCtlrPropUpdate(), 3);
  EXPECT_EQ(sentWith(kRead).size(), 2u);
  EXPECT_EQ(adapter_->beginCtlrPropUpdate(), 0);
  EXPECT_EQ(sentWith(kRead).size(), 4u);
}

struct SetterCase {
  const char* name;
  std::function<int32_t(Adapter&)> set;
  std::vector<std::pair<size_t, uint8_t>> changed;  // bytes of the record written
};

TEST_F(ControllerData, SetterChangesOnlyItsFieldAndTheEndWritesTheWholeRecord) {
  const SetterCase cases[] = {
      {"setRebuildRate",
       [](Adapter& a) {
         uint8_t v = 77;
         return a.setRebuildRate(&v);
       },
       {{8, 77}}},
      {"setseqNum",
       [](Adapter& a) {
         uint16_t v = 0xBEEF;
         return a.setseqNum(&v);
       },
       {{0, 0xEF}, {1, 0xBE}}},
      {"setclusterState", [](Adapter& a) { return a.setclusterState(0); }, {{16, 0}}},
      {"setEccBucketLeakRate",
       [](Adapter& a) { return a.setEccBucketLeakRate(0x0102); },
       {{22, 0x02}, {23, 0x01}}},
      {"setSpinDownTime",
       [](Adapter& a) { return a.setSpinDownTime(0x0203); },
       {{38, 0x03}, {39, 0x02}}},
      // Bits take bit 0 of their input: 2 clears, 3 sets.
      {"setCopyBackState 2",
       [](Adapter& a) {
         uint32_t v = 2;
         return a.setCopyBackState(&v);
       },
       {{32, 0xa4}}},
      {"setSMARTCopyBackState 3",
       [](Adapter& a) {
         uint32_t v = 3;
         return a.setSMARTCopyBackState(&v);
       },
       {{32, 0xa7}}},
      {"setNCQState", [](Adapter& a) { return a.setNCQState(1); }, {{32, 0xb5}}},
      {"setJBODState",
       [](Adapter& a) {
         uint32_t v = 0;
         return a.setJBODState(&v);
       },
       {{33, 0x4a}}},
      {"setPreventPIImport",
       [](Adapter& a) {
         uint8_t v = 1;
         return a.setPreventPIImport(&v);
       },
       {{34, 0x97}}},
      {"setConfigAutoBalance", [](Adapter& a) { return a.setConfigAutoBalance(1); }, {{34, 0xd5}}},
      {"setImmediateIO", [](Adapter& a) { return a.setImmediateIO(0); }, {{35, 0x41}}},
      {"setMultiPathConfig", [](Adapter& a) { return a.setMultiPathConfig(0xFE); }, {{36, 0x01}}},
      {"setLoadBalanceState 0 (none)",
       [](Adapter& a) {
         uint32_t v = 0;
         return a.setLoadBalanceState(&v);
       },
       {{29, 1}}},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    load(withProperties());
    EXPECT_EQ(c.set(*adapter_), 0);
    EXPECT_TRUE(sentWith(kWrite).empty());
    EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
    auto writes = sentWith(kWrite);
    ASSERT_EQ(writes.size(), 1u);
    std::vector<uint8_t> expected = propertiesRecord();
    for (auto [i, v] : c.changed) expected[i] = v;
    EXPECT_EQ(hex(writes[0].dataOut), hex(expected));
    EXPECT_EQ(writes[0].mailbox, mailbox({}));
    EXPECT_EQ(writes[0].flags, 0x08);
    EXPECT_EQ(writes[0].length, 64u);
    // The controller keeps what it was sent; a second end sends nothing.
    EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
    EXPECT_EQ(sentWith(kWrite).size(), 1u);
  }
}

TEST_F(ControllerData, SeveralSettersMakeOneWriteAndGettersSeeTheNewValues) {
  load(withProperties());
  uint8_t rate = 60, out = 0;
  EXPECT_EQ(adapter_->beginCtlrPropUpdate(), 0);
  EXPECT_EQ(adapter_->setbgiRate(&rate), 0);
  EXPECT_EQ(adapter_->setccRate(&rate), 0);
  EXPECT_EQ(adapter_->setDriveActivityLED(0), 0);
  EXPECT_EQ(adapter_->getccRate(&out), 0);
  EXPECT_EQ(out, 60);
  EXPECT_EQ(adapter_->getDriveActivityLED(&out), 0);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(sentWith(kRead).size(), 1u);
  EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
  auto writes = sentWith(kWrite);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].dataOut[10], 60);
  EXPECT_EQ(writes[0].dataOut[11], 60);
  EXPECT_EQ(writes[0].dataOut[35], 0x03);
  // A later process reads back what was written.
  EXPECT_EQ(controller()["records"]["0x01020100"], hex(writes[0].dataOut).substr(0, 191));
}

TEST_F(ControllerData, LoadBalanceRefusesAnythingButZeroOrOne) {
  load(withProperties());
  uint32_t seven = 7, one = 1, out = 9;
  EXPECT_EQ(adapter_->setLoadBalanceState(&seven), -1);
  EXPECT_EQ(adapter_->setLoadBalanceState(nullptr), -1);
  EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
  EXPECT_TRUE(sentWith(kWrite).empty());
  // 1 asks for automatic balancing, which the record keeps as 0.
  EXPECT_EQ(adapter_->setLoadBalanceState(&one), 0);
  EXPECT_EQ(adapter_->getLoadBalanceState(&out), 0);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
  EXPECT_EQ(sentWith(kWrite).size(), 1u);
}

TEST_F(ControllerData, RefusedWriteBackIsNotKeptInTheCache) {
  json c = withProperties();
  c["statuses"] = {{"0x01020200", 3}};
  load(c);
  uint8_t rate = 99, out = 0;
  EXPECT_EQ(adapter_->setRebuildRate(&rate), 0);
  EXPECT_EQ(adapter_->endCtlrPropUpdate(), 3);
  EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
  EXPECT_EQ(sentWith(kWrite).size(), 1u);
  // The next getter shows what the controller holds.
  EXPECT_EQ(adapter_->getRebuildRate(&out), 0);
  EXPECT_EQ(out, 30);
  EXPECT_EQ(sentWith(kRead).size(), 2u);
}

TEST_F(ControllerData, SecurityChoicesOnlyLoadTheRecord) {
  load(withProperties());
  uint8_t v = 1;
  EXPECT_EQ(adapter_->setSecurityKeyPerPD(&v), 0);
  EXPECT_EQ(adapter_->setSecureAllPDs(&v), 0);
  EXPECT_EQ(adapter_->getSecurityKeyPerPD(&v), 0);
  EXPECT_EQ(adapter_->getSecureAllPDs(&v), 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
  EXPECT_TRUE(sentWith(kWrite).empty());
}

}  // namespace ctlrprops_test
