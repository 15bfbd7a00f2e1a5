// The machine's own emulated second-line controller for the schema's tests:
// a description built field by field, the controller and logical-drive
// handles as discovery finds them, and the controller's entry as it is on
// disk after a command changed it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"
#include "velkor/tavor/sys/DeviceDiscovery.h"
#include "velkor/tavor/sys/Discovery.h"

namespace testsupport {

using Bytes = std::vector<uint8_t>;

inline std::string hexText(const Bytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out += ' ';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

inline Bytes bytesOf(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 3) out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The reference array controller (0000:3b:00.0 on /dev/sg3) with `fields`
// added to its entry, and `faults` as the machine's fault plan.
inline std::string emulatedController(const nlohmann::json& fields, const nlohmann::json& faults = nlohmann::json::array()) {
  nlohmann::json c = {{"family", "bmic"}, {"driver", "vantlepqi"}, {"pci", "0000:3b:00.0"},
                      {"pciParent", "pci0000:3a/0000:3a:00.0"}, {"vendor", "0xabcd"}, {"device", "0x1234"},
                      {"subsystemVendor", "0xabcd"}, {"subsystemDevice", "0x5678"}, {"host", 3}, {"sg", 3}};
  for (auto it = fields.begin(); it != fields.end(); ++it) c[it.key()] = it.value();
  return nlohmann::json({{"controllers", {c}}, {"faults", faults}}).dump();
}

// The array controller's handle as discovery makes it.
inline std::string discoveredController() {
  Common::list<std::string> arrays, csmi, nvme, other;
  AllowListPredicate predicate;
  Interface::SysMod::Discovery::DiscoverStorageAdapters(arrays, csmi, nvme, other, predicate);
  return arrays.empty() ? std::string() : arrays.front();
}

// The handle of logical drive `number` as discovery makes it.
inline std::string discoveredLogicalDrive(const std::string& controller, uint16_t number) {
  Common::list<std::string> external;
  Common::map<uint16_t, std::string> local;
  Interface::SysMod::Discovery::DiscoverUnmaskedLogicalDevices(controller, external, local);
  for (auto it = local.begin(); it != local.end(); ++it)
    if (it->first == number) return it->second;
  return std::string();
}

inline nlohmann::json controllerOnDisk(const BmicMachine& m) {
  return nlohmann::json::parse(m.machine().description())["controllers"][0];
}

}  // namespace testsupport
