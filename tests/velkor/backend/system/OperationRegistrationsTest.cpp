// The back end's registration of the device-management library's
// operations: the table's rows, what the devices offer afterwards, and a
// second registration that changes nothing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "velkor/backend/system/VelkSystem.h"
#include "velkor/tavor/config/registration/ConfigModule.h"
#include "velkor/tavor/storage/operations/registration/StorageModule.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/Visitors.h"

namespace {

using Operations = Core::OperationRegistry::Operations;

template <class X>
std::vector<std::string> offered() {
  std::vector<std::string> names;
  for (const auto& op : Core::DeviceOperationRegistry<X>::sm_operations()) names.push_back(op->name());
  return names;
}

std::map<std::string, std::vector<std::string>> lists() {
  return {{"controller", offered<Schema::ArrayController>()},
          {"drive", offered<Schema::PhysicalDrive>()},
          {"port", offered<Schema::Port>()},
          {"root", offered<Schema::ModRoot>()},
          {"logical drive", offered<Schema::LogicalDrive>()}};
}

bool offers(const std::vector<std::string>& list, const char* name) {
  for (const auto& n : list)
    if (n == name) return true;
  return false;
}

TEST(OperationRegistrations, TheTableHoldsItsRowsInOrder) {
  size_t count = 0;
  const VelkSystem::OperationPair* rows = VelkSystem::registeredOperations(&count);
  ASSERT_EQ(count, 175u);
  std::map<std::string, int> perType;
  for (size_t i = 0; i < count; ++i) ++perType[rows[i].type];
  const std::map<std::string, int> expected = {
      {"ATTR_VALUE_TYPE_MOD_ROOT", 6},         {"ATTR_VALUE_TYPE_HBA", 2},
      {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", 80}, {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", 4},
      {"ATTR_VALUE_TYPE_SEP", 8},              {"ATTR_VALUE_TYPE_EXPANDER", 4},
      {"ATTR_VALUE_TYPE_DRIVE_CAGE", 1},       {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", 20},
      {"ATTR_VALUE_TYPE_TAPE_DRIVE", 5},       {"ATTR_VALUE_TYPE_ARRAY", 22},
      {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", 17},   {"ATTR_VALUE_TYPE_STORAGE_VOLUME", 2},
      {"ATTR_VALUE_TYPE_PORT", 4},
  };
  EXPECT_EQ(perType, expected);
  EXPECT_STREQ(rows[0].operation, "OPERATION_DISCOVER_HOST_BUS_ADAPTERS");
  EXPECT_STREQ(rows[3].operation, "OPERATION_DISCOVER_HOST_BUS_ADAPTERS") << "a pair that stands twice";
  EXPECT_STREQ(rows[174].operation, "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL");
}

// Registration is process-wide: the steps run in one test, in order.
TEST(OperationRegistrations, DevicesOfferTheTablesOperationsOnce) {
  Interface::StorageMod::InitializeModule();
  Interface::ConfigMod::InitializeModule();
  const auto before = lists();
  EXPECT_FALSE(offers(before.at("controller"), "OPERATION_READ_CONTROLLER_OFA_STATUS"));
  EXPECT_FALSE(offers(before.at("controller"), "OPERATION_WRITE_CREATE_ARRAY"));
  EXPECT_FALSE(offers(before.at("logical drive"), "OPERATION_WRITE_DELETE_LOGICAL_DRIVE"));
  VelkSystem::RegisterOperations();
  const auto after = lists();
  // Operations the configuration module records only for the application
  // to enable are offered now.
  EXPECT_TRUE(offers(after.at("controller"), "OPERATION_READ_CONTROLLER_OFA_STATUS"));
  EXPECT_TRUE(offers(after.at("controller"), "OPERATION_WRITE_CREATE_ARRAY"));
  EXPECT_TRUE(offers(after.at("logical drive"), "OPERATION_WRITE_DELETE_LOGICAL_DRIVE"));
  EXPECT_TRUE(offers(after.at("port"), "OPERATION_READ_PORT_INFO"));
  // A pair outside the table that a module only recorded stays unavailable.
  EXPECT_FALSE(offers(after.at("drive"), "OPERATION_WRITE_CREATE_LOGICAL_DRIVE"));
  // No operation stands twice in a device's list.
  for (const auto& [what, list] : after) {
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size()) << what;
  }
  VelkSystem::RegisterOperations();
  EXPECT_EQ(lists(), after);
}

}  // namespace
