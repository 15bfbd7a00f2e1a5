// Versions and information fields, battery answers, single controller
// commands, the event log and the BIOS data record through the Adapter facade.
#include <cstring>
#include <functional>

#include "tests/tolmar/model/ControllerDataFixture.h"

namespace ctlrrecords_test {

using namespace ctlrdata_test;
using nlohmann::json;
using tolmar::Adapter;

// Image components: name (8 bytes) and version (32 bytes) at 184 + 72 i.
json infoWithImages(std::initializer_list<std::pair<const char*, const char*>> images,
                    uint32_t count) {
  json raw = json::object();
  size_t i = 0;
  for (auto [name, version] : images) {
    std::vector<uint8_t> n(name, name + std::strlen(name));
    std::vector<uint8_t> v(version, version + std::strlen(version));
    raw[std::to_string(184 + 72 * i)] = hex(n);
    raw[std::to_string(184 + 72 * i + 8)] = hex(v);
    ++i;
  }
  return {{"imageComponentCount", count}, {"raw", raw}};
}

TEST_F(ControllerData, ImageVersionsComeFromTheFirstComponentOfTheirKind) {
  load({{"info", infoWithImages(
                     {{"BOOT", "1.0"}, {"APP1", "5.26.0"}, {"BIOS", "7.2"}, {"APP", "9.9"}}, 4)}});
  struct Case {
    const char* name;
    std::function<int32_t(std::string*)> get;
    int32_t status;
    const char* text;
  };
  const Case cases[] = {
      {"getFwVersion", [&](std::string* s) { return adapter_->getFwVersion(s); }, 0, "5.26.0"},
      {"getBIOSVersion", [&](std::string* s) { return adapter_->getBIOSVersion(s); }, 0, "7.2"},
      {"getBootBlkVersion", [&](std::string* s) { return adapter_->getBootBlkVersion(s); }, -1,
       "untouched"},
  };
  for (const Case& c : cases) {
    std::string s = "untouched";
    EXPECT_EQ(c.get(&s), c.status) << c.name;
    EXPECT_EQ(s, c.text) << c.name;
  }
  EXPECT_EQ(sent().size(), 1u);  // the information record, read once
}

TEST_F(ControllerData, ImageCountBeyondTheTableIsNotFollowed) {
  // Eight entries fit; a huge count must not walk past the record.
  load({{"info", infoWithImages({{"BOOT", "1.0"}}, 0xFFFFFFFFu)}});
  std::string s = "untouched";
  EXPECT_EQ(adapter_->getBIOSVersion(&s), -1);
  EXPECT_EQ(s, "untouched");
}

TEST_F(ControllerData, InformationFieldsAndTexts) {
  load({{"info",
         {{"productName", "Zorvath ZR56-16R"},
          {"packageVersion", "52.26.0-5179"},
          {"raw",
           {{"1524", "07 01"},
            {"1494", "03 00"},
            {"1505", "04"},
            {"1956", "40"},
            {"1957", "08"},
            {"2025", "00"},
            {"2026", "04"},
            {"2027", "bf"}}}}},
        {"records", {{"0x010E0201", hex(std::vector<uint8_t>(55, 0)) + " 02"}}}});
  struct Case {
    const char* name;
    std::function<int32_t(uint64_t*)> get;
    uint64_t expected;
  };
  auto a = adapter_.get();
#define FIELD(fn, T, exp)               \
  Case {                                \
#fn,                                  \
        [a](uint64_t* v) {                \
          T x = 0x5A;                     \
          int32_t st = a->fn(&x);         \
          *v = x;                         \
          return st;                      \
        },                                \
        exp \
  }
  const Case cases[] = {
      FIELD(getEccBucketCount, uint16_t, 0x107),
      FIELD(getmemUnCorrectableErrorCount, uint16_t, 3),
      FIELD(getRevertibleHotSparesState, uint16_t, 1),
      FIELD(isBlockSSDWriteCacheChange, uint8_t, 1),
      FIELD(isJBODSupported, uint32_t, 1),
      FIELD(isSupportAllowedOpsforDrvRemoval, uint32_t, 0),
      FIELD(isSecurityOnJBODSupported, uint32_t, 1),
      FIELD(isLargeIOSupported, uint32_t, 0),  // 0xbf: bit 6 clear
      FIELD(isPowerSavingsSupported, uint8_t, 2),
  };
#undef FIELD
  for (const Case& c : cases) {
    uint64_t v = 0;
    EXPECT_EQ(c.get(&v), 0) << c.name;
    EXPECT_EQ(v, c.expected) << c.name;
  }
  std::string name, package;
  EXPECT_EQ(adapter_->getProductName(&name), 0);
  EXPECT_EQ(adapter_->getPackageVersion(&package), 0);
  EXPECT_EQ(name, "Zorvath ZR56-16R");
  EXPECT_EQ(package, "52.26.0-5179");
  EXPECT_EQ(sentWith(0x01010000).size(), 1u);
  EXPECT_EQ(sentWith(0x010E0201).size(), 1u);
}

TEST_F(ControllerData, FailedInformationReadLeavesOutputs) {
  load({});
  redescribe({{"statuses", {{"0x01010000", 45}}}});
  std::string s = "untouched";
  uint16_t count = 7;
  EXPECT_EQ(adapter_->getProductName(&s), 45);
  EXPECT_EQ(adapter_->getFwVersion(&s), 45);
  EXPECT_EQ(adapter_->getEccBucketCount(&count), 45);
  EXPECT_EQ(s, "untouched");
  EXPECT_EQ(count, 7);
}

// Battery status record: type, sub-type, temperature at 6, status word at 8.
std::string batteryStatus(uint8_t type, uint32_t word, uint16_t temperature = 0) {
  std::vector<uint8_t> r(64, 0);
  r[0] = type;
  r[6] = static_cast<uint8_t>(temperature);
  r[7] = static_cast<uint8_t>(temperature >> 8);
  for (int i = 0; i < 4; ++i) r[8 + i] = static_cast<uint8_t>(word >> (8 * i));
  return hex(r);
}

json withBattery(uint8_t type, uint32_t word, uint16_t temperature = 0) {
  return {{"info", {{"hardwarePresent", 1}}},
          {"records", {{"0x05010000", batteryStatus(type, word, temperature)}}}};
}

TEST_F(ControllerData, BatteryStateFromTypeAndStatusBits) {
  struct Case {
    uint8_t type;
    uint32_t word;
    uint32_t state;
    uint8_t reason;  // 0xEE: left as it was
  };
  const Case cases[] = {
      {1, 0, 1, 0xEE},      // optimal
      {1, 1u << 10, 2, 1},  // replace the pack
      {2, 1u << 10, 2, 1},
      {5, (1u << 10) | (1u << 5), 4, 1},  // learning, not failed
      {6, (1u << 10), 2, 1},
      {6, 1u << 15, 7, 0xEE},    // bit 15 counts for type 6
      {7, 1u << 19, 255, 0xEE},  // masked but no rule applies
      {1, 1u << 4, 3, 3},        // degraded
      {4, (1u << 5) | (1u << 16), 5, 3},
      {1, 1u << 0, 0, 0xEE},  // pack missing
      {0, 0, 0, 0},           // no battery
      {2, 1u << 11, 3, 2},
      {7, 1u << 9, 255, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " word " << c.word);
    load(withBattery(c.type, c.word));
    uint32_t state = 0xDD;
    uint8_t reason = 0xEE;
    EXPECT_EQ(adapter_->getBatteryState(&state), 0);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(adapter_->getWritePolicyChngReason(&reason), 0);
    EXPECT_EQ(reason, c.reason);
  }
}

TEST_F(ControllerData, ControllerWithoutBattery) {
  load({});
  uint32_t state = 9;
  uint8_t overall = 9, reason = 9, present = 9, type = 9;
  EXPECT_EQ(adapter_->getBatteryState(&state), 0);
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(adapter_->getBbuOverallStatus(&overall), 0);
  EXPECT_EQ(overall, 1);
  EXPECT_EQ(adapter_->getWritePolicyChngReason(&reason), 34);
  EXPECT_EQ(reason, 0);
  EXPECT_EQ(adapter_->isBBUPresent(&present), 34);
  EXPECT_EQ(present, 0);
  EXPECT_EQ(adapter_->getBatteryType(&type), 34);
  EXPECT_EQ(type, 9);
  EXPECT_EQ(adapter_->isBatteryPackPresent(&present), 34);
  EXPECT_EQ(present, 0);
}

TEST_F(ControllerData, BatteryFieldsAndTemperature) {
  json c = withBattery(1, (1u << 2) | (1u << 9) | (1u << 13), 300);
  std::vector<uint8_t> props(32, 0);
  props[0] = 0x80;  // learn period 0x93A80 = 604800 s
  props[1] = 0x3A;
  props[2] = 0x09;
  props[4] = 0x10;
  props[9] = 1;
  props[20] = 0xAB;
  c["records"]["0x05050100"] = hex(props);
  load(c);
  uint8_t temperature = 0, i2c = 0, learn = 0, mode = 0;
  uint32_t tempStatus = 0, period = 0, next = 0, fw = 0;
  EXPECT_EQ(adapter_->getBatteryTemperature(&temperature), 0);
  EXPECT_EQ(temperature, 44);  // the low byte of 300
  EXPECT_EQ(adapter_->getBatteryTemperatureStatus(&tempStatus), 0);
  EXPECT_EQ(tempStatus, 1u);
  EXPECT_EQ(adapter_->isI2cErrorsDetected(&i2c), 0);
  EXPECT_EQ(i2c, 1);
  EXPECT_EQ(adapter_->isBBUTransparentLearnSet(&learn), 0);
  EXPECT_EQ(learn, 1);
  EXPECT_EQ(adapter_->getBatteryAutoLearnPeriod(&period), 0);
  EXPECT_EQ(period, 604800u);
  EXPECT_EQ(adapter_->getBatteryNextLearnTime(&next), 0);
  EXPECT_EQ(next, 16u);
  EXPECT_EQ(adapter_->getBatteryAutoLearnMode(&mode), 0);
  EXPECT_EQ(mode, 1);
  // Fresh reads bypass the cache; the cached record was read once.
  EXPECT_EQ(adapter_->getBbuFwStatus(&fw), 0);
  EXPECT_EQ(fw, (1u << 2) | (1u << 9) | (1u << 13));
  EXPECT_EQ(sentWith(0x05010000).size(), 2u);
  // The new mode travels with every other byte as read.
  mode = 2;
  EXPECT_EQ(adapter_->setBatteryAutoLearnMode(&mode), 0);
  auto writes = sentWith(0x05050200);
  ASSERT_EQ(writes.size(), 1u);
  props[9] = 2;
  EXPECT_EQ(hex(writes[0].dataOut), hex(props));
  EXPECT_EQ(writes[0].length, 32u);
  EXPECT_EQ(writes[0].flags, 0x08);
}

TEST_F(ControllerData, AlarmReadTable) {
  struct Case {
    json alarm;
    int32_t status;
    uint8_t state;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {nullptr, 0, 3}, {7, 0, 0xEE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alarm.dump());
    load({{"alarm", c.alarm}});
    uint8_t state = 0xEE;
    EXPECT_EQ(adapter_->getalarmState(&state), c.status);
    EXPECT_EQ(state, c.state);
    auto reads = sentWith(0x01030100);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].length, 1u);
    EXPECT_EQ(reads[0].flags, 0x10);
  }
}

