// Controller data over the emulated firmware: caches, show sections and
// their exact rows, in the default wording and the OEM-3 wording.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/support/Golden.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace {

using emulator::zorvath::frameLog;
using namespace tolmar;

// A controller with image components, a pending image, a battery and the
// records of the basic section. The flash query answers a 4096 MB module
// (offset 0) with 7 bad blocks (offset 8): "Holdwell Flash Size" reads the
// former.
const char* kRichController = R"({
  "clock": {"start": "2026-01-15T09:30:00Z"},
  "zorvath": {"driverVersion": "07.727.03.00"},
  "controllers": [{
    "family": "zorvath", "host": 2, "pci": "0000:3b:00.0", "oem": %OEM%, "linkWidth": 16,
    "info": {"vendorId": 7818, "deviceId": 20, "subVendorId": 7497, "subDeviceId": 8,
             "productName": "Zorvath ZR56-16R 8GB", "serialNumber": "SKC4012345",
             "packageVersion": "52.26.0-5179", "controllerTime": 851167815,
             "hostInterface": 6, "pcieRate": 3, "driveInterface": 65,
             "imageComponentCount": 3, "pendingComponentCount": 2,
             "memoryCorrectableErrors": 2, "eccBucketCount": 1, "statusBits": 34,
             "raw": {"0xB8": "41 50 50 00", "0xC0": "35 2e 32 36 2e 30 2e 30 2d 30 30 37 33",
                     "0x100": "42 49 4f 53", "0x108": "37 2e 32 36 2e 30 30 2e 30",
                     "0x148": "58 59 5a 5a", "0x150": "31 2e 30",
                     "0x2FC": "50 4d 43 55", "0x304": "31 2e 31",
                     "0x344": "50 42 4c 50", "0x34C": "31 2e 32",
                     "0x5E6": "04", "0x7E8": "01", "0x5E0": "bf 5b 34 24", "0x5B0": "c9 0c",
                     "0x5D8": "02 00", "0x7D0": "5d 01", "0x7D4": "01 ff 2b 00 00 00 00 00 00 00 00 00 00 00 00 0a",
                     "0x0A": "42 30", "0x27": "08", "0x6F": "10", "0x7C9": "37 2d",
                     "0x849": "81 00", "0x84E": "0c", "0x9B0": "80 02"}},
    "alarm": 2,
    "records": {"0x010E0301": "45 2a 53 4b 42 34 30 31 32 33 34 35 00 00 00 00 00 00 21 2b 30 31 41 00 00 00 00 00 00 00 00 00",
                "0x010E0201": "1f 00 00 00 00 00 c0 50 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                "0x05010000": "00 01 00 00 00 00 1c 00 05 00 00 00",
                "0x011C0100": "09",
                "0x010E0302": "42 42 55 2d 46 52 55 2d 30 30 31 00",
                "0x010F0600": "00 10 00 00 00 00 00 00 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                "0x010F0500/0": "58 00 00 00 01 00 00 00 41 50 50 00 00 00 00 00 35 2e 32 36",
                "0x010F0500/1": "08 00 00 00 00 00 00 00"}
  }]
})";

// A record of n bytes, zero but for little-endian 32-bit words at offsets.
std::string record(size_t n, std::initializer_list<std::pair<size_t, uint32_t>> words) {
  std::vector<uint8_t> bytes(n, 0);
  for (auto [off, v] : words)
    for (int i = 0; i < 4; ++i) bytes[off + i] = static_cast<uint8_t>(v >> (8 * i));
  return ctlrdata_test::hex(bytes);
}

