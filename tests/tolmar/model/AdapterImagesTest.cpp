// Firmware image component versions of the three images and the basic
// controller rows of the summary, through the controller facade.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/support/Golden.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace adapter_images_test {

using emulator::zorvath::frameLog;
using tolmar::Adapter;
namespace json = tolmar::json;

std::string hexOf(const std::vector<uint8_t>& v) { return ctlrdata_test::spacedHex(v); }

// An image component list: count at 4, 72-byte entries (8-byte name,
// 32-byte version) from 8. Names are taken as 8 raw bytes.
std::string imageList(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<uint8_t> r(8 + 72 * entries.size(), 0);
  r[0] = static_cast<uint8_t>(r.size());
  r[1] = static_cast<uint8_t>(r.size() >> 8);
  r[4] = static_cast<uint8_t>(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* e = r.data() + 8 + 72 * i;
    std::memcpy(e, entries[i].first.data(), std::min<size_t>(8, entries[i].first.size()));
    std::memcpy(e + 8, entries[i].second.data(), std::min<size_t>(32, entries[i].second.size()));
  }
  return hexOf(r);
}

// Members as "name=value" lines, nested objects indented.
std::string render(const json::Object& o, const std::string& indent = "") {
  std::string out;
  for (auto it = o.Begin(); it != o.End(); ++it) {
    out += indent + it->name;
    if (const json::String* s = it->element.get<json::String>())
      out += "=\"" + s->Value() + "\"\n";
    else if (const json::Number* n = it->element.get<json::Number>())
      out += "=" + std::to_string(n->Value()) + "\n";
    else if (const json::Object* sub = it->element.get<json::Object>())
      out += ":\n" + render(*sub, indent + "  ");
    else
      out += "=?\n";
  }
  return out;
}

class AdapterImages : public ctlrdata_test::EmulatedAdapter {
 protected:
  void load(const nlohmann::json& ctrlExtra, const nlohmann::json& top = nlohmann::json::object()) {
    nlohmann::json ctrl;
    ctrl["records"]["0x010F0500/1"] = "00 00 00 00 00 00 00 00";
    for (auto it = ctrlExtra.begin(); it != ctrlExtra.end(); ++it) {
      if (it.key() == "records")
        for (auto r = it->begin(); r != it->end(); ++r) ctrl["records"][r.key()] = r.value();
      else
        ctrl[it.key()] = it.value();
    }
    nlohmann::json d = top;
    d["controllers"] = nlohmann::json::array({ctlrdata_test::controllerWith(ctrl)});
    openAdapter(d.dump());
  }
  void TearDown() override {
    EmulatedAdapter::TearDown();
    tolmar::oem3Wording = false;
  }
};

const std::string kVersion32 = "0123456789abcdefghijklmnopqrstuv";