TEST_F(ControllerData, AlarmChangesAndTheCachedProperties) {
  struct Case {
    uint8_t state;
    uint32_t opcode;
    int stored;
  };
  const Case cases[] = {{0, 0x01030300, 0}, {1, 0x01030200, 1}, {2, 0x01030400, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.state));
    load({{"alarm", 1}});
    EXPECT_EQ(adapter_->beginCtlrPropUpdate(), 0);
    EXPECT_EQ(adapter_->setalarmState(c.state), 0);
    auto sets = sentWith(c.opcode);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].mailbox, mailbox({}));
    EXPECT_EQ(sets[0].length, 0u);
    EXPECT_EQ(sets[0].flags, 0);
    EXPECT_EQ(controller()["alarm"], c.stored);
    // The cache follows the controller without a write of its own.
    EXPECT_EQ(adapter_->endCtlrPropUpdate(), 0);
    EXPECT_TRUE(sentWith(0x01020200).empty());
  }
  load({{"alarm", 1}});
  EXPECT_EQ(adapter_->setalarmState(3), -1);
  EXPECT_TRUE(sent().empty());
}

TEST_F(ControllerData, FlushFactoryDefaultsAndKeyIdentifier) {
  load({{"keyId", "key-one"}});
  EXPECT_EQ(adapter_->flushCache(), 0);
  EXPECT_EQ(adapter_->setfactoryDefaults(), 0);
  auto flush = sentWith(0x01101000);
  ASSERT_EQ(flush.size(), 1u);
  EXPECT_EQ(flush[0].mailbox, mailbox({{0, 3}}));
  EXPECT_EQ(flush[0].flags, 0);
  EXPECT_EQ(sentWith(0x010D0000).size(), 1u);

  std::string id = "untouched";
  EXPECT_EQ(adapter_->getKeyID(&id, 0), 0);
  EXPECT_EQ(id, "key-one");
  std::string next = "Key 100% new";
  EXPECT_EQ(adapter_->setKeyID(&next), 0);
  EXPECT_EQ(adapter_->getKeyID(&id, 0), 0);
  EXPECT_EQ(id, next);
  auto reads = sentWith(0x01150301);
  auto writes = sentWith(0x01150302);
  ASSERT_EQ(reads.size(), 2u);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(reads[0].mailbox, mailbox({{0, 0xFF}, {1, 0xFF}}));
  EXPECT_EQ(reads[0].length, 256u);
  EXPECT_EQ(writes[0].mailbox, mailbox({{0, 0xFF}, {1, 0xFF}}));
  EXPECT_EQ(writes[0].length, 256u);
  EXPECT_EQ(writes[0].flags, 0x08);
  std::vector<uint8_t> block(256, 0);
  std::memcpy(block.data(), next.data(), next.size());
  EXPECT_EQ(hex(writes[0].dataOut), hex(block));
  // An identifier without room for its NUL is refused before anything is sent.
  std::string tooLong(256, 'k');
  EXPECT_EQ(adapter_->setKeyID(&tooLong), -1);
  EXPECT_EQ(sentWith(0x01150302).size(), 1u);
}

