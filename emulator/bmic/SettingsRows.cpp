#include "emulator/bmic/SettingsRows.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "emulator/bmic/Bytes.h"
#include "emulator/bmic/Command.h"
#include "emulator/core/Reply.h"
#include "emulator/machine/Machine.h"

namespace emulator::bmic {

namespace settings_rows {

using nlohmann::json;

std::string hexText(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char pair[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(pair, sizeof pair, i == 0 ? "%02x" : " %02x", bytes[i]);
    out += pair;
  }
  return out;
}

json& controllerEntry(Command& c) { return c.m.mutableDescription()["controllers"][c.index]; }

bool plainControllerForm(const Command& c) {
  return c.cdbLength >= 10 && c.cdb[1] == 0 && c.cdb[2] == 0 && c.cdb[3] == 0 && c.cdb[4] == 0 && c.cdb[5] == 0;
}

// 0x60: bytes 0-1 the delay (0 stops the scan), byte 2 the parallel count.
void setSurfaceDelay(Command& c, core::Reply& r) {
  if (!plainControllerForm(c) || c.dataOut.size() < 3) {
    r.status = kInvalidField;
    return;
  }
  const std::uint16_t delay = le16(c.dataOut, 0);
  json& entry = controllerEntry(c);
  if (c.controller.storage && c.controller.storage->surfaceDelay) {
    entry["storage"]["surfaceDelay"] = delay;
  } else if (auto it = c.controller.records.find(0x70); it != c.controller.records.end()) {
    std::vector<std::uint8_t> record = it->second;
    if (record.size() >= 102) {
      record[100] = static_cast<std::uint8_t>(delay);
      record[101] = static_cast<std::uint8_t>(delay >> 8);
      entry["records"]["0x70"] = hexText(record);
    }
  }
}

// 0x16: the record as sent replaces the kept 0x17 record; a record shorter
// than the kept one is refused (the firmware takes whole records only).
void setMaintenance(Command& c, core::Reply& r) {
  auto it = c.controller.records.find(0x17);
  if (!plainControllerForm(c) || it == c.controller.records.end() || c.dataOut.size() < it->second.size()) {
    r.status = kInvalidField;
    return;
  }
  std::vector<std::uint8_t> record(c.dataOut.begin(), c.dataOut.begin() + static_cast<long>(it->second.size()));
  controllerEntry(c)["records"]["0x17"] = hexText(record);
}

// 0x9A: a device-management request (a re-query); accepted as sent.
void performDeviceManagement(Command& c, core::Reply& r) {
  if (!plainControllerForm(c) || c.dataOut.size() < 8) r.status = kInvalidField;
}

}  // namespace settings_rows

Rows settingsRows() {
  const core::Effect settings = core::Effect::changes({core::Part::Settings});
  return Rows({
      {{kController, 0x27, 0x60}, "set surface analysis delay", settings, settings_rows::setSurfaceDelay},
      {{kController, 0x27, 0x16}, "set maintenance", settings, settings_rows::setMaintenance},
      {{kController, 0x27, 0x9A}, "perform device management", core::Effect::reads(),
       settings_rows::performDeviceManagement},
  });
}

}  // namespace emulator::bmic
