#include "emulator/core/ControllerFaults.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace emulator::core {

using nlohmann::json;

std::optional<std::uint32_t> ControllerFaults::take(const json& ctrl, std::size_t controller,
                                                    std::uint32_t code, const std::string& name) {
  if (auto list = ctrl.find("failFrom"); list != ctrl.end()) {
    if (!list->is_array()) throw std::runtime_error("\"failFrom\" must be a list");
    for (const json& entry : *list) {
      if (!entry.is_object() || !entry.contains("opcode") || !entry.contains("status"))
        throw std::runtime_error("\"failFrom\" entries need \"opcode\" and \"status\"");
      const json& op = entry["opcode"];
      std::uint32_t wanted =
          op.is_string() ? static_cast<std::uint32_t>(std::stoul(op.get<std::string>(), nullptr, 0))
                         : op.get<std::uint32_t>();
      if (wanted != code) continue;
      std::uint64_t number = ++seen_[{controller, code}];
      if (number >= entry.value("from", std::uint64_t{1}))
        return static_cast<std::uint32_t>(entry["status"].get<int>());
      break;
    }
  }
  if (auto st = ctrl.find("statuses"); st != ctrl.end()) {
    auto it = st->find(name);
    if (it != st->end() && it->is_number_integer())
      return static_cast<std::uint32_t>(it->get<int>());
  }
  return std::nullopt;
}

}  // namespace emulator::core
