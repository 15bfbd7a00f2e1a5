// A machine of three first-family adapters built from the healthy fixture's
// one adapter, and what the runs on it share:
//   kel0  a model the second line lists ("Brund 3200"): counted, never built;
//   kel1  the healthy adapter itself, answering "paused" (301) to its first
//         two opens of the run;
//   kel2  its general-information read fails: from the fifth supplement
//         request (FIB 706) on, the driver's ioctl fails with EIO. The front
//         end's count, the discovery's count and its enumeration ask the
//         supplement once each, the open a fourth time; the fifth is the
//         general-information read of the open.
// Apart from its node, host, PCI address and serial word, every adapter
// carries the healthy fixture's records, so kel1 shows exactly what the
// healthy machine's one controller shows.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

namespace first_family_adapters {

inline nlohmann::json healthyDescription() {
  return nlohmann::json::parse(
      testsupport::readFile(std::filesystem::path(PROJECT_SOURCE_ROOT) /
                            "tests/e2e/machines/velkor-fsa-healthy/machine.json"));
}

// The serial word that tells the three apart (the healthy one's for kel1).
constexpr unsigned kHealthySerial0 = 1263665153;

inline nlohmann::json threeAdapters() {
  nlohmann::json d = healthyDescription();
  const nlohmann::json healthy = d["controllers"][0];
  auto moved = [&](int node, int host, int bus, unsigned serialOffset) {
    nlohmann::json c = healthy;
    c["node"] = node;
    c["host"] = host;
    c["pci"]["bus"] = bus;
    char address[16];
    std::snprintf(address, sizeof address, "0000:%02x:00.0", bus);
    c["pci"]["address"] = address;
    c["enumeration"]["serialNumber0"] = kHealthySerial0 + serialOffset;
    c["enumeration"]["pcbaSerial0"] = kHealthySerial0 + serialOffset;
    return c;
  };
  nlohmann::json skipped = moved(0, 2, 2, 16);
  skipped["enumeration"]["model"] = "Brund 3200";
  nlohmann::json paused = healthy;
  paused["node"] = 1;
  paused["pausedOpens"] = 2;
  nlohmann::json failing = moved(2, 4, 5, 2);
  failing["ioctlFailures"] =
      nlohmann::json::array({{{"command", "fib 706"}, {"from", 5}, {"errno", "EIO"}}});
  d["controllers"] = nlohmann::json::array({skipped, paused, failing});
  return d;
}

// The entries of velkor's error log as "hh:mm:ss file message": the time of
// the entry, the source file named in it and its "*** ... ***" line.
inline std::vector<std::string> errorEntries(const std::string& log) {
  static const std::regex entry(
      R"re(\| (\d\d:\d\d:\d\d)\.\d+ +velkor: (\S+): Line #: \d+\n(?:(?!\d+ \|)[^\n]*\n)*? *(\*\*\*[^\n]*\*\*\*))re");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), entry); it != std::sregex_iterator();
       ++it)
    out.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
  return out;
}

}  // namespace first_family_adapters
