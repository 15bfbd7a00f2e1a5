// velkor on machines with second-line controllers: they are discovered
// before the first family's adapters, numbered from 1 in slot order, and a
// first-family adapter that cannot be opened is dropped when they are
// present (its number stays used).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/velkor/ThreeFirstFamilyAdapters.h"
#include "tests/support/Golden.h"
#include "tests/e2e/velkor/VelkorOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempMachine.h"
#include "tests/velkor/model/XmlCheck.h"

namespace library_controllers_run {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::RunResult;

RunResult runOn(const testsupport::TempMachine& machine, const std::vector<std::string>& words) {
  return velkor_e2e::runVelkor(machine.directory(), words);
}

// The IDENTIFY CONTROLLER record of a second-line controller whose firmware
// reports the slot given (short layout).
std::string identifyRecord(int slot) {
  std::vector<uint8_t> b(1024, 0);
  b[152] = 64;   // logical units
  b[157] = 1;    // 256 physical units
  b[186] = 0x10; // the even-more flags are valid...
  b[189] = static_cast<uint8_t>(slot);
  b[240] = 44;   // ...in a structure of 300 bytes
  b[241] = 1;
  return velkor_e2e::hexRecord(b);
}

// A second-line controller of a known model at PCI bus `bus`; slot < 0: it
// does not answer IDENTIFY CONTROLLER (a failed controller).
json libraryController(const std::string& bus, int host, int slot) {
  json c = {{"family", "bmic"},          {"driver", "vantlepqi"},
            {"pci", "0000:" + bus + ":00.0"}, {"pciParent", "pci0000:" + bus + "/0000:" + bus + ":00.0"},
            {"vendor", "0x1e7a"},        {"device", "0x0291"},
            {"subsystemVendor", "0x1e7a"}, {"subsystemDevice", "0x1101"},
            {"host", host},              {"records", json::object()}};
  if (slot >= 0) c["records"]["0x11"] = identifyRecord(slot);
  return c;
}

json threeAdapters() {
  return json::parse(
      testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) / "tests/e2e/machines/velkor-fsa-three-adapters/machine.json"));
}

void requireVelkor() {
  if (testsupport::builtProgram("velkor").empty()) GTEST_FAIL() << "velkor is not built";
}

