// The families a build emulates come from one explicit list.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/Families.h"
#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/Machine.h"
#include "tests/support/TempMachine.h"

namespace {

TEST(Families, EveryFamilyIsNamedInTheList) {
  struct Expected {
    const char* name;
    bool emulated;
  };
  const Expected expected[] = {
      {"bmic", true}, {"fsa", true}, {"hba", true}, {"zorvath", true}};
  emulator::FamilyList list = emulator::builtInFamilies();
  ASSERT_EQ(list.size(), std::size(expected));
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].name, expected[i].name);
    EXPECT_EQ(static_cast<bool>(list[i].make), expected[i].emulated) << list[i].name;
    if (list[i].make) {
      EXPECT_NE(list[i].make(), nullptr) << list[i].name;
    }
  }
}

TEST(Families, ALoadedMachineHasAnInstanceOfEachEmulatedFamily) {
  testsupport::TempMachine dir(R"({"controllers": [
    {"family": "zorvath", "host": 4, "pci": "0000:04:00.0"},
    {"family": "hba", "libId": 0}]})");
  emulator::Machine m(dir.directory(), emulator::builtInFamilies());
  EXPECT_NE(m.family("zorvath"), nullptr);
  EXPECT_NE(m.family("hba"), nullptr);
  EXPECT_NE(m.family("fsa"), nullptr);
  EXPECT_NE(m.family("bmic"), nullptr);
  EXPECT_EQ(m.family("echo"), nullptr);
}

TEST(Families, AFamilyNamedButNotEmulatedStopsTheLoad) {
  for (const char* family : {"nosuch"}) {
    testsupport::TempMachine dir(std::string(R"({"controllers": [{"family": ")") + family +
                                 R"("}]})");
    try {
      emulator::EmulatedOs os(dir.directory(), emulator::builtInFamilies());
      ADD_FAILURE() << family << " loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("family \"") + family +
                                           "\" is not emulated by this build"),
                std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
