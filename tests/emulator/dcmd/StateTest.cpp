// The family's typed state: a description it cannot read is refused with one
// line naming the field; what it reads it writes back unchanged; every
// bundled and test fixture loads; a description written before the schema
// version loads and answers the same.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/Families.h"
#include "emulator/dcmd/Family.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/State.h"
#include "emulator/machine/Machine.h"
#include "tests/support/TempMachine.h"

namespace {

using nlohmann::json;

std::string loadError(const std::string& description) {
  testsupport::TempMachine dir(description);
  try {
    emulator::Machine m(dir.directory(), emulator::builtInFamilies());
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    const std::string prefix = dir.directory() + "/machine.json: ";
    return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
  }
  return "(loaded)";
}

std::string withController(const std::string& fields) {
  return R"({"controllers": [{"family": "zorvath", "host": 4, "pci": "0000:04:00.0")" +
         (fields.empty() ? std::string() : ", " + fields) + "}]}";
}

TEST(ZorvathState, ADescriptionItCannotReadIsRefusedWithOneLineNamingTheField) {
  struct Case {
    const char* what;
    std::string description;
    const char* message;  // after "<dir>/machine.json: "
  };
  const std::string z = "family \"zorvath\": ";
  const Case cases[] = {
      {"a misspelt controller key", withController(R"("virtualDrive": [])"),
       "controllers[0].virtualDrive: unknown field"},
      {"a misspelt drive key",
       withController(R"("drives": [{"deviceId": 1}, {"deviceId": 2}, {"deviceId": 3}, {"deviceId": 4, "stat": 24}])"),
       "controllers[0].drives[3].stat: unknown field"},
      {"a wrong type", withController(R"("drives": [{"deviceId": 1, "state": "online"}])"),
       "controllers[0].drives[0].state: expected a whole number"},
      {"a text where a number goes", withController(R"("drives": [{"deviceId": 1, "model": 7}])"),
       "controllers[0].drives[0].model: expected a string"},
      {"a flag", withController(R"("virtualDrives": [{"target": 0, "exposed": 0}])"),
       "controllers[0].virtualDrives[0].exposed: expected true or false"},
      {"a nested span", withController(R"("virtualDrives": [{"target": 0, "spans": [{"array": 0, "lenght": 5}]}])"),
       "controllers[0].virtualDrives[0].spans[0].lenght: unknown field"},
      {"a drive without its id", withController(R"("drives": [{"slot": 1}])"),
       "controllers[0].drives[0].deviceId: required (the drive's device id)"},
      {"a virtual drive without its id", withController(R"("virtualDrives": [{"level": 1}])"),
       "controllers[0].virtualDrives[0].target: required (the virtual drive's target id)"},
      {"an array without its id", withController(R"("arrays": [{"size": 1}])"),
       "controllers[0].arrays[0].ref: required (the array's reference)"},
      {"an array member", withController(R"("arrays": [{"ref": 0, "drives": [1, "2"]}])"),
       "controllers[0].arrays[0].drives[1]: expected a whole number"},
      {"a foreign configuration's field", withController(R"("foreignConfigs": [{"arays": []}])"),
       "controllers[0].foreignConfigs[0].arays: unknown field"},
      {"a foreign array without its id",
       withController(R"("foreignConfigs": [{"arrays": [{"size": 5}]}])"),
       "controllers[0].foreignConfigs[0].arrays[0].ref: required (the array's reference)"},
      {"a list that is not one", withController(R"("spares": {"deviceId": 1})"),
       "controllers[0].spares: expected a list"},
      {"raw records that are not an object", withController(R"("records": ["00"])"),
       "controllers[0].records: expected an object"},
      {"the host", R"({"controllers": [{"family": "zorvath", "pci": "0000:04:00.0"}]})",
       "controllers[0].host: required (the SCSI host number)"},
      {"the driver", withController(R"("driver": "zorvath_xyz")"),
       "controllers[0].driver: unknown driver \"zorvath_xyz\""},
      {"an information field of the wrong type", withController(R"("info": {"productName": 5})"),
       "controllers[0].info: \"info\".\"productName\" must be a text"},
      {"an information number as text", withController(R"("info": {"vendorId": "x"})"),
       "controllers[0].info: \"info\".\"vendorId\" must be a number"},
      {"an unknown information field", withController(R"("info": {"vendorID": 1})"),
       "controllers[0].info: \"info\" has an unknown field \"vendorID\""},
      {"a raw record that is not hex", withController(R"("records": {"0x010E0301": 5})"),
       "controllers[0].records.0x010E0301: expected hex bytes (\"01 02 ff\")"},
      {"a raw record with bad digits", withController(R"("records": {"0x010E0301": "0g"})"),
       "controllers[0].records.0x010E0301: bad hex text \"0g\""},
      {"a manufacturing page", withController(R"("mfgPages": {"49": "012"})"),
       "controllers[0].mfgPages.49: odd number of hex digits in \"012\""},
      {"a side file outside blobs/", withController(R"("securityPages": {"0/0": {"file": "../x"}})"),
       "controllers[0].securityPages.0/0: \"file\": expected a file name in blobs/ (letters, "
       "digits, '.', '_', '-')"},
      {"an object that names no file", withController(R"("records": {"0x01010000": {"hex": "00"}})"),
       "controllers[0].records.0x01010000: expected hex bytes (\"01 02 ff\") or {\"file\": "
       "\"<name>\"}"},
      {"a short PCI address", R"({"controllers": [{"family": "zorvath", "host": 4, "pci": "03:00.0"}]})",
       "controllers[0].pci: \"03:00.0\" is not a PCI address (such as \"0000:03:00.0\")"},
      {"a PCI address with bad digits",
       R"({"controllers": [{"family": "zorvath", "host": 4, "pci": "0000:zz:00.0"}]})",
       "controllers[0].pci: \"0000:zz:00.0\" is not a PCI address (such as \"0000:03:00.0\")"},
      {"a PCI device past 31",
       R"({"controllers": [{"family": "zorvath", "host": 4, "pci": "0000:03:20.0"}]})",
       "controllers[0].pci: \"0000:03:20.0\" is not a PCI address (such as \"0000:03:00.0\")"},
      {"a PCI function past 7",
       R"({"controllers": [{"family": "zorvath", "host": 4, "pci": "0000:03:00.8"}]})",
       "controllers[0].pci: \"0000:03:00.8\" is not a PCI address (such as \"0000:03:00.0\")"},
      {"an image component without a name", withController(R"("imageComponents": [{"version": "1"}])"),
       "controllers[0].imageComponents[0].name: required (such as \"APP\")"},
      {"an image component name too long",
       withController(R"("pendingComponents": [{"name": "APPLICATION", "version": "1"}])"),
       "controllers[0].pendingComponents[0].name: at most 8 characters"},
      {"the settings", R"({"zorvath": {"majr": 245}})", "zorvath.majr: unknown field"},
      {"a setting's type", R"({"zorvath": {"registered": "yes"}})",
       "zorvath.registered: expected true or false"},
  };
  for (const Case& c : cases) {
    const std::string error = loadError(c.description);
    EXPECT_EQ(error, z + c.message) << c.what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every description the repository bundles, read and written back: nothing
// is lost, nothing is added.
TEST(ZorvathState, EveryFixtureLoadsAndIsWrittenBackUnchanged) {
  const std::filesystem::path root = std::filesystem::path(TEST_SOURCE_DIR) / "../../..";
  std::vector<std::filesystem::path> files;
  for (const char* dir : {"machines", "tests/e2e/machines"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir))
      if (entry.path().filename() == "machine.json") files.push_back(entry.path());
  ASSERT_GE(files.size(), 5u);
  for (const auto& file : files) {
    const std::string text = readFile(file);
    EXPECT_EQ(loadError(text), "(loaded)") << file;
    const json d = json::parse(text);
    const emulator::zorvath::FamilyState state = emulator::zorvath::readState(d);
    for (const auto& [index, controller] : state.controllers)
      EXPECT_EQ(emulator::zorvath::toJson(controller), d["controllers"][index]) << file << " " << index;
    if (d.contains("zorvath")) {
      EXPECT_EQ(emulator::zorvath::toJson(state.settings), d["zorvath"]) << file;
    }
  }
}

// The bundled machine, without its version (as written before the version
// existed) and with it, answers every direct command of the table the same.
TEST(ZorvathState, AnUnversionedDescriptionAnswersAsTheCurrentOne) {
  const std::filesystem::path root = std::filesystem::path(TEST_SOURCE_DIR) / "../../..";
  json d = json::parse(readFile(root / "machines/default/machine.json"));
  d.erase("version");
  json current = d;
  current["version"] = 1;
  auto answers = [](const json& description) {
    testsupport::TempMachine dir(description.dump());
    emulator::Machine m(dir.directory(), emulator::builtInFamilies());
    EXPECT_EQ(m.description()["version"], 1);
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> seen;
    const uint8_t mbox[12] = {};
    for (const auto& row : emulator::zorvath::commandTable().rows()) {
      if (row.key.levels[0] != emulator::zorvath::kFrameDirect || !row.effect.readsOnly()) continue;
      auto reply = emulator::zorvath::answerDcmd(m, 0, row.key.levels[1], mbox, {});
      seen.emplace_back(reply.status, reply.data);
    }
    return seen;
  };
  const auto before = answers(d);
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(before, answers(current));
}

}  // namespace