TEST_F(ControllerData, EmptyKeyIdentifierAndFailedRead) {
  load({});
  std::string id = "untouched";
  EXPECT_EQ(adapter_->getKeyID(&id, 0), 0);
  EXPECT_EQ(id, "");
  redescribe({{"statuses", {{"0x01150301", 12}}}});
  id = "untouched";
  EXPECT_EQ(adapter_->getKeyID(&id, 0), 12);
  EXPECT_EQ(id, "untouched");
}

TEST_F(ControllerData, EventLogMarkersCountsAndPages) {
  json events = json::array();
  for (uint32_t seq = 10; seq < 15; ++seq)
    events.push_back({{"seq", seq}, {"class", seq == 12 ? 2 : 0}, {"locale", 1}});
  load({{"events", events}, {"eventLog", {{"clear", 11}, {"boot", 13}, {"shutdown", 12}}}});
  const uint8_t* info = nullptr;
  EXPECT_EQ(adapter_->getEventLogInfo(&info), 0);
  ASSERT_NE(info, nullptr);
  auto word = [&](size_t i) {
    return uint32_t{info[4 * i]} | (uint32_t{info[4 * i + 1]} << 8) |
           (uint32_t{info[4 * i + 2]} << 16) | (uint32_t{info[4 * i + 3]} << 24);
  };
  EXPECT_EQ(word(0), 14u);  // newest
  EXPECT_EQ(word(1), 10u);  // oldest
  EXPECT_EQ(word(2), 11u);  // clear
  EXPECT_EQ(word(3), 12u);  // shutdown
  EXPECT_EQ(word(4), 13u);  // boot

  uint32_t count = 0;
  EXPECT_EQ(adapter_->getEventCnt(&count, 11, 0xFF00FFFF), 0);
  EXPECT_EQ(count, 4u);
  auto counts = sentWith(0x01040400);
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0].mailbox, mailbox({{0, 11}, {4, 0xFF}, {5, 0xFF}, {7, 0xFF}}));
  EXPECT_EQ(counts[0].length, 4u);

  std::vector<uint8_t> page(32776, 0xCC);
  EXPECT_EQ(adapter_->getEventList(12, page.data(), 32776, 0xFF00FFFF), 0);
  EXPECT_EQ(page[0], 3);
  EXPECT_EQ(page[8], 12);
  EXPECT_EQ(page[8 + 256], 13);
  EXPECT_EQ(page[8 + 512], 14);
  uint8_t small[20];
  EXPECT_EQ(adapter_->getEventList(10, small, 0, 0xFF00FFFF), 0);
  auto lists = sentWith(0x01040300);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].length, 32776u);
  EXPECT_EQ(lists[1].length, 20u);  // no length given: the default

  // Clearing moves the clear marker past the newest event.
  EXPECT_EQ(adapter_->clearEventLog(), 0);
  const uint8_t* again = nullptr;
  EXPECT_EQ(adapter_->getEventLogInfo(&again), 0);
  EXPECT_EQ(again, info);  // the same record, with fresh values
  EXPECT_EQ(word(2), 15u);
}