std::string withOem(int oem) {
  std::string s = kRichController;
  s.replace(s.find("%OEM%"), 5, std::to_string(oem));
  nlohmann::json d = nlohmann::json::parse(s);
  auto& recs = d["controllers"][0]["records"];
  // Consistency check weekly, patrol read continuous, learn every 28 days.
  recs["0x01140200"] = record(168, {{0, 1}, {0x98, 851167815}, {0x9C, 604800}});
  recs["0x01070200"] = record(208, {{0xC4, 851170000}, {0xC8, 0xFFFFFFFF}});
  recs["0x05050100"] = record(32, {{0, 2419200}, {4, 851200000}});
  recs["0x01020100"] = record(64, {{0, 0x012C0000},
                                   {4, 0x00100010},
                                   {8, 0x1E1E1E1E},
                                   {12, 0x0008041E},
                                   {16, 0x00000200},
                                   {20, 0x05A00008},
                                   {0x1C, 0x00020100},
                                   {0x20, 0x00008400}});
  return d.dump();
}

class AdapterSections : public ctlrdata_test::EmulatedController {
 protected:
  void load(const std::string& description) {
    data_.reset();
    openController(description);
    if (!ctrl_) return;
    data_ = std::make_unique<AdapterDataKfx>(ctrl_.get(), nullptr);
    emulator::zorvath::clearFrameLog();
  }
  void TearDown() override {
    data_.reset();
    EmulatedController::TearDown();
  }
  std::unique_ptr<AdapterDataKfx> data_;
};

size_t countOpcode(uint32_t opcode) {
  size_t n = 0;
  for (const auto& f : frameLog()) n += f.opcode == opcode ? 1 : 0;
  return n;
}

std::string rows(const json::Object& section) {
  std::string out;
  for (auto it = section.Begin(); it != section.End(); ++it) {
    out += it->name + " = ";
    if (const json::String* s = it->element.get<json::String>())
      out += "\"" + s->Value() + "\"";
    else if (const json::Number* n = it->element.get<json::Number>())
      out += std::to_string(n->Value()) + (n->DisplayFormat() ? " (hex)" : "");
    else if (const json::Array* a = it->element.get<json::Array>()) {
      out += "[";
      for (auto e = a->Begin(); e != a->End(); ++e) {
        const json::Object* o = e->get<json::Object>();
        out += "{";
        for (auto m = o->Begin(); o && m != o->End(); ++m)
          out += m->name + ":" + m->element.get<json::String>()->Value() + ";";
        out += "}";
      }
      out += "]";
    }
    out += "\n";
  }
  return out;
}

TEST_F(AdapterSections, InformationIsReadOnceAndRetriedAfterAFailure) {
  load(withOem(0));
  EXPECT_EQ(data_->getCtlrInfo(), 0);
  EXPECT_EQ(data_->getCtlrInfo(), 0);
  json::Object a, b2, c;
  data_->getShowBus(a);
  data_->getShowVersion(b2);
  EXPECT_EQ(countOpcode(0x01010000), 1u);
  // The controller status is read afresh by the RAID manager.
  data_->getShowStatus(c);
  EXPECT_EQ(countOpcode(0x01010000), 2u);
  // getConfigAllowedOps reads every time.
  data_->getConfigAllowedOps();
  data_->getConfigAllowedOps();
  EXPECT_EQ(countOpcode(0x04070000), 2u);
}

TEST_F(AdapterSections, FailedReadLeavesTheCacheEmptyAndTheSectionUntouched) {
  load(withOem(0));
  machine_->setDescription(R"({"controllers": [{"family": "zorvath", "host": 2,
     "pci": "0000:3b:00.0", "statuses": {"0x01010000": 45}}]})");
  json::Object s;
  EXPECT_EQ(data_->getShowBasic(s), 45);
  EXPECT_TRUE(s.Empty());
  EXPECT_TRUE(data_->ctrlInfo().empty());
  EXPECT_EQ(data_->getShowBus(s), 45);
  EXPECT_EQ(countOpcode(0x01010000), 2u);
}

