// The typed state: a fault in the description is one line naming the
// field; every fixture loads; what is written reads back the same.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "emulator/fsa/State.h"
#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_state_test {

using nlohmann::json;

struct Case {
  const char* controller;  // the controller object, at controllers[1]
  const char* message;
};

std::string loadError(const json& j) {
  try {
    emulator::fsa::adapterFromJson(j, "controllers[1]");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(loaded)";
}

TEST(FsaState, AFaultIsOneLineNamingTheField) {
  const Case cases[] = {
      {R"({"node": 0, "host": 3, "colour": 1})", "controllers[1].colour: unknown field"},
      {R"({"host": 3})", "controllers[1].node: required"},
      {R"({"node": 0})", "controllers[1].host: required"},
      {R"({"node": 16, "host": 3})", "controllers[1].node: out of range (0 to 15)"},
      {R"({"node": "0", "host": 3})", "controllers[1].node: expected an unsigned number"},
      {R"({"node": 0, "host": 3, "generalInfo": {"supportedOptions2": "x"}})",
       "controllers[1].generalInfo.supportedOptions2: expected an unsigned number"},
      {R"({"node": 0, "host": 3, "generalInfo": {"supportedOptions2": -1}})",
       "controllers[1].generalInfo.supportedOptions2: expected an unsigned number"},
      {R"({"node": 0, "host": 3, "generalInfo": {"pciPhysicalSlotNumber": 256}})",
       "controllers[1].generalInfo.pciPhysicalSlotNumber: out of range (at most 255)"},
      {R"({"node": 0, "host": 3, "generalInfo": {"heatSensorTemperature": 40000}})",
       "controllers[1].generalInfo.heatSensorTemperature: out of range (-32768 to 32767)"},
      {R"({"node": 0, "host": 3, "generalInfo": {"firmwareRevision": {"patch": 1}}})",
       "controllers[1].generalInfo.firmwareRevision.patch: unknown field"},
      {R"({"node": 0, "host": 3, "generalInfo": {"vpd": ["a", "b"]}})",
       "controllers[1].generalInfo.vpd: expected a list of 4 texts"},
      {R"({"node": 0, "host": 3, "enumeration": {"model": 5}})",
       "controllers[1].enumeration.model: expected a text"},
      {R"({"node": 0, "host": 3, "containerOptions": [null]})",
       "controllers[1].containerOptions: expected a list of 8 groups (null: absent)"},
      {R"({"node": 0, "host": 3, "containerOptions500": [null, null, null, null, null, {"maxMembers": "x"}]})",
       "controllers[1].containerOptions500[5].maxMembers: expected an integer"},
      {R"({"node": 0, "host": 3, "raid6Options": {"table1": [{"a": 1, "c": 2}]}})",
       "controllers[1].raid6Options.table1[0].c: unknown field"},
      {R"({"node": 0, "host": 3, "buses": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})",
       "controllers[1].buses: more than 10 entries"},
      {R"({"node": 0, "host": 3, "dynamicProperties": {"raw": {"0x1E0": "01"}}})",
       "controllers[1].dynamicProperties.raw.0x1E0: past the 480-byte record"},
      {R"({"node": 0, "host": 3, "dynamicProperties": {"raw": {"0x10": "0g"}}})",
       "controllers[1].dynamicProperties.raw.0x10: expected hex bytes such as \"01 ff\""},
      {R"({"node": 0, "host": 3, "drives": [{"bus": 0}]})",
       "controllers[1].drives[0].id: required"},
      {R"({"node": 0, "host": 3, "drives": [{"id": 4}, {"id": 4}]})",
       "controllers[1].drives[1].id: id 4 is used twice"},
      {R"({"node": 0, "host": 3, "drives": [{"id": 4}], "logicalDrives": [{"id": 0, "members": [4, 9]}]})",
       "controllers[1].logicalDrives[0].members[1]: no drive has id 9"},
      {R"({"node": 0, "host": 3, "logicalDrives": [{"name": "x"}]})",
       "controllers[1].logicalDrives[0].id: required"},
      {R"({"node": 0, "host": 3, "ioctlFailures": [{"command": "fib 706", "errno": "ENOPE"}]})",
       "controllers[1].ioctlFailures[0].errno: unknown errno name"},
      {R"({"node": 0, "host": 3, "ioctlFailures": [{"command": "fib 706", "from": 0}]})",
       "controllers[1].ioctlFailures[0].from: counts from 1"},
      {R"({"node": 0, "host": 3, "phys": [{"index": 0}, {"index": 0}]})",
       "controllers[1].phys[1].index: PHY 0 is listed twice"},
      {R"({"node": 0, "host": 3, "phys": [{"index": 0, "sasAddress": "50 01"}]})",
       "controllers[1].phys[0].sasAddress: expected 8 hex bytes"},
      {R"({"node": 0, "host": 3, "tasks": [{"type": 3}]})",
       "controllers[1].tasks[0].id: required"},
      {R"({"node": 0, "host": 3, "tasks": [{"id": 1}, {"id": 1}]})",
       "controllers[1].tasks[1].id: id 1 is used twice"},
      {R"({"node": 0, "host": 3, "events": [{"kind": "alert"}]})",
       "controllers[1].events[0].kind: expected \"notify\", \"jobProgress\" or \"apiReport\""},
      {R"({"node": 0, "host": 3, "events": [{"kind": "jobProgress", "jobs": []}]})",
       "controllers[1].events[0].jobs: expected 1 to 9 jobs"},
      {R"({"node": 0, "host": 3, "events": [{"kind": "notify", "raw": {"0x1D8": "01"}}]})",
       "controllers[1].events[0].raw.0x1D8: past the 472-byte record"},
      {R"({"node": 0, "host": 3, "events": [{"kind": "apiReport", "type": 1}]})",
       "controllers[1].events[0].type: unknown field"},
      {R"({"node": 0, "host": 3, "drives": [{"id": 1, "deviceType": 5}]})",
       "controllers[1].drives[0].deviceType: out of range (1 to 4)"},
      {R"({"node": 0, "host": 3, "drives": [{"id": 1, "smart": {"mrie": 16}}]})",
       "controllers[1].drives[0].smart.mrie: out of range (0 to 15)"},
      {R"({"node": 0, "host": 3, "drives": [{"id": 1, "slot": 256}]})",
       "controllers[1].drives[0].slot: out of range (0 to 255)"},
      {R"({"node": 0, "host": 3, "drives": [{"id": 1}], "logicalDrives": [{"id": 0, "spares": [2]}]})",
       "controllers[1].logicalDrives[0].spares[0]: no drive has id 2"},
      {R"({"node": 0, "host": 3, "logicalDrives": [{"id": 0, "blockSize": 1024}]})",
       "controllers[1].logicalDrives[0].blockSize: expected 512 or 4096"},
      {R"({"node": 0, "host": 3, "battery": {"enhanced": "01 02"}})",
       "controllers[1].battery.enhanced: expected 56 hex bytes"},
      {R"({"node": 0, "host": 3, "preservedCache": {"entries": ["01"]}})",
       "controllers[1].preservedCache.entries[0]: expected 16 hex bytes"},
      {R"({"node": 0, "host": 3, "enclosures": [{"kind": "jbod"}]})",
       "controllers[1].enclosures[0].kind: expected \"ses2\" or \"safte\""},
      {R"({"node": 0, "host": 3, "expanders": [{"responses": {"0x100": "41"}}]})",
       "controllers[1].expanders[0].responses.0x100: expected an SMP function such as \"0x01\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controller);
    EXPECT_EQ(loadError(json::parse(c.controller)), c.message);
  }
}

TEST(FsaState, KeysOfTheFaultPlanAndTheSysfsWritersAreLeftToThem) {
  EXPECT_EQ(loadError(json::parse(R"({"family": "fsa", "node": 0, "host": 3,
      "statuses": {"fib 704": 1}, "failFrom": [], "scanWrites": [], "resetWrites": []})")),
            "(loaded)");
}

TEST(FsaState, MachineWideSettingsNameTheirField) {
  auto error = [](const char* text) -> std::string {
    try {
      emulator::fsa::settingsFromJson(json::parse(text), "fsa");
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "(loaded)";
  };
  EXPECT_EQ(error(R"({"major": "x"})"), "fsa.major: expected an unsigned number");
  EXPECT_EQ(error(R"({"major": 0})"), "fsa.major: out of range (1 to 4095)");
  EXPECT_EQ(error(R"({"nodes": [{"index": 0}]})"), "fsa.nodes[0].major: required");
  EXPECT_EQ(error(R"({"registered": 1})"), "fsa.registered: expected true or false");
  EXPECT_EQ(error(R"({"wires": 1})"), "fsa.wires: unknown field");
}

TEST(FsaState, TwoAdaptersOnOneNodeStopTheMachineNamingTheField) {
  testsupport::TempMachine m(R"({"controllers": [
      {"family": "fsa", "node": 0, "host": 3},
      {"family": "fsa", "node": 0, "host": 4}]})");
  try {
    testsupport::EmulatedOsGuard guard(m.directory());
    FAIL() << "the machine loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("controllers[1].node: node 0 is used by another adapter"));
  }
}

TEST(FsaState, EveryFixtureLoadsAndReadsBackAsWritten) {
  int adapters = 0;
  for (const char* dir : {"tests/e2e/machines", "machines"}) {
    for (const auto& entry : std::filesystem::directory_iterator(fsa_test::fixturePath(dir))) {
      const auto file = entry.path() / "machine.json";
      if (!std::filesystem::exists(file)) continue;
      SCOPED_TRACE(file.string());
      const json d = json::parse(fsa_test::readAll(file.string()));
      for (size_t i = 0; i < d.value("controllers", json::array()).size(); ++i) {
        const json& c = d["controllers"][i];
        if (c.value("family", "") != "fsa") continue;
        const std::string where = "controllers[" + std::to_string(i) + "]";
        const emulator::fsa::Adapter a = emulator::fsa::adapterFromJson(c, where);
        const json written = emulator::fsa::toJson(a);
        EXPECT_EQ(emulator::fsa::toJson(emulator::fsa::adapterFromJson(written, where)), written);
        ++adapters;
      }
      testsupport::TempMachine copy(d.dump());
      EXPECT_NO_THROW(testsupport::EmulatedOsGuard guard(copy.directory()));
    }
  }
  EXPECT_GE(adapters, 1);
}

}  // namespace fsa_state_test
