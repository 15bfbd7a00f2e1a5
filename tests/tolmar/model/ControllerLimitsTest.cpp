// Controller capabilities, limits and creation defaults through the Adapter
// facade, over controller information and manufacturing records.
#include <functional>
#include <memory>

#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/infra/ArrayList.h"

namespace ctlrlimits_test {

using namespace ctlrdata_test;
using nlohmann::json;
using tolmar::Adapter;
using tolmar::ArrayList;

std::vector<uint8_t> listOf(ArrayList<uint8_t>* l) {
  std::unique_ptr<ArrayList<uint8_t>> owned(l);
  std::vector<uint8_t> out;
  for (uint16_t i = 0; owned && i < owned->getCount(); ++i) out.push_back(owned->get(i));
  return out;
}

// A manufacturing record of zeros but for the given bytes.
std::string mfc(std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
  std::vector<uint8_t> r(80, 0);
  for (auto [i, v] : bytes) r[i] = v;
  return hex(r);
}

TEST_F(ControllerData, CapabilityBitsEachReadTheirOwnBit) {
  struct Case {
    const char* name;
    size_t byte;
    int bit;
    std::function<int32_t(Adapter&, uint32_t*)> get;
  };
#define CAP(fn, T, byte, bit)                   \
  Case {                                        \
#fn, byte, bit, [](Adapter& a, uint32_t* v) { \
      T o = 0x5A;                                \
      int32_t st = a.fn(&o);                     \
      *v = o;                                    \
      return st;                                 \
    } \
  }
  const Case cases[] = {
      CAP(isAllowHDDSSDMix, uint8_t, 1520, 6),
      CAP(isAllowSSDMixInLd, uint8_t, 1520, 5),
      CAP(isAllowMixInLd, uint8_t, 1520, 3),
      CAP(isGen2Card, uint8_t, 1507, 3),
      CAP(isDskCachePlChnglb, uint8_t, 1508, 4),
      CAP(isEnclEnumSupported, uint8_t, 1506, 5),
      CAP(isEnclPartnerDevIdSupported, uint8_t, 1507, 0),
      CAP(isExpanderPresent, uint8_t, 1456, 7),
      CAP(isAlarmPresent, uint8_t, 1456, 1),
      CAP(moreThan8Phys, uint8_t, 1506, 2),
      CAP(moreThan16Phys, uint8_t, 2027, 2),
      CAP(isSanitizeSupported, uint32_t, 1518, 3),
      CAP(isSanitizeWithParamsSupported, uint32_t, 1518, 6),
      CAP(isOCEwithNoDriveAdditionSupported, uint8_t, 1507, 4),
      CAP(isBBMSupported, uint8_t, 1509, 1),
  };
#undef CAP
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.byte << "." << c.bit);
    char value[12];
    std::snprintf(value, sizeof value, "%02x", 1u << c.bit);
    // Only its bit set: 1. Every other bit of the byte set: 0.
    load({{"info", {{"raw", {{std::to_string(c.byte), value}}}}}});
    uint32_t v = 0;
    EXPECT_EQ(c.get(*adapter_, &v), 0);
    EXPECT_EQ(v, 1u);
    std::snprintf(value, sizeof value, "%02x", 0xFFu & ~(1u << c.bit));
    load({{"info", {{"raw", {{std::to_string(c.byte), value}}}}}});
    EXPECT_EQ(c.get(*adapter_, &v), 0);
    EXPECT_EQ(v, 0u);
  }
  // A failed read leaves the output alone.
  for (const Case& c : cases) {
    uint32_t v = 0x77;
    load({});
    redescribe({{"statuses", {{"0x01010000", 45}}}});
    EXPECT_EQ(c.get(*adapter_, &v), 45) << c.name;
    EXPECT_EQ(v, 0x5Au) << c.name;  // the preset of the case, untouched
  }
}

