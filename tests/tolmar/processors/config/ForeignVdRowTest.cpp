// The row of a virtual drive of a foreign configuration, built from its
// configuration entry on an emulated controller.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/Writers.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/VuruZivager.h"

namespace foreignvdrow_test {

using ordered = nlohmann::ordered_json;
using namespace tolmar;

// Fields of one configuration entry that the row reads.
struct Entry {
  uint8_t target = 2;
  const char* name = "vd";
  uint8_t level = 0;
  uint8_t qualifier = 0;
  uint8_t drivesPerSpan = 1;
  uint8_t spans = 1;
  uint64_t spanBlocks = 1000;
  uint8_t state = 3;
  uint8_t consistent = 0;
  uint8_t cachePolicy = 0;
  uint8_t cacheFlag = 0;
  uint8_t access = 0;
  uint8_t flags = 0;
};

std::vector<uint8_t> entryBytes(const Entry& e) {
  std::vector<uint8_t> b(256, 0);
  b[0] = e.target;
  std::memcpy(b.data() + 4, e.name, std::min<size_t>(std::strlen(e.name), 16));
  b[23] = e.cachePolicy;
  b[32] = e.level;
  b[33] = e.qualifier;
  b[36] = e.drivesPerSpan;
  b[37] = e.spans;
  b[38] = e.state;
  b[40] = e.consistent;
  b[47] = e.cacheFlag;
  b[51] = e.access;
  b[52] = e.flags;
  for (uint8_t s = 0; s < e.spans; ++s)
    for (int i = 0; i < 8; ++i)
      b[64 + 24 * s + 8 + i] = static_cast<uint8_t>(e.spanBlocks >> (8 * i));
  return b;
}

class ForeignVdRow : public ctlrdata_test::EmulatedController {
 protected:
  void SetUp() override {
    DebugLog::shutdown();
    debugLogSettings().level = 0;
  }
  void TearDown() override {
    outputFlags() = OutputFlags();
    outputState().jsonText.clear();
    VuruZivager::releaseInstances();
    EmulatedController::TearDown();
  }
  void load(const nlohmann::json& extra = nlohmann::json::object()) {
    VuruZivager::releaseInstances();
    nlohmann::json ctrl = {{"info", {{"productName", "Z"}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) ctrl[it.key()] = it.value();
    openController(ctlrdata_test::machineWith(ctrl));
  }
  // The row as the JSON writer prints it, members in order.
  ordered row(const Entry& e, int32_t* status) {
    VdDataKfx data(ctrl_.get(), new VdIdKfx(0, e.target), entryBytes(e));
    json::Object out;
    *status = data.getForeignVdInfo(out);
    return written(out);
  }
  static ordered written(const json::Object& out) {
    outputFlags().outputFormat = kOutputJson;
    outputState().jsonText.clear();
    json::JWriter writer;
    writer.Write(out);
    return ordered::parse(outputState().jsonText);
  }
};

TEST_F(ForeignVdRow, ColumnsInOrder) {
  load();
  int32_t status = -5;
  ordered r = row(Entry{}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r.dump(), ordered::parse(R"({"DG/VD": "0/2", "TYPE": "RAID0", "State": "Optl",
      "Access": "RW", "Consist": "No", "Cache": "NRWTD", "Tvn": "-", "sCC": "OFF",
      "Size": "500 KB", "Name": "vd", "EPD": "N"})")
                          .dump());
}

TEST_F(ForeignVdRow, CellTexts) {
  load();
  struct Case {
    const char* what;
    Entry entry;
    const char* key;
    const char* text;
  };
  auto with = [](auto set) {
    Entry e;
    set(e);
    return e;
  };
  const Case cases[] = {
      {"mirror", with([](Entry& e) {
         e.level = 1;
         e.drivesPerSpan = 2;
       }),
       "TYPE", "RAID1"},
      {"mirror on more drives", with([](Entry& e) {
         e.level = 17;
         e.drivesPerSpan = 3;
       }),
       "TYPE", "RAID1"},
      {"spanned mirror", with([](Entry& e) {
         e.level = 1;
         e.drivesPerSpan = 2;
         e.spans = 2;
       }),
       "TYPE", "RAID10"},
      {"spanned stripe", with([](Entry& e) { e.spans = 3; }), "TYPE", "RAID00"},
      {"parity", with([](Entry& e) {
         e.level = 5;
         e.drivesPerSpan = 3;
       }),
       "TYPE", "RAID5"},
      {"spanned parity", with([](Entry& e) {
         e.level = 5;
         e.drivesPerSpan = 3;
         e.spans = 2;
       }),
       "TYPE", "RAID50"},
      {"double parity", with([](Entry& e) {
         e.level = 6;
         e.drivesPerSpan = 4;
       }),
       "TYPE", "RAID6"},
      {"spanned double parity", with([](Entry& e) {
         e.level = 6;
         e.drivesPerSpan = 4;
         e.spans = 2;
       }),
       "TYPE", "RAID60"},
      {"level without text", with([](Entry& e) { e.level = 3; }), "TYPE", "RAID"},
      {"offline", with([](Entry& e) { e.state = 0; }), "State", "OfLn"},
      {"partially degraded", with([](Entry& e) { e.state = 1; }), "State", "Pdgd"},
      {"degraded", with([](Entry& e) { e.state = 2; }), "State", "Dgrd"},
      {"unknown state", with([](Entry& e) { e.state = 9; }), "State", "Optl"},
      {"read only", with([](Entry& e) { e.access = 2; }), "Access", "RO"},
      {"blocked", with([](Entry& e) { e.access = 3; }), "Access", "B"},
      {"transport", with([](Entry& e) { e.access = 14; }), "Access", "TRANS"},
      {"hidden", with([](Entry& e) { e.access = 15; }), "Access", "HD"},
      {"consistent", with([](Entry& e) { e.consistent = 1; }), "Consist", "Yes"},
      {"read ahead, write back", with([](Entry& e) { e.cachePolicy = 0x05; }), "Cache", "RWBD"},
      {"adaptive read ahead", with([](Entry& e) { e.cachePolicy = 0x0C; }), "Cache", "RWTD"},
      {"lone adaptive bit", with([](Entry& e) { e.cachePolicy = 0x08; }), "Cache", "NRWTD"},
      {"always write back", with([](Entry& e) { e.cachePolicy = 0x11; }), "Cache", "NRAWBD"},
      {"cached I/O", with([](Entry& e) { e.cachePolicy = 0x61; }), "Cache", "NRWBC"},
      {"one cached I/O bit", with([](Entry& e) { e.cachePolicy = 0x20; }), "Cache", "NRWTD"},
      {"EPD volume", with([](Entry& e) { e.flags = 0x04; }), "EPD", "Y"},
      {"name filling its field", with([](Entry& e) { e.name = "0123456789abcdefXYZ"; }), "Name",
       "0123456789abcdef"},
      // Half the blocks, whatever the drives' block size.
      {"size", with([](Entry& e) {
         e.spanBlocks = 4096;
         e.drivesPerSpan = 2;
       }),
       "Size", "4.000 MB"},
  };
  for (const Case& c : cases) {
    int32_t status = -5;
    ordered r = row(c.entry, &status);
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_EQ(r[c.key], c.text) << c.what;
  }
}

TEST_F(ForeignVdRow, WordingOfTheController) {
  struct Case {
    int oem;
    const char* cache;
  };
  // Always write back reads FWB under OEM 2 only.
  const Case cases[] = {{2, "NRFWBD"}, {0, "NRAWBD"}, {3, "NRAWBD"}};
  for (const Case& c : cases) {
    load({{"oem", c.oem}});
    Entry e;
    e.cachePolicy = 0x11;
    int32_t status = -5;
    EXPECT_EQ(row(e, &status)["Cache"], c.cache) << c.oem;
  }
}

TEST_F(ForeignVdRow, ScheduledConsistencyCheck) {
  struct Case {
    nlohmann::json extra;
    const char* text;
  };
  const Case cases[] = {
      {nlohmann::json::object(), "OFF"},
      {{{"records", {{"0x01140200", "01"}}}}, "ON"},
      // An unreadable schedule does not fail the row.
      {{{"statuses", {{"0x01140200", 3}}}}, "-"},
  };
  for (const Case& c : cases) {
    load(c.extra);
    int32_t status = -5;
    ordered r = row(Entry{}, &status);
    EXPECT_EQ(status, 0) << c.extra.dump();
    EXPECT_EQ(r["sCC"], c.text) << c.extra.dump();
  }
}

TEST_F(ForeignVdRow, CacheDrives) {
  // A cache drive reads its size from its information record, which the
  // controller does not have for a foreign drive: the row ends there.
  load();
  Entry e;
  e.cacheFlag = 2;
  int32_t status = 0;
  ordered r = row(e, &status);
  EXPECT_EQ(r["TYPE"], "R1-EC");
  EXPECT_EQ(status, 12);
  EXPECT_FALSE(r.contains("Size"));
  e.cacheFlag = 1;
  EXPECT_EQ(row(e, &status)["TYPE"], "Tvn0");
  e.level = 1;
  EXPECT_EQ(row(e, &status)["TYPE"], "Tvn1");
  // On a controller of the Quessa line.
  load({{"info", {{"productName", "Z"}, {"raw", {{"0x5B1", "10"}}}}}});
  EXPECT_EQ(row(e, &status)["TYPE"], "QuessaCache1");
  e.cacheFlag = 2;
  EXPECT_EQ(row(e, &status)["TYPE"], "R1-EC");
}

// With SSD caching on the controller, the column tells whether the cache
// serves the drive and, when it does, the controller's caching mode.
TEST_F(ForeignVdRow, SsdCachingColumn) {
  // The SSD-cache list with one target id (2) at offset 11, or none.
  const char* listed = "00 00 00 00 01 00 00 00 00 00 00 02 00 00 00 00";
  const char* empty = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
  // A cache drive of the controller (target 7) that caches reads only.
  const nlohmann::json cacheDrive =
      nlohmann::json::parse(R"([{"target": 7, "level": 0, "keepOnRemoval": true, "spans": []}])");
  struct Case {
    const char* what;
    nlohmann::json extra;
    int32_t status;
    const char* text;  // null: no column
  };
  const Case cases[] = {
      {"served, read caching",
       {{"records", {{"0x03100200", listed}}}, {"virtualDrives", cacheDrive}},
       0,
       "R"},
      {"served, no cache drive", {{"records", {{"0x03100200", listed}}}}, 0, "-"},
      {"not served", {{"records", {{"0x03100200", empty}}}, {"virtualDrives", cacheDrive}}, 0, "-"},
      {"list unreadable", {{"statuses", {{"0x03100200", 12}}}}, 12, nullptr},
      {"cache drive unreadable",
       {{"records", {{"0x03100200", listed}}},
        {"virtualDrives", cacheDrive},
        {"statuses", {{"0x03020000", 45}}}},
       45,
       nullptr},
  };
  for (const Case& c : cases) {
    nlohmann::json extra = c.extra;
    extra["info"] = {{"productName", "Z"}, {"raw", {{"0x790", "01"}}}};
    load(extra);
    int32_t status = -5;
    ordered r = row(Entry{}, &status);
    EXPECT_EQ(status, c.status) << c.what;
    if (c.text == nullptr) {
      EXPECT_FALSE(r.contains("Tvn")) << c.what;
      EXPECT_FALSE(r.contains("Name")) << c.what;
    } else {
      EXPECT_EQ(r["Tvn"], c.text) << c.what;
      EXPECT_EQ(r["Name"], "vd") << c.what;
    }
  }
}

}  // namespace foreignvdrow_test

namespace foreignvdrow_test {

// Virtual drives of a merged foreign view are numbered by their group in
// that view, whatever groups the controller itself has.
TEST_F(ForeignVdRow, GroupNumbersOfTheForeignView) {
  load(nlohmann::json::parse(R"({
    "info": {"productName": "Z", "raw": {"0x5E2": "10"}},
    "drives": [
      {"deviceId": 8, "enclosure": 252, "slot": 0, "state": 24, "blocks": 2000},
      {"deviceId": 20, "enclosure": 252, "slot": 3, "state": 0, "flags": 16, "blocks": 1000},
      {"deviceId": 21, "enclosure": 252, "slot": 4, "state": 0, "flags": 16, "blocks": 1000},
      {"deviceId": 22, "enclosure": 252, "slot": 5, "state": 0, "flags": 16, "blocks": 1000}],
    "arrays": [{"ref": 0, "size": 2000, "drives": [8]}],
    "virtualDrives": [{"target": 3, "level": 0, "drivesPerSpan": 1,
                       "spans": [{"array": 0, "start": 0, "blocks": 2000}]}],
    "foreignConfigs": [
      {"arrays": [{"ref": 0, "size": 1000, "drives": [20]}],
       "virtualDrives": [{"target": 0, "name": "a", "level": 0, "drivesPerSpan": 1,
                          "spans": [{"array": 0, "start": 0, "blocks": 1000}]}]},
      {"arrays": [{"ref": 0, "size": 1000, "drives": [21, 22]}],
       "virtualDrives": [
         {"target": 3, "name": "b", "level": 1, "drivesPerSpan": 2,
          "spans": [{"array": 0, "start": 0, "blocks": 500}]},
         {"target": 4, "name": "c", "level": 1, "drivesPerSpan": 2,
          "spans": [{"array": 0, "start": 500, "blocks": 500}]}]}]
  })"));
  VuruZivager* rm = VuruZivager::getInstance(ctrl_.get());
  ASSERT_NE(rm, nullptr);
  RmCfg* raw = nullptr;
  ASSERT_EQ(rm->getFrnRmCfg(&raw, 255, 1), 0);
  std::unique_ptr<RmCfg> cfg(raw);
  ASSERT_NE(cfg->getVdList(), nullptr);
  std::vector<std::string> shown;
  for (uint16_t i = 0; i < cfg->getVdList()->getCount(); ++i) {
    json::Object info;
    EXPECT_EQ(cfg->getVdList()->get(i)->getForeignVdInfo(info), 0);
    ordered r = written(info);
    shown.push_back(r["DG/VD"].get<std::string>() + " " + r["Name"].get<std::string>());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0/0 a", "1/3 b", "1/4 c"}));
}

}  // namespace foreignvdrow_test