TEST_F(ControllerData, FailedEventLogRefreshKeepsTheLastGoodMarkers) {
  load({{"events", {{{"seq", 5}}, {{"seq", 9}}}}});
  const uint8_t* info = nullptr;
  EXPECT_EQ(adapter_->getEventLogInfo(&info), 0);
  redescribe({{"statuses", {{"0x01040100", 3}}}});
  const uint8_t* second = nullptr;
  EXPECT_EQ(adapter_->getEventLogInfo(&second), 3);
  EXPECT_EQ(second, nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info[0], 9);  // still readable, still the last values read
  EXPECT_EQ(info[4], 5);
}

// A BIOS data record of zeros but for the given bytes, with its checksum.
std::string biosRecord(std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
  std::vector<uint8_t> r(64, 0);
  for (auto [i, v] : bytes) r[i] = v;
  uint8_t sum = 0;
  for (size_t i = 0; i < 63; ++i) sum = static_cast<uint8_t>(sum + r[i]);
  r[63] = static_cast<uint8_t>(0x100 - sum);
  return hex(r);
}

TEST_F(ControllerData, BiosSettingsAreReadBackAsSet) {
  struct Case {
    const char* name;
    std::function<int32_t(Adapter&, uint8_t)> set;
    std::function<int32_t(Adapter&, uint8_t*)> get;
    uint8_t value;
    uint8_t byte;      // the byte the setting lives in
    uint8_t stored;    // what the record keeps
    uint8_t readBack;  // what the getter then answers
  };
#define BIOS(setFn, getFn, value, byte, stored, readBack)                                        \
  Case {                                                                                         \
#setFn, [](Adapter & a,                                                                      \
               uint8_t v) { return a.setFn(v); }, [](Adapter & a,                                \
                                                     uint8_t * v) { return a.getFn(v); }, value, \
                                                                                       byte,     \
                                                                                       stored,   \
                                                                                       readBack  \
  }
  const Case cases[] = {
      BIOS(setbiosStatus, getbiosStatus, 0, 2, 1, 0),
      BIOS(setbiosStatus, getbiosStatus, 1, 2, 0, 1),
      BIOS(setbiosSOEStatus, getbiosSOEStatus, 1, 3, 0, 1),  // stop on errors
      BIOS(setbiosSOEStatus, getbiosSOEStatus, 0, 3, 1, 0),
      BIOS(setbiosBEStatus, getbiosBEStatus, 5, 3, 1, 1),
      BIOS(setbiosBEStatus, getbiosBEStatus, 0, 3, 0, 0),
      BIOS(setbiosHCOEStatus, getbiosHCOEStatus, 2, 3, 2, 2),
      BIOS(setbiosHCOEStatus, getbiosHCOEStatus, 1, 3, 0, 0),
      BIOS(setbiosHSMStatus, getbiosHSMStatus, 3, 3, 3, 3),
      BIOS(setbiosABS, getbiosABS, 0, 10, 1, 1),  // 0 switches automatic selection on
      BIOS(setbiosABS, getbiosABS, 1, 10, 0, 0),
      BIOS(setbiosDeviceExposure, getbiosDeviceExposure, 4, 6, 4, 4),
  };
