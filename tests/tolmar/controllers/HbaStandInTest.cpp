// HBA controllers of an emulated machine, found through the library's
// stand-in, after the RAID driver's controllers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/TempMachine.h"
#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DravlibItDp.h"
#include "tolmar/controllers/DvItControllerMgmt.h"

namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;
using namespace tolmar;

const char* kMixed = R"({
  %SETTINGS%
  "controllers": [
    {"family": "zorvath", "host": 3, "pci": "0000:03:00.0"},
    {"family": "zorvath", "host": 1, "pci": "0000:01:00.0"},
    {"family": "hba", "variant": "ir3", "libId": 7, "pci": "0000:85:00.0", "info": {"vendorId": 7818}},
    {"family": "hba", "variant": "it", "libId": 2, "pci": "0000:82:00.0", "info": {"vendorId": 7818}},
    {"family": "hba", "variant": "it", "libId": 4, "pci": "0000:84:00.0", "infoStatus": 33121}
  ]
})";

std::string with(const std::string& settings) {
  std::string s = kMixed;
  s.replace(s.find("%SETTINGS%"), 10, settings);
  return s;
}

struct Seen {
  uint8_t type;
  uint32_t key;  // host or library id
  uint32_t bus;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> discover() {
  ControllerMgmt* mgmt = ControllerMgmt::getInstance(255);
  registerControllerMgmts();
  std::unique_ptr<ArrayList<ControllerId*>> ids(mgmt->discoverCtrlIds());
  std::vector<Seen> out;
  for (uint16_t i = 0; ids && i < ids->getCount(); ++i) {
    ControllerId* id = ids->get(i);
    if (auto* l = dynamic_cast<LinuxCtrlId*>(id))
      out.push_back({l->getType(), l->getHostNo(), l->getBus()});
    if (auto* h = dynamic_cast<DvItCtrlId*>(id))
      out.push_back({h->getType(), h->getLibCtrlId(), h->getBus()});
    delete id;
  }
  return out;
}

TEST(HbaStandIn, RaidControllersFirstThenItThenIr3) {
  TempMachine machine(with(""));
  EmulatedOsGuard guard(machine.directory());
  std::vector<Seen> expected = {{0, 1, 1}, {0, 3, 3}, {15, 2, 0x82}, {15, 4, 0x84}, {16, 7, 0x85}};
  EXPECT_EQ(discover(), expected);
}

TEST(HbaStandIn, TamperedAdapterIsListedWithItsState) {
  TempMachine machine(with(""));
  EmulatedOsGuard guard(machine.directory());
  ControllerMgmt::getInstance(255);
  std::unique_ptr<ArrayList<ControllerId*>> ids(
      DvItControllerMgmt::getInstance(0)->discoverCtrlIds());
  ASSERT_TRUE(ids);
  ASSERT_EQ(ids->getCount(), 3);
  EXPECT_EQ(static_cast<DvItCtrlId*>(ids->get(1))->getAdapterState(), kAdapterTampered);
  // The usable one becomes a controller with the library as its provider.
  std::unique_ptr<Controller> c(DvItControllerMgmt::getInstance(0)->createController(ids->get(0)));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->getKindCode(), 15);
  EXPECT_EQ(DvItControllerMgmt::getInstance(0)->createController(ids->get(1)), nullptr);
  for (uint16_t i = 0; i < ids->getCount(); ++i) delete ids->get(i);
}

TEST(HbaStandIn, LibraryThatCannotStartHidesOnlyItsVariant) {
  TempMachine machine(with(R"("hba": {"initFails": ["ir3"]},)"));
  EmulatedOsGuard guard(machine.directory());
  std::vector<Seen> expected = {{0, 1, 1}, {0, 3, 3}, {15, 2, 0x82}, {15, 4, 0x84}};
  EXPECT_EQ(discover(), expected);
  EXPECT_EQ(DravlibItDp::getInstance(16), nullptr);
}

}  // namespace
