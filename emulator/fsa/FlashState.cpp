#include "emulator/fsa/FlashState.h"

#include <nlohmann/json.hpp>

#include "emulator/machine/SideFiles.h"

namespace emulator::fsa {

namespace {
constexpr std::size_t kMaxFlashImages = 256;
}

void readFlashState(Fields& f, Adapter& a) {
  f.list(
      "flash",
      [&](const nlohmann::json& e, const std::string& p) {
        FlashImage image;
        Fields ff(e, p);
        ff.num("begin", image.begin);
        ff.num("length", image.length);
        ff.text("file", image.file, 128);
        if (!SideFiles::validName(image.file)) Fields::fail(ff.path("file"), "not a side file name");
        ff.done();
        a.flash.push_back(std::move(image));
      },
      kMaxFlashImages);
}

void writeFlashState(const Adapter& a, nlohmann::json& j) {
  if (a.flash.empty()) return;
  j["flash"] = nlohmann::json::array();
  for (const FlashImage& image : a.flash)
    j["flash"].push_back({{"begin", image.begin}, {"length", image.length}, {"file", image.file}});
}

void readLogState(Fields& f, Adapter& a) {
  const nlohmann::json* v = f.find("logs");
  if (v == nullptr) return;
  Fields lf(*v, f.path("logs"));
  lf.list("nvLines", [&](const nlohmann::json& e, const std::string& p) {
    if (!e.is_string()) Fields::fail(p, "expected a text");
    a.logs.nvLines.push_back(e.get<std::string>());
  }, 4096);
  lf.num("startLine", a.logs.startLine);
  if (!a.logs.nvLines.empty() && a.logs.startLine >= a.logs.nvLines.size())
    Fields::fail(lf.path("startLine"), "past the last line");
  lf.text("nvText", a.logs.nvText, 1 << 20);
  lf.text("historyText", a.logs.historyText, 1 << 20);
  lf.num("historyMethod", a.logs.historyMethod);
  lf.done();
}

void writeLogState(const Adapter& a, nlohmann::json& j) {
  const Logs& l = a.logs;
  if (l.nvLines.empty() && l.nvText.empty() && l.historyText.empty() && l.historyMethod == 0xFFFFFFFF) return;
  j["logs"] = {{"nvLines", l.nvLines},         {"startLine", l.startLine},
               {"nvText", l.nvText},           {"historyText", l.historyText},
               {"historyMethod", l.historyMethod}};
}

void readMaintenanceState(Fields& f, Adapter& a) {
  const nlohmann::json* v = f.find("maintenance");
  if (v == nullptr) return;
  Fields mf(*v, f.path("maintenance"));
  Maintenance& m = a.maintenance;
  mf.text("controllerWwn", m.controllerWwn, 16);
  mf.text("serialNumber", m.serialNumber, 11);
  mf.text("backupUnitFlash", m.backupUnitFlash, 11);
  mf.num("customDefaultsApplied", m.customDefaultsApplied);
  mf.list("uartCommands", [&](const nlohmann::json& e, const std::string& p) {
    if (!e.is_string()) Fields::fail(p, "expected a text");
    m.uartCommands.push_back(e.get<std::string>());
  }, 1024);
  mf.num("consoleSize", m.consoleSize);
  mf.num("consolePosition", m.consolePosition);
  mf.done();
}

void writeMaintenanceState(const Adapter& a, nlohmann::json& j) {
  const Maintenance& m = a.maintenance;
  if (m.controllerWwn.empty() && m.serialNumber.empty() && m.backupUnitFlash.empty() && m.customDefaultsApplied == 0 &&
      m.uartCommands.empty() && m.consoleSize == 0 && m.consolePosition == 0)
    return;
  j["maintenance"] = {{"controllerWwn", m.controllerWwn},
                      {"serialNumber", m.serialNumber},
                      {"backupUnitFlash", m.backupUnitFlash},
                      {"customDefaultsApplied", m.customDefaultsApplied},
                      {"uartCommands", m.uartCommands},
                      {"consoleSize", m.consoleSize},
                      {"consolePosition", m.consolePosition}};
}

}  // namespace emulator::fsa
