// Helpers shared by the emulator's tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/Os.h"
#include "tests/support/TempMachine.h"

namespace echotest {

// One echo controller holding 41, a fixed clock and time zone.
inline const char* const kEchoMachine = R"({
  "clock": {"start": "2026-01-15T09:30:00Z", "timezone": "Europe/Berlin"},
  "pid": 31337,
  "controllers": [{"family": "echo", "value": 41}]
})";

// The value the echo controller holds in the description on disk.
inline unsigned storedValue(const testsupport::TempMachine& machine, size_t index = 0) {
  return nlohmann::json::parse(machine.description())["controllers"]
      .at(index)["value"]
      .get<unsigned>();
}

// Whole text of a file through the current Os, or "<errno N>".
inline std::string readThroughOs(const std::string& path) {
  auto text = platform::os().readFile(path);
  return text ? *text : "<errno " + std::to_string(errno) + ">";
}

}  // namespace echotest
