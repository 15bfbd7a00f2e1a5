// The device iterators and the first BMIC command of a discovered controller,
// against the emulated second-line controller.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/command/identify/ControllerIdentity.h"
#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"

using testsupport::BmicMachine;

namespace {

// The reference controller with another PCI identity and extra keys.
std::string controllerWith(const char* vendor, const char* device, const char* subsystemVendor,
                           const char* subsystemDevice, const std::string& extra = "") {
  std::string d = testsupport::referenceController("sg", extra);
  auto swap = [&d](const std::string& from, const std::string& to) {
    const auto at = d.find(from);
    if (at != std::string::npos) d.replace(at, from.size(), to);
  };
  swap(R"("vendor": "0xabcd")", std::string(R"("vendor": ")") + vendor + "\"");
  swap(R"("device": "0x1234")", std::string(R"("device": ")") + device + "\"");
  swap(R"("subsystemVendor": "0xabcd")", std::string(R"("subsystemVendor": ")") + subsystemVendor + "\"");
  swap(R"("subsystemDevice": "0x5678")", std::string(R"("subsystemDevice": ")") + subsystemDevice + "\"");
  return d;
}

struct Lists {
  std::size_t arrays, others;
};

Lists adapters() {
  StorageAdapterIterator it;
  return {it.m_ArrayControllers.size(), it.m_OtherAdapters.size()};
}

TEST(StorageAdapterIterator, ControllersAdmittedByIdentityAndMask) {
  struct Case {
    const char* name;
    const char* vendor;
    const char* device;
    const char* subsystemDevice;
    std::vector<std::string> disabled;
    std::size_t arrays, others;
  };
  const Case cases[] = {
      {"named controller", "0x1e7a", "0x0291", "0x1101", {}, 1, 0},
      {"named but masked", "0x1e7a", "0x0291", "0x1101", {"ATTR_VALUE_CONTROLLER_NAME_MELRO_PIER"}, 0, 1},
      {"mask of another name", "0x1e7a", "0x0291", "0x1101", {"ATTR_VALUE_CONTROLLER_NAME_CORRAH"}, 1, 0},
      {"unknown identity: a generic adapter", "0xabcd", "0x1234", "0x5678", {}, 0, 1},
      {"any subsystem device of the first row", "0x1e7a", "0x0290", "0x9999", {}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BmicMachine m(testsupport::machineWith({controllerWith(c.vendor, c.device, "0x1e7a", c.subsystemDevice)}));
    ControllerIdentity::setControllerMask("ATTR_VALUE_MASK_TYPE_DISABLED", c.disabled);
    const Lists found = adapters();
    EXPECT_EQ(found.arrays, c.arrays);
    EXPECT_EQ(found.others, c.others);
  }
  ControllerIdentity::setControllerMask("ATTR_VALUE_MASK_TYPE_DISABLED", {});
}

// IDENTIFY CONTROLLER on the controller discovery found: the first read
// learns the size the controller reports at offset 196, the next uses it.
TEST(DiscoveredController, IdentifyControllerLearnsItsSize) {
  std::string record;
  for (int i = 0; i < 2048; ++i) {
    char byte[4];
    const int value = i == 196 ? 0x00 : i == 197 ? 0x08 : i == 2047 ? 0xA5 : 0;  // 2048 at 196
    std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", value);
    record += byte;
  }
  BmicMachine m(testsupport::machineWith({controllerWith(
      "0x1e7a", "0x0291", "0x1e7a", "0x1101", R"(, "records": {"0x11": ")" + record + R"("})")}));
  StorageAdapterIterator it;
  ASSERT_EQ(it.m_ArrayControllers.size(), 1u);
  ConcreteBMICDevice controller(it.m_ArrayControllers.front(), 32, 128);
  m.firmware().clearLog();
  SenseControllerCommand<IdentifyControllerTrait> first;
  ASSERT_TRUE(first(controller));
  EXPECT_EQ(first.data()[2047], 0xA5);
  SenseControllerCommand<IdentifyControllerTrait> next;
  ASSERT_TRUE(next(controller));
  std::vector<std::string> cdbs;
  for (const auto& entry : m.firmware().log()) cdbs.push_back(testsupport::hexOf(entry.cdb));
  EXPECT_EQ(cdbs, (std::vector<std::string>{"26 00 00 00 00 00 11 04 00 00", "26 00 00 00 00 00 11 08 00 00",
                                            "26 00 00 00 00 00 11 08 00 00"}));
}

// An opcode the controller keeps nothing for fails, never as a zero-filled success.
TEST(DiscoveredController, UnknownOpcodeFails) {
  BmicMachine m(testsupport::machineWith({controllerWith("0x1e7a", "0x0291", "0x1e7a", "0x1101")}));
  StorageAdapterIterator it;
  ASSERT_EQ(it.m_ArrayControllers.size(), 1u);
  ConcreteBMICDevice controller(it.m_ArrayControllers.front(), 32, 128);
  SenseControllerCommand<SenseControllerParametersTrait> command;
  EXPECT_FALSE(command(controller));
  EXPECT_EQ(command.bScsiStatus(), 2);
  EXPECT_STRNE(command.statusDescription(), "ATTR_VALUE_STATUS_SUCCESS");
}

TEST(PhysicalDeviceIterator, TypesAndIndexes) {
  BmicMachine m(testsupport::machineWith({controllerWith("0x1e7a", "0x0291", "0x1e7a", "0x1101")}));
  StorageAdapterIterator adapters;
  ASSERT_EQ(adapters.m_ArrayControllers.size(), 1u);
  ConcreteSCSIDevice controller(adapters.m_ArrayControllers.front());
  PhysicalDeviceIterator devices(controller);
  std::size_t all = 0;
  for (auto it = devices.begin(); it != devices.end(); ++it) {
    ++all;
    EXPECT_EQ(devices.find(Core::SysMod::getDeviceIndex(*it)).empty(), false);
  }
  EXPECT_GT(all, 0u);
  EXPECT_GT(devices.size(0), 0u);
  // a type with no entry: no entry is made by size, an empty one by begin
  EXPECT_EQ(devices.size(42), 0u);
  EXPECT_TRUE(devices.begin(42) == devices.end(42));
  EXPECT_EQ(devices.find(9999), "");
  LogicalDeviceIterator logical(controller);
  // a number looked up once is not asked of the controller again
  const bool known = logical.findInternal(999) != logical.end();
  const std::size_t asked = m.firmware().log().size();
  EXPECT_EQ(logical.findInternal(999) != logical.end(), known);
  EXPECT_EQ(m.firmware().log().size(), asked);
}

// With the cache on, the first adapter discovery registers the array
// controllers it finds and later iterators take its lists.
TEST(StorageAdapterIterator, CachedDiscoveryRegistersControllers) {
  BmicMachine m(testsupport::machineWith({controllerWith("0x1e7a", "0x0291", "0x1e7a", "0x1101")}));
  Interface::CommandMod::SetCommandCacheState(true);
  Interface::CommandMod::SetDefaultCacheFlag(true);
  StorageAdapterIterator first;
  ASSERT_EQ(first.m_ArrayControllers.size(), 1u);
  const std::string handle = first.m_ArrayControllers.front();
  EXPECT_TRUE(Interface::CommandMod::IsValidDeviceHandle(handle));
  EXPECT_TRUE(Interface::CommandMod::GetCacheStateForDevice(handle));
  StorageAdapterIterator second;
  ASSERT_EQ(second.m_ArrayControllers.size(), 1u);
  EXPECT_EQ(second.m_ArrayControllers.front(), handle);
  // physical devices: the second listing comes from memory
  ConcreteSCSIDevice controller(handle);
  m.firmware().clearLog();
  PhysicalDeviceIterator a(controller);
  const std::size_t asked = m.firmware().log().size();
  PhysicalDeviceIterator b(controller);
  EXPECT_EQ(m.firmware().log().size(), asked);
  EXPECT_GT(asked, 0u);
  EXPECT_EQ(a.size(0), b.size(0));
  Interface::CommandMod::SetCommandCacheState(false);
  Interface::CommandMod::ClearModRootCache();
}

}  // namespace