#undef BIOS
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << int(c.value));
    load({{"records", {{"0x010C0100", biosRecord({{0, 0xFF}, {1, 0xFF}, {3, 7}, {6, 9}})}}}});
    EXPECT_EQ(adapter_->beginBIOSDataUpdate(), 0);
    EXPECT_EQ(c.set(*adapter_, c.value), 0);
    uint8_t out = 0xEE;
    EXPECT_EQ(c.get(*adapter_, &out), 0);
    EXPECT_EQ(out, c.readBack);
    EXPECT_EQ(adapter_->endBIOSDataUpdate(), 0);
    auto writes = sentWith(0x010C0200);
    ASSERT_EQ(writes.size(), 1u);
    ASSERT_EQ(writes[0].dataOut.size(), 64u);
    EXPECT_EQ(writes[0].dataOut[c.byte], c.stored);
    uint8_t sum = 0;
    for (uint8_t b : writes[0].dataOut) sum = static_cast<uint8_t>(sum + b);
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(sentWith(0x010C0100).size(), 1u);
  }
}

TEST_F(ControllerData, BiosChecksumAndNoWriteWithoutChange) {
  load({{"records", {{"0x010C0100", biosRecord({})}}}});
  EXPECT_EQ(adapter_->endBIOSDataUpdate(), 0);
  EXPECT_TRUE(sentWith(0x010C0200).empty());
  EXPECT_EQ(adapter_->setbiosStatus(0), 0);  // byte 2 = 1
  EXPECT_EQ(adapter_->endBIOSDataUpdate(), 0);
  auto writes = sentWith(0x010C0200);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].dataOut[2], 1);
  EXPECT_EQ(writes[0].dataOut[63], 255);
  EXPECT_EQ(writes[0].mailbox, mailbox({}));
  EXPECT_EQ(writes[0].flags, 0x08);
}