TEST_F(AdapterImages, DualImageVersionsFollowTheListOrder) {
  struct Case {
    const char* what;
    nlohmann::json ctrl;
    int32_t status;
    const char* expected;
  } cases[] = {
      {"active only, unknown and near names left out",
       {{"records",
         {{"0x010F0500/0", imageList({{"BIOS", "7.26"},
                                      {std::string("APP\0", 4), "bad"},
                                      {"APP ", "5.260"},
                                      {"UNKN", "x"},
                                      {"PACKAGE", "52.26.0-5179"}})}}}},
       0,
       "Active Firmware:\n  BIOS Version=\"7.26\"\n  FW Version=\"5.260\"\n"
       "  FW Package Build=\"52.26.0-5179\"\n"},
      {"a second entry of a name replaces the first in place; 32-character versions whole",
       {{"records",
         {{"0x010F0500/0",
           imageList({{"NVDT", "1"}, {"CBB ", "2"}, {"NVDT", kVersion32}, {"MBBL", "3"}})}}}},
       0,
       "Active Firmware:\n  NVDATA Version=\"0123456789abcdefghijklmnopqrstuv\"\n"
       "  CBB Version=\"2\"\n  Master Boot Block Version=\"3\"\n"},
      {"backup and pending images",
       {{"info", {{"raw", {{"0x7FD", "02"}}}}},
        {"records",
         {{"0x010F0500/0", imageList({{"APP ", "5.1"}})},
          {"0x010F0500/2", imageList({{"BTBL", "9"}, {"APP ", "5.0"}})},
          {"0x010F0500/1", imageList({{"HIIA", "h"}, {"SGFW", "s"}})}}}},
       0,
       "Active Firmware:\n  FW Version=\"5.1\"\nBackup Firmware:\n  Boot Block Version=\"9\"\n"
       "  FW Version=\"5.0\"\nPending Firmware:\n  HIIA Version=\"h\"\n  SGFW Version=\"s\"\n"},
      {"a backup image the controller does not list",
       {{"info", {{"raw", {{"0x7FD", "02"}}}}},
        {"records", {{"0x010F0500/0", imageList({{"APP ", "5.1"}})}}}},
       -1,
       "Active Firmware:\n  FW Version=\"5.1\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.ctrl);
    json::Object out;
    EXPECT_EQ(a().getDualImagesInfo(out), c.status);
    EXPECT_EQ(render(out), c.expected);
  }
}

TEST_F(AdapterImages, NoActiveListIsAFailure) {
  load({{"statuses", {{"0x010F0500", 3}}}});
  json::Object out;
  EXPECT_NE(a().getDualImagesInfo(out), 0);
  EXPECT_TRUE(out.Empty());
}

TEST_F(AdapterImages, PackageVersionOfTheBackupImage) {
  nlohmann::json withPackage = {
      {"info", {{"raw", {{"0x7FD", "02"}}}}},
      {"records",
       {{"0x010F0500/0", imageList({{"APP ", "5.1"}})},
        {"0x010F0500/2", imageList({{"PACKAGE", "old"}, {"PACKAGE", kVersion32}})}}}};
  load(withPackage);
  std::vector<uint8_t> buf(33, 0xEE);
  EXPECT_EQ(a().getImagePackageVersion(buf.data()), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data()), 32), kVersion32);
  EXPECT_EQ(buf[32], 0xEE);

  nlohmann::json noPackage = withPackage;
  noPackage["records"]["0x010F0500/2"] = imageList({{"APP ", "5.0"}});
  load(noPackage);
  std::fill(buf.begin(), buf.end(), 0xEE);
  EXPECT_EQ(a().getImagePackageVersion(buf.data()), 0);
  EXPECT_EQ(buf, std::vector<uint8_t>(33, 0xEE));

  load({{"records", {{"0x010F0500/0", imageList({{"APP ", "5.1"}})}}}});
  EXPECT_EQ(a().getImagePackageVersion(buf.data()), -1);
}

// The controller of the basic rows: information record, manufacture data,
// MFC record, clock and personality.
nlohmann::json basicController() {
  std::vector<uint8_t> mfg(32, 0);
  mfg[0] = 0x35;
  mfg[1] = 0x2A;
  std::memcpy(mfg.data() + 2, "SKC4012345", 10);
  std::vector<uint8_t> mfc(80, 0);
  uint64_t sas = 0x5123456789ABCDEFull;
  for (int i = 0; i < 8; ++i) mfc[i] = static_cast<uint8_t>(sas >> (8 * i));
  std::vector<uint8_t> clock = {0xEA, 0x07, 3, 9, 14, 5, 59, 0};
  std::vector<uint8_t> personality(24, 0);
  personality[0] = 0x09;
  return {{"info",
           {{"productName", "Zorvath ZR56-16R 8GB"},
            {"serialNumber", "OEMSERIAL77"},
            {"packageVersion", "52.26.0-5179"},
            {"vendorId", 7818},
            {"deviceId", 20},
            {"raw",
             {{"0xB4", "03"},
              {"0xB8", "42 49 4f 53 00 00 00 00 37 2e 32 36"},
              {"0x100", "41 50 50 00 00 00 00 00 35 2e 32 36 30"},
              {"0x148", "42 49 4f 53 00 00 00 00 37 2e 32 37"},
              {"0x7E8", "01"}}}}},
          {"records",
           {{"0x010E0301", hexOf(mfg)},
            {"0x010E0201", hexOf(mfc)},
            {"0x01080101", hexOf(clock)},
            {"0x011C0100", hexOf(personality)}}}};
}

const nlohmann::json kClock = {{"clock", {{"start", "2026-01-15T09:30:00Z"}}},
                               {"zorvath", {{"driverVersion", "07.727.03.00"}}}};

TEST_F(AdapterImages, BasicControllerRows) {
  load(basicController(), kClock);
  json::Object out;
  EXPECT_EQ(a().getBasicCtrlInfo(out), 0);
  EXPECT_GOLDEN(render(out), "tolmar/model/basic-controller-rows.txt");
}