TEST_F(ControllerData, PrimaryLevel17FromEitherBit) {
  struct Case {
    const char* byte1501;
    uint8_t supported;
  };
  for (Case c : {Case{"04", 1}, Case{"08", 1}, Case{"0c", 1}, Case{"f3", 0}}) {
    load({{"info", {{"raw", {{"1501", c.byte1501}}}}}});
    uint8_t v = 0xEE;
    EXPECT_EQ(adapter_->isPRL11Supported(&v), 0);
    EXPECT_EQ(v, c.supported) << c.byte1501;
  }
}

TEST_F(ControllerData, FixedAnswersNeedNoCommand) {
  load({});
  uint8_t v = 9;
  EXPECT_EQ(adapter_->isSlicingSupportedWithSpanning(&v), 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(listOf([&] {
              ArrayList<uint8_t>* l = nullptr;
              EXPECT_EQ(adapter_->getValidWrPolicyLst(&l), 0);
              return l;
            }()),
            (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(listOf([&] {
              ArrayList<uint8_t>* l = nullptr;
              EXPECT_EQ(adapter_->getValidRdPolicyLst(&l), 0);
              return l;
            }()),
            (std::vector<uint8_t>{2, 0}));
  EXPECT_EQ(listOf([&] {
              ArrayList<uint8_t>* l = nullptr;
              EXPECT_EQ(adapter_->getValidCachePolicy(&l), 0);
              return l;
            }()),
            (std::vector<uint8_t>{1, 0}));
  for (uint8_t level : {32, 33, 34, 36}) {
    EXPECT_EQ(adapter_->isMultiSpanRaidLevel(level), 1) << int(level);
    EXPECT_EQ(adapter_->getMinSpanCount(&v, level), 0);
    EXPECT_EQ(v, 2);
  }
  for (uint8_t level : {0, 1, 5, 6, 17, 35}) {
    EXPECT_EQ(adapter_->isMultiSpanRaidLevel(level), 0) << int(level);
    EXPECT_EQ(adapter_->getMinSpanCount(&v, level), 0);
    EXPECT_EQ(v, 1);
  }
  EXPECT_TRUE(sent().empty());
}

TEST_F(ControllerData, CreationDefaultsFromTheManufacturingRecord) {
  struct Case {
    const char* name;
    std::function<int32_t(Adapter&, uint8_t*)> get;
    size_t byte;
    uint8_t value;
    int32_t status;
    uint8_t out;  // 0xEE: left as it was
  };
  auto wr = [](Adapter& a, uint8_t* v) { return a.getDefaultWrPolicy(v); };
  auto rd = [](Adapter& a, uint8_t* v) { return a.getDefaultRdPolicy(v); };
  auto cache = [](Adapter& a, uint8_t* v) { return a.getDefaultCachePolicy(v); };
  auto bbu = [](Adapter& a, uint8_t* v) { return a.getDefaultWriteCacheBadBBU(v); };
  const Case cases[] = {
      {"write 0", wr, 12, 0, 0, 1},
      {"write 1", wr, 12, 1, 0, 0},
      {"write 2", wr, 12, 2, 0, 2},
      {"write 3", wr, 12, 3, -1, 0xEE},
      {"read 0", rd, 13, 0, 0, 2},
      {"read 1", rd, 13, 1, 0, 0},
      {"read 2", rd, 13, 2, 0, 0},
      {"read 7", rd, 13, 7, -1, 7},
      {"cache 1", cache, 15, 1, 0, 0},
      {"cache 0", cache, 15, 0, 0, 1},
      {"cache 9", cache, 15, 9, 0, 1},
      {"bad battery 0", bbu, 14, 0, 0, 0},
      {"bad battery 1", bbu, 14, 1, 0, 1},
      {"bad battery 2", bbu, 14, 2, -1, 0xEE},
      {"strip", [](Adapter& a, uint8_t* v) { return a.getDefaultStrpSz(v); }, 10, 7, 0, 7},
      {"certification", [](Adapter& a, uint8_t* v) { return a.getDiskCertificationPolicy(v); }, 49,
       3, 0, 3},
      {"R1E as R10", [](Adapter& a, uint8_t* v) { return a.isTreatR1EAsR10(v); }, 50, 5, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load({{"records", {{"0x010E0201", mfc({{c.byte, c.value}})}}}});
    uint8_t out = 0xEE;
    EXPECT_EQ(c.get(*adapter_, &out), c.status);
    EXPECT_EQ(out, c.out);
  }
}

TEST_F(ControllerData, RaidLevelsStripSizesAndDdfLimits) {
  load({{"info",
         {{"raw",
           {{"1500", "ff"},
            {"1501", "00"},
            {"1512", "03"},
            {"1513", "07"},
            {"1926", "00 02"},
            {"1928", "00"},
            {"1929", "00"},
            {"1343", "40"}}}}}});
  ArrayList<uint8_t>* l = nullptr;
  EXPECT_EQ(adapter_->getSupportedRaidLevels(&l), 0);
  EXPECT_EQ(listOf(l), (std::vector<uint8_t>{0, 1, 5, 6, 36, 32, 33, 34}));
  l = nullptr;
  EXPECT_EQ(adapter_->getValidStrpSzLst(&l), 0);
  EXPECT_EQ(listOf(l), (std::vector<uint8_t>{3, 4, 5, 6, 7}));
  uint8_t v = 0;
  uint16_t ddf = 0;
  EXPECT_EQ(adapter_->getMaxLdPerArray(&v), 0);
  EXPECT_EQ(v, 16);  // none reported
  EXPECT_EQ(adapter_->getPartitionsInDDF(&v), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(adapter_->getddfSize(&ddf), 0);
  EXPECT_EQ(ddf, 512);
  EXPECT_EQ(adapter_->getMinStrpSz(&v), 0);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(adapter_->getMaxStrpSz(&v), 0);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(adapter_->getMaxAllowedVd(&v), 0);
  EXPECT_EQ(v, 64);

  // RAID 00 is left out when the controller says so; limits per array.
  load({{"info", {{"raw", {{"1500", "03"}, {"1501", "02"}, {"1928", "08"}, {"1929", "00"}}}}}});
  l = nullptr;
  EXPECT_EQ(adapter_->getSupportedRaidLevels(&l), 0);
  EXPECT_EQ(listOf(l), (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(adapter_->getMaxLdPerArray(&v), 0);
  EXPECT_EQ(v, 8);
  EXPECT_EQ(adapter_->getPartitionsInDDF(&v), 0);
  EXPECT_EQ(v, 8);
}

// Per-level entries: minimum in the low 4 bits, maximum above.
json limitsInfo(std::initializer_list<std::pair<const char*, const char*>> extra) {
  json raw = {{"1888", "11 01"},  // RAID 0: 1..17
              {"1890", "22 00"},  // RAID 1: 2..2
              {"1892", "33 02"},  // RAID 5: 3..35
              {"1894", "24 00"},  // 17: 4..2
              {"1896", "33 02"},  // RAID 6: 3..35
              {"1898", "44 00"},  // RAID 10: 4..4
              {"1900", "66 00"},  // RAID 50: 6..6
              {"1902", "86 00"},  // RAID 60: 6..8
              {"1904", "02 02"},  // 35: 2..32
              {"1906", "00 04"},  // RAID 10 with level 17: 64
              {"1340", "20"},     // 32 drives per span
              {"1341", "08"}};    // 8 spans
  for (auto [k, v] : extra) raw[k] = v;
  return {{"info", {{"raw", raw}}}};
}

TEST_F(ControllerData, DrivesPerSpanAndSpanCountsByLevel) {
  struct Case {
    json machine;
    uint8_t level;
    int32_t minStatus;
    uint8_t min;
    int32_t maxStatus;
    uint8_t max;
    uint8_t maxSpans;
  };
  json plain = limitsInfo({});
  json prl17 = limitsInfo({{"1501", "04"}});
  json prl17Oem2 = prl17;
  prl17Oem2["oem"] = 2;
  json oem2 = plain;
  oem2["oem"] = 2;
  json noSpans = limitsInfo({{"1501", "04"}, {"1341", "00"}});
  noSpans["oem"] = 2;
  json spannedMirror = limitsInfo({{"1958", "10"}});
  const Case cases[] = {
      {plain, 0, 0, 1, 0, 17, 1},
      {plain, 36, 0, 1, 0, 17, 8},
      {plain, 1, 0, 2, 0, 2, 1},
      {prl17, 1, 0, 2, 0, 32, 1},         // RAID 1 takes the level-17 maximum
      {spannedMirror, 1, 0, 2, 0, 2, 8},  // spanned RAID 1
      {plain, 5, 0, 3, 0, 35, 1},
      {plain, 6, 0, 3, 0, 35, 1},
      {oem2, 6, 0, 4, 0, 35, 1},  // OEM 2 needs four drives
      {plain, 17, 0, 4, 0, 2, 1},
      {plain, 32, 0, 2, 0, 32, 8},
      {prl17Oem2, 32, 0, 2, 0, 8, 8},  // 64 drives over 8 spans
      {noSpans, 32, 0, 2, 0, 64, 0},   // no spans reported: no division by zero
      {plain, 33, 0, 3, 0, 32, 8},
      {plain, 34, 0, 3, 0, 32, 8},
      {oem2, 34, 0, 4, 0, 32, 8},
      {plain, 35, 0, 2, 0, 32, 1},
      {plain, 7, -1, 0xEE, -1, 0xEE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " " << c.machine.dump());
    load(c.machine);
    uint8_t min = 0xEE, max = 0xEE, spans = 0xEE;
    EXPECT_EQ(adapter_->getMinPdPerSpan(&min, c.level), c.minStatus);
    EXPECT_EQ(min, c.min);
    EXPECT_EQ(adapter_->getMaxPdPerSpan(&max, c.level), c.maxStatus);
    EXPECT_EQ(max, c.max);
    EXPECT_EQ(adapter_->getMaxSpanCount(&spans, c.level), 0);
    EXPECT_EQ(spans, c.maxSpans);
  }
}

TEST_F(ControllerData, OemCompatibilityAndDiskCacheDefault) {
  struct Case {
    int oem;
    uint8_t diskCache;
  };
  for (Case c : {Case{0, 0}, Case{6, 2}, Case{7, 2}, Case{9, 2}, Case{3, 0}}) {
    load({{"oem", c.oem}});
    int32_t oem = -5;
    uint8_t policy = 0xEE;
    EXPECT_EQ(adapter_->getOem(&oem), 0);
    EXPECT_EQ(oem, c.oem);
    EXPECT_EQ(adapter_->getDefaultDiskCachePolicy(&policy), 0);
    EXPECT_EQ(policy, c.diskCache) << c.oem;
  }
  // The OEM identifier is read afresh every time.
  EXPECT_EQ(ctlrdata_test::sentWith(0x010E8481).size(), 2u);

  load({{"info", {{"raw", {{"1532", "03 00"}, {"1534", "05 00"}, {"2124", "10"}}}}}});
  uint8_t flag = 9;
  uint16_t level = 0, own = 9;
  EXPECT_EQ(adapter_->doesAppNeedToBeUpdated(&flag, &level, &own), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(own, 0);
  EXPECT_EQ(adapter_->doesFwNeedToBeUpdated(&flag, &level, &own), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(level, 5);
  EXPECT_EQ(adapter_->doesControllerSupportPortNumInSmp(), 1);
  load({});
  EXPECT_EQ(adapter_->doesAppNeedToBeUpdated(&flag, &level, &own), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(adapter_->doesControllerSupportPortNumInSmp(), 0);
  redescribe({{"statuses", {{"0x010E8481", 12}}}});
  uint8_t policy = 0xEE;
  EXPECT_EQ(adapter_->getDefaultDiskCachePolicy(&policy), 12);
  EXPECT_EQ(policy, 0xEE);
}

}  // namespace ctlrlimits_test
