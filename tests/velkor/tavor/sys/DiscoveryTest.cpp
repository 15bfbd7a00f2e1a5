#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/SysFixture.h"
#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"
#include "velkor/tavor/sys/Discovery.h"

using namespace Interface::SysMod::Discovery;
using Core::SysMod::HandleFields;
using testsupport::AllowListPredicate;
using testsupport::handle;

namespace {

const char kPqi[] = "/sys/devices/pci0000:3a/0000:3a:00.0/0000:3b:00.0";
const char kKran[] = "/sys/devices/pci0000:5d/0000:5d:00.0/0000:5e:00.0";
const char kForeignHost[] = "/sys/devices/pci0000:00/0000:00:1f.2/host0";


void pciDevice(nlohmann::json& files, nlohmann::json& links, const std::string& d,
               const std::string& driver, const char* device, const char* subsystem) {
  const std::string name = d.substr(d.rfind('/') + 1);
  links["/sys/bus/pci/devices/" + name] = d;
  files[d + "/class"] = "0x010400\n";
  files[d + "/vendor"] = "0xabcd\n";
  files[d + "/device"] = std::string("0x") + device + "\n";
  files[d + "/subsystem_vendor"] = "0xabcd\n";
  files[d + "/subsystem_device"] = std::string("0x") + subsystem + "\n";
  files["/sys/bus/pci/drivers/" + driver + "/bind"] = "";
  links[d + "/driver"] = "/sys/bus/pci/drivers/" + driver;
}

// node: "sg" (scsi_generic and bsg entries), "bsg" (bsg only) or "" (none).
std::string machine(const std::string& node) {
  nlohmann::json files = nlohmann::json::object();
  nlohmann::json links = nlohmann::json::object();
  pciDevice(files, links, kPqi, "vantlepqi", "1234", "5678");
  const std::string sdev = std::string(kPqi) + "/host3/target3:0:0/3:0:0:0";
  files[sdev + "/type"] = "12\n";
  if (node == "sg") files[sdev + "/scsi_generic/sg3/dev"] = "21:3\n";
  if (!node.empty()) files[sdev + "/bsg/3:0:0:0/dev"] = "250:0\n";
  files[std::string(kPqi) + "/host3/scsi_host/host3/proc_name"] = "vantlepqi\n";
  files[std::string(kPqi) + "/host3/scsi_host/host3/ostrel_ssd_vantle_path_status"] = "enabled\n";
  links["/sys/class/scsi_host/host3"] = std::string(kPqi) + "/host3/scsi_host/host3";
  links["/sys/bus/scsi/devices/host3"] = std::string(kPqi) + "/host3";

  // An allow-listed array controller without any node.
  pciDevice(files, links, kKran, "kran", "2222", "0001");

  // A network card and a foreign SCSI host.
  files["/sys/devices/pci0000:00/0000:00:19.0/class"] = "0x020000\n";
  links["/sys/bus/pci/devices/0000:00:19.0"] = "/sys/devices/pci0000:00/0000:00:19.0";
  files[std::string(kForeignHost) + "/scsi_host/host0/proc_name"] = "mptfoo\n";
  links["/sys/class/scsi_host/host0"] = std::string(kForeignHost) + "/scsi_host/host0";
  links["/sys/bus/scsi/devices/host0"] = kForeignHost;
  nlohmann::json description;
  description["files"] = files;
  description["symlinks"] = links;
  return description.dump();
}


std::vector<std::string> items(const Common::list<std::string>& list) {
  return std::vector<std::string>(list.begin(), list.end());
}

struct Lists {
  Common::list<std::string> arrays, csmi, nvme, other;
  int32_t count = 0;
};

class Discovery : public ::testing::Test {
 protected:
  Lists discover(const std::string& node, bool scriptNodes = true) {
    machine_.reset();  // the previous machine puts the previous Os back first
    machine_ = std::make_unique<testsupport::ScriptedMachine>(machine(node));
    const auto ids = machine_->machine().path() / "root/usr/share/hwdata";
    std::filesystem::create_directories(ids);
    std::ofstream(ids / "pci.ids")
        << "# ids\nabcd  Vantle Systems\n\t1234  Array Controller Q1\n"
           "\t2222  Array Controller K2\nabce  Other Maker\n\t5678  Thing\n";
    if (scriptNodes) {
      auto& sg = machine_->os().nodes["/dev/sg3"];
      sg.driverVersion = 0x12340000;
      sg.pciInfo[0] = 0x3B;  // bus; dev_fn 0, domain 0
      sg.scsi = inquirySerial;
      machine_->os().nodes["/dev/bsg/3:0:0:0"].scsi = inquirySerial;
    }
    Lists lists;
    AllowListPredicate predicate;
    lists.count = DiscoverStorageAdapters(lists.arrays, lists.csmi, lists.nvme, lists.other,
                                          predicate);
    return lists;
  }

  static uint8_t inquirySerial(const std::vector<uint8_t>& cdb, uint8_t* data, uint32_t length) {
    const std::vector<uint8_t> vpd80 = {0x12, 0x01, 0x80, 0x00, 0x60, 0x00};
    if (cdb != vpd80 || length < 14) return 2;
    const char page[] = "\x00\x80\x00\x0A  SER123  ";
    std::memcpy(data, page, 14);
    return 0;
  }

