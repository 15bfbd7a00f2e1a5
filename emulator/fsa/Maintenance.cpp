// Maintenance requests (FIB 913): the sub-command at data 8, its parameter
// at 12 and a text from 32. The reply's status word (data 0) is 0 and its
// result code (data 8) 218, or 219 for a request the firmware cannot take
// (an unknown sub-command, a manufacturing parameter other than 6 and 7, a
// text longer than its field); the console parameters come back at 12
// (position) and 20 (size). What a request writes is kept in the adapter's
// "maintenance" record.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <string>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/Wire.h"
#include "emulator/machine/Machine.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Part;
using core::Reply;

constexpr std::uint32_t kFibMaintenance = 913;
constexpr std::uint32_t kOk = 218;
constexpr std::uint32_t kInvalid = 219;
constexpr std::size_t kTextAt = 32;
constexpr std::size_t kTextRoom = 448;

std::string textOf(const Command& c) {
  if (c.dataSize <= kTextAt) return {};
  const auto* p = reinterpret_cast<const char*>(c.data + kTextAt);
  return std::string(p, strnlen(p, std::min(kTextRoom, c.dataSize - kTextAt)));
}

void reply(Command& c, Reply& r, std::uint32_t result, std::uint32_t value = 0, std::uint32_t second = 0) {
  r.data.assign(std::min<std::size_t>(c.answerRoom, 32), 0);
  r.data.resize(32, 0);
  put32(r.data, 8, result);
  put32(r.data, 12, value);
  put32(r.data, 20, second);
}

nlohmann::json& record(Command& c) {
  nlohmann::json& adapter = c.m.mutableDescription()["controllers"][c.index];
  if (!adapter.contains("maintenance")) adapter["maintenance"] = nlohmann::json::object();
  return adapter["maintenance"];
}

void maintenance(Command& c, Reply& r) {
  if (c.dataSize < 16) return reply(c, r, kInvalid);
  const std::uint32_t sub = le32(c.request(), 8), parameter = le32(c.request(), 12);
  const std::string text = textOf(c);
  const Maintenance& m = c.adapter.maintenance;
  switch (sub) {
    case 1: case 2: case 3: case 4:            // CPLD commands
    case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:  // backup-unit operations
      return reply(c, r, kOk);
    case 13:
      if (parameter == 6 && text.size() <= 16) {
        record(c)["controllerWwn"] = text;
      } else if (parameter == 7 && text.size() <= 11) {
        record(c)["serialNumber"] = text;
      } else {
        return reply(c, r, kInvalid);
      }
      return reply(c, r, kOk);
    case 14:
      if (text.size() > 11) return reply(c, r, kInvalid);
      record(c)["backupUnitFlash"] = text;
      return reply(c, r, kOk);
    case 16:
      return reply(c, r, kOk, m.consolePosition, m.consoleSize);
    case 17: {
      nlohmann::json& rec = record(c);
      if (!rec.contains("uartCommands")) rec["uartCommands"] = nlohmann::json::array();
      rec["uartCommands"].push_back(text);
      return reply(c, r, kOk);
    }
    case 18:
      record(c)["customDefaultsApplied"] = m.customDefaultsApplied + 1;
      return reply(c, r, kOk);
    default:
      return reply(c, r, kInvalid);
  }
}

}  // namespace

Rows maintenanceRows() {
  return {
      {{kFibMaintenance}, "carry out a maintenance request", Effect::changes({Part::Settings}), maintenance},
  };
}

}  // namespace emulator::fsa