TEST_F(ControllerData, BootDeviceUnsetAndRefusedWrite) {
  load({{"records", {{"0x010C0100", biosRecord({{0, 4}, {8, 1}})}}}});
  uint16_t pd = 0;
  EXPECT_EQ(data_->getBootPdDevId(&pd), 0);
  EXPECT_EQ(pd, 4);
  EXPECT_EQ(adapter_->unsetBootVd(), 0);
  EXPECT_EQ(data_->getBootPdDevId(&pd), 0);
  EXPECT_EQ(pd, 0xFFFF);
  tolmar::VdId* vd = reinterpret_cast<tolmar::VdId*>(1);
  EXPECT_EQ(data_->getBootVdId(&vd), 0);
  EXPECT_EQ(vd, nullptr);
  EXPECT_EQ(adapter_->setBootVd(static_cast<tolmar::VirtualDisk*>(nullptr)), -1);
  // The controller refuses the record: it is read again, not kept.
  redescribe({{"records", {{"0x010C0100", biosRecord({{0, 4}, {8, 1}})}}},
              {"statuses", {{"0x010C0200", 3}}}});
  EXPECT_EQ(adapter_->endBIOSDataUpdate(), 3);
  EXPECT_EQ(adapter_->endBIOSDataUpdate(), 0);
  EXPECT_EQ(data_->getBootPdDevId(&pd), 0);
  EXPECT_EQ(pd, 4);
  EXPECT_EQ(sentWith(0x010C0100).size(), 2u);
}

TEST_F(ControllerData, FailedBiosLoadChangesNothing) {
  load({{"statuses", {{"0x010C0100", 4}}}});
  uint8_t out = 0xEE;
  EXPECT_EQ(adapter_->getbiosStatus(&out), 4);
  EXPECT_EQ(out, 0xEE);
  EXPECT_EQ(adapter_->setbiosABS(0), 4);
  EXPECT_EQ(adapter_->unsetBootVd(), 4);
  EXPECT_EQ(adapter_->endBIOSDataUpdate(), 0);
  EXPECT_TRUE(sentWith(0x010C0200).empty());
}

}  // namespace ctlrrecords_test

namespace ctlrrecords_test {

// Replies shorter than their record leave the rest of the record zero; no
// answer reads past what the program holds.
TEST_F(ControllerData, TruncatedRepliesAreReadWithinTheirRecords) {
  std::vector<uint8_t> props(64, 0xFF), battery(64, 0), events(20, 9);
  battery[0] = 1;
  battery[6] = 44;
  auto fault = [](const char* opcode, size_t length) {
    return json{{"family", "zorvath"}, {"opcode", opcode}, {"truncate", length}, {"count", 1}};
  };
  load({{"records", {{"0x01020100", hex(props)}, {"0x05010000", hex(battery)}}},
        {"info", {{"hardwarePresent", 1}, {"imageComponentCount", 8}}},
        {"events", {{{"seq", 3}}}}},
       json::array({fault("0x01020100", 10), fault("0x05010000", 2), fault("0x01040100", 3)}));
  uint8_t rate = 0, bgi = 0, temperature = 0, type = 0;
  EXPECT_EQ(adapter_->getRebuildRate(&rate), 0);
  EXPECT_EQ(adapter_->getbgiRate(&bgi), 0);
  EXPECT_EQ(rate, 0xFF);  // byte 8 came
  EXPECT_EQ(bgi, 0);      // byte 10 did not
  EXPECT_EQ(adapter_->getBatteryType(&type), 0);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(adapter_->getBatteryTemperature(&temperature), 0);
  EXPECT_EQ(temperature, 0);
  const uint8_t* info = nullptr;
  EXPECT_EQ(adapter_->getEventLogInfo(&info), 0);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info[0], 3);
  EXPECT_EQ(info[4], 0);
  std::string version = "untouched";
  EXPECT_EQ(adapter_->getFwVersion(&version), -1);
}

}  // namespace ctlrrecords_test