// The three first-family adapters: the third one's general information
// cannot be read. Alone, it is shown Inaccessible as controller 3, and the
// listing ends with the failure that made it so.
TEST(LibraryControllers, FirstFamilyAloneKeepsItsInaccessibleAdapter) {
  requireVelkor();
  testsupport::TempMachine machine(threeAdapters().dump());
  const RunResult r = runOn(machine, {"LIST"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_GOLDEN(r.out, "velkor/library/first_family_alone_list.txt");
}

// Beside a second-line controller, that adapter is left out and its number
// (4) stays used: the count admits it, the command refuses it. Left out,
// its failure is no failure of the listing.
TEST(LibraryControllers, SecondLineComesFirstAndTheInaccessibleAdapterIsDropped) {
  requireVelkor();
  json m = threeAdapters();
  m["controllers"].push_back(libraryController("5e", 9, 5));
  testsupport::TempMachine machine(m.dump());
  const RunResult list = runOn(machine, {"LIST"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_GOLDEN(list.out, "velkor/library/beside_first_family_list.txt");

  const RunResult dropped = runOn(machine, {"GETCONFIG", "4"});
  EXPECT_EQ(dropped.exitCode, 6);
  EXPECT_EQ(dropped.out, "Controllers found: 4\nInvalid controller number.\n");
  // Controller 2 is the first first-family adapter, built alone.
  const RunResult second = runOn(machine, {"GETCONFIG", "2", "AD"});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.out.find("Controller Model                           : Corvane KV-24i"), std::string::npos);
}

// The three first-family adapters of ThreeFirstFamilyAdapters.h (a skipped
// model, a paused one, a failing one) beside a second-line controller: the
// library's controller is number 1, the paused adapter 2; the failing one
// is dropped and its number (3) stays used; the count (4) also admits the
// skipped model, which no build builds.
TEST(LibraryControllers, SkippedModelAndDroppedAdapterBesideTheSecondLine) {
  requireVelkor();
  json m = first_family_adapters::threeAdapters();
  m["controllers"].push_back(libraryController("5e", 9, 5));

  struct Case {
    std::vector<std::string> words;
    int exitCode;
    std::string out;  // empty: the healthy golden with four controllers found
    std::vector<std::string> errors;
  };
  const std::string bad =
      "*** Bad Parameter: buildChildrenForSingleAdapter(Kestlib *pKestlibIN, ULONG indexIN, Ret & "
      "retOUT) - "
      "invalid indexIN specified, paramValue=";
  const std::string infoFailed =
      "FsaAdapterLine.cpp *** FSA API Error: FsaGetGeneralInformation2Ex() fsaStatus=479 ***";
  const Case cases[] = {
      {{"GETCONFIG", "2"}, 0, "", {}},
      {{"GETCONFIG", "3"},
       6,
       "Controllers found: 4\nInvalid controller number.\n",
       {"09:30:00 " + infoFailed, "09:30:00 FsaSystemBuild.cpp " + bad + "2 ***"}},
      {{"GETCONFIG", "4"},
       6,
       "Controllers found: 4\nInvalid controller number.\n",
       {"09:30:00 FsaSystemBuild.cpp " + bad + "3 ***"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[1]);
    testsupport::TempMachine machine(m.dump());
    const RunResult r = runOn(machine, c.words);
    std::string expected = c.out;
    if (expected.empty()) {
      expected = testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) /
                                       "tests/e2e/golden/velkor/fsa/healthy_getconfig_1.txt");
      expected.replace(0, std::string("Controllers found: 1").size(), "Controllers found: 4");
    }
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.exitCode, c.exitCode);
    const fs::path log = machine.path() / "root/var/log/velkerror.txt";
    const std::string errors = fs::exists(log) ? testsupport::readFile(log) : std::string();
    EXPECT_EQ(first_family_adapters::errorEntries(errors), c.errors) << errors;
  }

  testsupport::TempMachine machine(m.dump());
  const RunResult list = runOn(machine, {"LIST"});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_NE(list.out.find("Controllers found: 4\n"), std::string::npos);
  EXPECT_NE(list.out.find("   Controller 1:             : Not Optimal, Slot 5,"), std::string::npos)
      << list.out;
  EXPECT_NE(
      list.out.find(
          "   Controller 2:             : Optimal, Slot 4, RAID (Expose RAW), Corvane KR-8i,"),
      std::string::npos)
      << list.out;
  EXPECT_EQ(list.out.find("Controller 3:"), std::string::npos) << list.out;
}

// Six second-line controllers: firmware slots 5, 2, 9, one that does not
// answer (its slot "UNKNOWN" reads as 0) and two in slot 4. They are found
// in the reverse of the adapter list (equal location texts change places
// at every comparison), working ones before the failed one: 40 3f 3d 3c 3b,
// then 3e. The library's exchange sort then gives, worked pass by pass:
//   start  40(4) 3f(4) 3d(9) 3c(2) 3b(5) 3e(0)
//   pass 1 3f 40 3c 3b 3e 3d     pass 2 40 3c 3f 3e 3b 3d
//   pass 3 3c 3f 3e 40 3b 3d     pass 4 3c 3e 3f 40 3b 3d
//   pass 5 3e 3c 3f 40 3b 3d
// (equal slots change places at every comparison).
TEST(LibraryControllers, NumberedInSlotOrder) {
  requireVelkor();
  json m = {{"controllers", json::array()}};
  const std::vector<std::pair<std::string, int>> controllers = {{"3b", 5}, {"3c", 2}, {"3d", 9},
                                                                {"3e", -1}, {"3f", 4}, {"40", 4}};
  int host = 3;
  for (const auto& [bus, slot] : controllers) m["controllers"].push_back(libraryController(bus, host++, slot));
  testsupport::TempMachine machine(m.dump());

  const RunResult xml = runOn(machine, {"GETXML"});
  ASSERT_EQ(xml.exitCode, 0) << xml.err;
  const std::size_t start = xml.out.find("<System");
  ASSERT_NE(start, std::string::npos);
  const std::string document = xml.out.substr(start, xml.out.rfind('>') + 1 - start);
  EXPECT_EQ(modeltest::xmlProblem(document), "");

  const std::regex controller(R"re(<Controller [^>]*controllerID="(\d+)"[^>]* physicalSlot="(\d+)"[^>]* pciAddress="([^"]*)")re");
  std::vector<std::string> seen;
  for (auto it = std::sregex_iterator(document.begin(), document.end(), controller); it != std::sregex_iterator(); ++it)
    seen.push_back((*it)[1].str() + " slot " + (*it)[2].str() + " at " + (*it)[3].str());
  const std::vector<std::string> expected = {"0 slot 0 at 0:3e:0:0", "1 slot 2 at 0:3c:0:0", "2 slot 4 at 0:3f:0:0",
                                             "3 slot 4 at 0:40:0:0", "4 slot 5 at 0:3b:0:0", "5 slot 9 at 0:3d:0:0"};
  EXPECT_EQ(seen, expected);

  const RunResult list = runOn(machine, {"LIST"});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_NE(list.out.find("Controllers found: 6\n"), std::string::npos);
  EXPECT_NE(list.out.find("   Controller 1:             : Inaccessible, Slot 0,"), std::string::npos);
}

}  // namespace library_controllers_run