  std::unique_ptr<testsupport::ScriptedMachine> machine_;
};

// The adapter with no node and the foreign host, the same in every variant.
std::vector<std::string> expectedOthers() {
  return {
      handle({{0, "ABCD2222"}, {1, "ABCD0001"}, {2, "010400"}, {3, kKran}, {9, "OK"},
              {11, "kran"}, {12, "kran"}, {14, "NO"}, {15, "00005E0000"}, {16, kKran},
              {17, "Array Controller K2"}, {20, "0"}, {21, "CISS:0000000000000000"},
              {23, "ARRAY_CONTROLLER"}}),
      handle({{0, "0000"}, {1, "0000"}, {2, "0000"}, {3, kForeignHost}, {5, "UNKNOWN"},
              {9, "OK"}, {11, "mptfoo"}, {12, "mptfoo"}, {15, "0000000000"}, {16, "host0"},
              {17, "mptfoo"}, {22, "OTHER"}, {23, "DUMB_HBA"}}),
  };
}

TEST_F(Discovery, ControllerOnAnSgNode) {
  const Lists lists = discover("sg");
  const std::vector<std::string> arrays = {
      handle({{0, "ABCD1234"}, {1, "ABCD5678"}, {2, "010400"}, {3, kPqi}, {4, "/dev/sg3"},
              {5, "UNKNOWN"}, {6, "SER123"}, {9, "OK"}, {11, "vantlepqi"}, {12, "vantlepqi"},
              {13, "1.2.52"}, {14, "YES:ENABLED"}, {15, "00003B0000"}, {20, "1"},
              {21, "CISS:0000000000000000"}, {23, "ARRAY_CONTROLLER"}})};
  EXPECT_EQ(items(lists.arrays), arrays);
  EXPECT_TRUE(lists.csmi.empty());
  EXPECT_TRUE(lists.nvme.empty());
  EXPECT_EQ(items(lists.other), expectedOthers());
  EXPECT_EQ(lists.count, 1 + 2);  // one other adapter from the PCI walk, two SCSI hosts
  // Driver version, PCI information, INQUIRY: one open of the node.
  ASSERT_EQ(machine_->os().received.size(), 3u);
  EXPECT_EQ(machine_->os().received[0].request, 0x80044209u);
  EXPECT_EQ(machine_->os().received[1].request, 0x80084201u);
  EXPECT_EQ(machine_->os().received[2].request, 0x2285u);
  EXPECT_EQ(machine_->os().received[2].timeout, 1001u);
  EXPECT_EQ(machine_->os().opens, 1);
}

TEST_F(Discovery, ControllerWithOnlyABsgNode) {
  const Lists lists = discover("bsg");
  const std::vector<std::string> arrays = {
      handle({{0, "ABCD1234"}, {1, "ABCD5678"}, {2, "010400"}, {3, kPqi},
              {4, "/dev/bsg/3:0:0:0"}, {5, "UNKNOWN"}, {6, "SER123"}, {9, "OK"},
              {11, "vantlepqi"}, {12, "vantlepqi"}, {14, "YES:ENABLED"}, {20, "1"},
              {21, "CISS:0000000000000000"}, {23, "ARRAY_CONTROLLER"}})};
  EXPECT_EQ(items(lists.arrays), arrays);
  EXPECT_EQ(items(lists.other), expectedOthers());
  // No driver-version or PCI-information ioctl on a bsg node.
  ASSERT_EQ(machine_->os().received.size(), 1u);
  EXPECT_EQ(machine_->os().received[0].request, 0x2285u);
}

TEST_F(Discovery, ControllerWhoseNodeDoesNotOpenIsAnOtherAdapter) {
  const Lists lists = discover("sg", false);
  ASSERT_EQ(lists.other.size(), 3u);
  HandleFields fields;
  Core::SysMod::toPropertyTable(*lists.other.begin(), fields);
  EXPECT_EQ(fields[3], kPqi);
  EXPECT_EQ(fields[4], "/dev/sg3");
  EXPECT_EQ(fields[23], "ARRAY_CONTROLLER");
  EXPECT_EQ(fields[15], "00003B0000");
  EXPECT_EQ(fields[17], "Array Controller Q1");
  EXPECT_TRUE(lists.arrays.empty());
}

TEST_F(Discovery, AllowListIsFilledOnce) {
  discover("");
  discover("");
  EXPECT_EQ(StorageAdapterDriverWhiteList.size(), 20u);
  EXPECT_EQ(StorageAdapterDriverWhiteList.find("vantlepqi")->second, ADAPTER_PQI);
  EXPECT_EQ(StorageAdapterDriverWhiteList.find("kelraid")->second, ADAPTER_SIS);
}

TEST_F(Discovery, BasePredicateActsOnEveryAdapterAsOther) {
  machine_ = std::make_unique<testsupport::ScriptedMachine>(machine("sg"));
  Lists lists;
  StorageAdapterDiscoveryPredicate base;
  DiscoverStorageAdapters(lists.arrays, lists.csmi, lists.nvme, lists.other, base);
  EXPECT_TRUE(lists.arrays.empty());
  ASSERT_EQ(lists.other.size(), 3u);
  HandleFields fields;
  Core::SysMod::toPropertyTable(*lists.other.begin(), fields);
  EXPECT_EQ(fields[23], "DUMB_HBA");
  EXPECT_EQ(fields[20], "5");
  EXPECT_EQ(fields[4], "/dev/sg3");
  EXPECT_EQ(fields[15], "00003B0000");
}

}  // namespace