TEST_F(AdapterImages, BasicControllerRowVariants) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    bool oem3;
    const char* key;
    const char* value;  // nullptr: the row is left out
  } cases[] = {
      {"address 0",
       [](nlohmann::json& c) { c["records"]["0x010E0201"] = hexOf(std::vector<uint8_t>(80, 0)); },
       false, "SAS Address", "N/A"},
      {"address", [](nlohmann::json&) {}, false, "SAS Address", " 5123456789abcdef"},
      {"manufacturing date", [](nlohmann::json&) {}, false, "Mfg. Date", "01/21/21"},
      {"serial from the manufacture data", [](nlohmann::json&) {}, false, "Serial Number",
       "SKC4012345"},
      {"serial of the OEM-3 wording", [](nlohmann::json&) {}, true, "Serial Number", "OEMSERIAL77"},
      {"personality with OEM 2",
       [](nlohmann::json& c) {
         c["oem"] = 2;
         c["info"]["raw"]["0x7E8"] = "02";
       },
       false, "Current Personality", "RAID-Mode eHBA-Mode"},
      {"personality keeps its trailing blank",
       [](nlohmann::json& c) {
         std::vector<uint8_t> p(24, 0);
         p[0] = 0x06;
         c["records"]["0x011C0100"] = hexOf(p);
       },
       false, "Current Personality", "HBA-Mode SDS-Mode "},
      {"no personality change support", [](nlohmann::json& c) { c["info"]["raw"]["0x7E8"] = "00"; },
       false, "Current Personality", nullptr},
      {"a failing personality read", [](nlohmann::json& c) { c["statuses"]["0x011C0100"] = 3; },
       false, "Current Personality", nullptr},
      {"a failing clock read", [](nlohmann::json& c) { c["statuses"]["0x01080101"] = 3; }, false,
       "Controller Time", nullptr},
      {"dual images leave out the version rows",
       [](nlohmann::json& c) { c["info"]["raw"]["0x7FD"] = "08"; }, false, "FW Version", nullptr},
      {"dual images leave out the package row",
       [](nlohmann::json& c) { c["info"]["raw"]["0x7FD"] = "08"; }, false, "FW Package Build",
       nullptr},
      {"the later BIOS component wins", [](nlohmann::json&) {}, false, "BIOS Version", "7.27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json ctrl = basicController();
    c.change(ctrl);
    tolmar::oem3Wording = c.oem3;
    load(ctrl, kClock);
    json::Object out;
    EXPECT_EQ(a().getBasicCtrlInfo(out), 0);
    auto it = out.Find(c.key);
    if (c.value == nullptr) {
      EXPECT_TRUE(it == out.End());
    } else {
      ASSERT_TRUE(it != out.End());
      ASSERT_NE(it->element.get<json::String>(), nullptr);
      EXPECT_EQ(it->element.get<json::String>()->Value(), c.value);
    }
  }
}

TEST_F(AdapterImages, BasicRowsStopAtAFailingRecord) {
  struct Case {
    const char* opcode;
    size_t rows;
  } cases[] = {{"0x010E0301", 0}, {"0x010E0201", 0}, {"0x010C0700", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    nlohmann::json ctrl = basicController();
    ctrl["info"]["raw"]["0x7FD"] = "04";  // PCI slot number available
    ctrl["statuses"][c.opcode] = 3;
    load(ctrl, kClock);
    json::Object out;
    EXPECT_EQ(a().getBasicCtrlInfo(out), 3);
    EXPECT_EQ(out.Size(), c.rows);
  }
}

TEST_F(AdapterImages, SoftwareRaidRowsComeFromTheDriver) {
  nlohmann::json ctrl = basicController();
  ctrl["driver"] = "zorvsr";
  load(ctrl, kClock);
  json::Object out;
  EXPECT_EQ(a().getBasicCtrlInfo(out), 0);
  auto text = [&](const char* key) {
    auto it = out.Find(key);
    const json::String* s = it == out.End() ? nullptr : it->element.get<json::String>();
    return s == nullptr ? std::string("(none)") : s->Value();
  };
  EXPECT_EQ(text("Serial Number"), "NA");
  EXPECT_EQ(text("FW Package Build"), "NA");
  EXPECT_EQ(text("Driver Name"), "zorvsr");
  EXPECT_EQ(text("Driver Version"), "07.727.03.00");
  bool asked = false;
  for (const auto& f : frameLog()) asked = asked || f.opcode == 0xF0010100u;
  EXPECT_TRUE(asked);
}

}  // namespace adapter_images_test
