// One second-line controller on an emulated machine whose firmware answers
// the controller sense commands from kept records (opcode -> reply bytes),
// with faults planned per command, built as a device under a root the way
// discovery builds it (its name and driver preset as discovery publishes
// them).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/sys/BootOrder.h"
#include "velkor/tavor/sys/SystemVariables.h"

namespace controller_on_machine {

using Bytes = std::vector<uint8_t>;
using Records = std::map<uint8_t, Bytes>;

inline std::string hex(const Bytes& b) {
  std::string text;
  char cell[4];
  for (std::size_t i = 0; i < b.size(); ++i) {
    std::snprintf(cell, sizeof cell, i ? " %02X" : "%02X", b[i]);
    text += cell;
  }
  return text;
}

// firmware: the machine's "bmic" object, or null; faults: its "faults".
inline std::string description(const Records& records, const nlohmann::json& firmware = nullptr,
                               const nlohmann::json& faults = nullptr) {
  nlohmann::json c = {{"family", "bmic"},          {"driver", "vantlepqi"},
                      {"pci", "0000:3b:00.0"},     {"pciParent", "pci0000:3a/0000:3a:00.0"},
                      {"vendor", "0x1e7a"},        {"device", "0x0291"},
                      {"subsystemVendor", "0x1e7a"}, {"subsystemDevice", "0x1101"},
                      {"host", 3},                 {"sg", 3},
                      {"records", nlohmann::json::object()}};
  for (const auto& [opcode, bytes] : records) {
    char key[8];
    std::snprintf(key, sizeof key, "0x%02X", opcode);
    c["records"][key] = hex(bytes);
  }
  nlohmann::json d = {{"controllers", nlohmann::json::array({c})}};
  if (!firmware.is_null()) d["bmic"] = firmware;
  if (!faults.is_null()) d["faults"] = faults;
  return d.dump();
}

// A planned failure of one BMIC read: CHECK CONDITION with ILLEGAL REQUEST,
// invalid field (sense 5/24h/0), every time.
inline nlohmann::json checkCondition(uint8_t opcode) {
  char command[32];
  std::snprintf(command, sizeof command, "bmic read 0x%02X", opcode);
  return {{"family", "bmic"}, {"command", command}, {"status", 0x052400}, {"count", "always"}};
}
inline nlohmann::json transportError(uint8_t opcode) {
  char command[32];
  std::snprintf(command, sizeof command, "bmic read 0x%02X", opcode);
  return {{"family", "bmic"}, {"command", command}, {"errno", "EIO"}, {"count", "always"}};
}

class Controller {
 public:
  explicit Controller(const std::string& machine, uint16_t maxLogical = 8) : machine_(machine) {
    forget();
    StorageAdapterIterator adapters;
    if (adapters.m_ArrayControllers.empty()) {
      ADD_FAILURE() << "no controller found";
      return;
    }
    device_ = Common::shared_ptr<Core::Device>(
        new Schema::ArrayController(adapters.m_ArrayControllers.front(), false, maxLogical, 128, "K1"));
    root_->receive(device_);
  }
  ~Controller() { forget(); }
  Core::Device& device() { return *device_; }
  Schema::ArrayController& controller() { return dynamic_cast<Schema::ArrayController&>(*device_); }
  Common::shared_ptr<Core::Device> pointer() { return device_; }
  void set(const char* name, const std::string& value) { device_->Receive(Core::Attribute(name, value)); }
  // The attribute's text, "-" when absent.
  std::string shown(const char* name) const {
    return device_->hasAttribute(name) ? device_->getValueFor(name) : "-";
  }
  testsupport::BmicMachine& machine() { return machine_; }

 private:
  static void forget() {
    LegacyEVInterface::instance().unload();
    Core::SysMod::BootUtils::Reset();
  }
  testsupport::BmicMachine machine_;
  Common::shared_ptr<Core::Device> root_ = (new Schema::ModRoot)->getDevicePtr();
  Common::shared_ptr<Core::Device> device_;
};

}  // namespace controller_on_machine
