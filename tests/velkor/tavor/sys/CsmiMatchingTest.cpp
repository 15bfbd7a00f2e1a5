#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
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


std::string hba(const std::string& name) {
  return "/sys/devices/pci" + name.substr(0, 4) + ":80/" + name;
}

std::string csmiMachine(const std::vector<std::string>& names) {
  nlohmann::json files = nlohmann::json::object();
  nlohmann::json links = nlohmann::json::object();
  for (const std::string& name : names) {
    const std::string d = hba(name);
    links["/sys/bus/pci/devices/" + name] = d;
    files[d + "/class"] = "0x010700\n";
    files[d + "/vendor"] = "0xabcd\n";
    files[d + "/device"] = "0x3333\n";
    files[d + "/subsystem_vendor"] = "0xabcd\n";
    files[d + "/subsystem_device"] = "0x0002\n";
    links[d + "/driver"] = "/sys/bus/pci/drivers/hbx2sas";
  }
  files["/sys/bus/pci/drivers/hbx2sas/bind"] = "";
  nlohmann::json description;
  description["files"] = files;
  description["symlinks"] = links;
  return description.dump();
}

struct Hba {
  uint8_t bus;
  uint16_t slot;
  const char* serial;
  uint32_t status;
};

// Controller numbers 0 and 3 answer; every other number is refused.
const std::map<uint32_t, Hba> kControllers = {
    {0, {0x87, 2, "HBA87", 1}},
    {3, {0x86, 0xFFFF, "HBA86", 3}},
};

void put16(uint8_t* b, std::size_t o, uint16_t v) {
  b[o] = static_cast<uint8_t>(v);
  b[o + 1] = static_cast<uint8_t>(v >> 8);
}

int answerCsmi(unsigned long request, uint8_t* block) {
  uint32_t number = 0;
  std::memcpy(&number, block, 4);
  auto it = kControllers.find(number);
  if (it == kControllers.end()) return ENODEV;
  const Hba& h = it->second;
  uint8_t* s = block + 20;  // the structure after the CSMI header
  switch (request) {
    case 0xCC770002:  // controller configuration
      put16(s, 16, h.slot);
      s[20] = h.bus;
      std::strcpy(reinterpret_cast<char*>(s + 52), h.serial);
      put16(s, 134, 1), put16(s, 136, 2), put16(s, 138, 3), put16(s, 140, 4);
      put16(s, 142, 5), put16(s, 144, 6), put16(s, 146, 7), put16(s, 148, 8);
      return 0;
    case 0xCC770001:  // driver information
      put16(s, 162, 9), put16(s, 164, 8), put16(s, 166, 7), put16(s, 168, 6);
      return 0;
    case 0xCC770003:  // controller status
      s[0] = static_cast<uint8_t>(h.status);
      return 0;
    default:
      return ENOTTY;
  }
}


std::string expectedHba(const std::string& name, const std::string& node, const std::string& slot,
                        const std::string& serial, const std::string& status) {
  const std::string d = hba(name);
  const std::string key = "0000" + name.substr(5, 2) + "0000";
  return handle({{0, "ABCD3333"}, {1, "ABCD0002"}, {2, "010700"}, {3, d}, {4, node}, {5, slot},
                 {6, serial}, {7, "1.2-3.4"}, {8, "5.6-7.8"}, {9, status}, {11, "hbx2sas"},
                 {12, "hbx2sas"}, {13, "9.8.7.6"}, {15, key}, {16, d}, {20, "3"},
                 {23, "CSMI_HBA"}});
}

TEST(CsmiMatching, CandidatesAreMatchedInNodeOrderAndTheProbeStopsAtTheLast) {
  testsupport::ScriptedMachine m(csmiMachine({"0000:86:00.0", "0000:87:00.0"}));
  m.os().nodes["/dev/hbx2ctl"].other = answerCsmi;
  Common::list<std::string> arrays, csmi, nvme, other;
  AllowListPredicate predicate;
  DiscoverStorageAdapters(arrays, csmi, nvme, other, predicate);
  const std::vector<std::string> expected = {
      expectedHba("0000:87:00.0", "/dev/hbx2ctl:CSMIDEVID:0", "S:2", "HBA87", "OK"),
      expectedHba("0000:86:00.0", "/dev/hbx2ctl:CSMIDEVID:3", "", "HBA86", "OFFLINE")};
  EXPECT_EQ(std::vector<std::string>(csmi.begin(), csmi.end()), expected);
  EXPECT_TRUE(other.empty());
  // Number 0: configuration, driver information, status; 1 and 2: the
  // configuration is refused; 3: three again; nothing after.
  std::vector<std::pair<uint32_t, unsigned long>> sent;
  for (const auto& r : m.os().received) {
    uint32_t number = 0;
    std::memcpy(&number, r.block.data(), 4);
    sent.emplace_back(number, r.request);
  }
  const std::vector<std::pair<uint32_t, unsigned long>> expectedSent = {
      {0, 0xCC770002}, {0, 0xCC770001}, {0, 0xCC770003}, {1, 0xCC770002},
      {2, 0xCC770002}, {3, 0xCC770002}, {3, 0xCC770001}, {3, 0xCC770003}};
  EXPECT_EQ(sent, expectedSent);
  // The header: length 200, return code 0, timeout 60.
  const std::vector<uint8_t> header = {0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0};
  const auto& block = m.os().received[0].block;
  ASSERT_EQ(block.size(), 200u);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 20), header);
}

TEST(CsmiMatching, AnUnmatchedAdapterIsADumbHba) {
  // The CSMI key always begins with domain 0000: an adapter in another
  // domain is never matched.
  testsupport::ScriptedMachine m(csmiMachine({"0000:86:00.0", "0001:87:00.0"}));
  m.os().nodes["/dev/hbx2ctl"].other = answerCsmi;
  Common::list<std::string> arrays, csmi, nvme, other;
  AllowListPredicate predicate;
  const int32_t count = DiscoverStorageAdapters(arrays, csmi, nvme, other, predicate);
  ASSERT_EQ(csmi.size(), 1u);
  ASSERT_EQ(other.size(), 1u);
  HandleFields fields;
  Core::SysMod::toPropertyTable(*other.begin(), fields);
  EXPECT_EQ(fields[3], hba("0001:87:00.0"));
  EXPECT_EQ(fields[23], "DUMB_HBA");
  EXPECT_EQ(fields[20], "3");
  EXPECT_EQ(fields[15], "0001870000");
  EXPECT_EQ(fields[4], "");
  EXPECT_EQ(count, 1);
}

}  // namespace