TEST_F(AdapterSections, DefaultWording) {
  oem3Wording = false;
  load(withOem(0));
  json::Object basic, version, bus, pending, status;
  EXPECT_EQ(data_->getShowBasic(basic), 0);
  EXPECT_EQ(data_->getShowVersion(version), 0);
  EXPECT_EQ(data_->getShowBus(bus), 0);
  EXPECT_EQ(data_->getShowPendingImages(pending), 0);
  EXPECT_EQ(data_->getShowStatus(status), 0);
  std::string all = "[Basics]\n" + rows(basic) + "[Version]\n" + rows(version) + "[Bus]\n" +
                    rows(bus) + "[Pending Images in Flash]\n" + rows(pending) + "[Status]\n" +
                    rows(status);
  json::Object adp, ekm, pd, vd, ha, hw;
  EXPECT_EQ(data_->getShowSupportedAdpOperations(adp), 0);
  EXPECT_EQ(data_->getSecureEKMSDetails(ekm), 0);
  EXPECT_EQ(data_->getShowSupportedPDOperations(pd), 0);
  EXPECT_EQ(data_->getShowSupportedVDOperations(vd), 0);
  EXPECT_EQ(data_->getShowClusterInfo(ha), 0);
  EXPECT_EQ(data_->getShowHwConfig(hw), 0);
  all += "[Supported Adapter Operations]\n" + rows(adp) + "[Enterprise Key management]\n" +
         rows(ekm) + "[Supported PD Operations]\n" + rows(pd) + "[Supported VD Operations]\n" +
         rows(vd) + "[High Availability]\n" + rows(ha) + "[HwCfg]\n" + rows(hw);
  json::Object policies, boot, defaults, caps, tasks, secure;
  EXPECT_EQ(data_->getShowPolicies(policies), 0);
  EXPECT_EQ(data_->getShowBoot(boot), 0);
  EXPECT_EQ(data_->getShowDefaults(defaults), 0);
  EXPECT_EQ(data_->getShowCapabilities(caps), 0);
  EXPECT_EQ(data_->getShowNextSchdTask(tasks), 0);
  EXPECT_EQ(data_->getSecureBootDetails(secure), 0);
  all += "[Policies]\n" + rows(policies) + "[Boot]\n" + rows(boot) + "[Defaults]\n" +
         rows(defaults) + "[Capabilities]\n" + rows(caps) + "[Scheduled Tasks]\n" + rows(tasks) +
         "[Secure Boot]\n" + rows(secure);
  EXPECT_GOLDEN(all, "tolmar/model/sections-default.txt");
}

TEST_F(AdapterSections, Oem3Wording) {
  oem3Wording = true;
  load(withOem(3));
  json::Object basic, status, adp, hw, ha;
  EXPECT_EQ(data_->getShowBasic(basic), 0);
  EXPECT_EQ(data_->getShowStatus(status), 0);
  EXPECT_EQ(data_->getShowSupportedAdpOperations(adp), 0);
  EXPECT_EQ(data_->getShowHwConfig(hw), 0);
  EXPECT_EQ(data_->getShowClusterInfo(ha), 0);
  oem3Wording = false;
  std::string all = "[Basics]\n" + rows(basic) + "[Status]\n" + rows(status) +
                    "[Supported Adapter Operations]\n" + rows(adp) + "[HwCfg]\n" + rows(hw) +
                    "[High Availability]\n" + rows(ha);
  EXPECT_GOLDEN(all, "tolmar/model/sections-oem3.txt");
}

TEST(ControllerTime, SecondsSince2000) {
  struct Case {
    uint32_t seconds;
    const char* text;
  };
  const Case cases[] = {{0, "01/01/2000, 00:00:00"},
                        {86399, "01/01/2000, 23:59:59"},
                        {851167815, "12/21/2026, 11:30:15"}};
  setenv("TZ", "UTC", 1);
  tzset();
  for (const Case& c : cases) EXPECT_EQ(formatControllerTime(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(formatPackedDate(0x2A45), "02/05/21");
}

TEST_F(AdapterSections, ImageListsSkipEmptyPendingList) {
  load(withOem(0));
  EXPECT_EQ(data_->getImageComponentList(), 0);
  EXPECT_EQ(data_->pendingImageCount(), 0u);
  EXPECT_TRUE(data_->pendingImages().empty());
}

}  // namespace
