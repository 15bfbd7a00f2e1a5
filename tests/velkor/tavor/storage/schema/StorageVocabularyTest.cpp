#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "velkor/tavor/storage/schema/StorageNames.h"

namespace SM = Interface::StorageMod;

namespace {

// Every constant's text is its identifier, and no class lists a name twice.
TEST(StorageVocabulary, EveryTextIsItsOwnName) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const SM::VocabularyEntry& e : SM::kVocabulary) {
    ASSERT_NE(*e.constant, nullptr) << e.cls << "::" << e.identifier;
    EXPECT_STREQ(*e.constant, e.identifier) << e.cls;
    EXPECT_TRUE(seen.insert({e.cls, e.identifier}).second) << e.cls << "::" << e.identifier;
  }
}

// The number of constants per class, as the class lists give them.
TEST(StorageVocabulary, CountsPerClass) {
  const std::map<std::string, size_t> expected = {
      {"Array", 85}, {"ArrayController", 1755}, {"Device", 21}, {"DiskExtent", 11},
      {"DriveCage", 16}, {"Expander", 15}, {"ExternalArrayController", 13},
      {"FailedArrayController", 3}, {"HostBusAdapter", 45}, {"LogicalDrive", 308},
      {"MirrorGroup", 4}, {"ModRoot", 19}, {"NonVantleArrayPhysicalDrive", 28},
      {"OperationReturn", 5}, {"ParityGroup", 4}, {"Phy", 52}, {"PhysicalDrive", 431},
      {"Port", 76}, {"RemoteVolume", 9}, {"SEP", 68}, {"Sensor", 14}, {"Server", 13},
      {"Slot", 11}, {"StorageEnclosure", 66}, {"StorageVolume", 28}, {"TapeDrive", 30},
      {"Tasks", 10}, {"UnavailableOperationReason", 25}};
  std::map<std::string, size_t> counted;
  for (const SM::VocabularyEntry& e : SM::kVocabulary) ++counted[e.cls];
  EXPECT_EQ(counted, expected);
  EXPECT_EQ(SM::kVocabularySize, 3165u);
}

// Named constants read as their names, spellings kept as published; one
// name in two classes gives equal texts.
TEST(StorageVocabulary, NamedConstants) {
  const struct {
    const char* constant;
    const char* text;
  } cases[] = {
      {SM::Slot::ATTR_VALUE_TYPE_SLOT, "ATTR_VALUE_TYPE_SLOT"},
      {SM::OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB,
       "ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB"},
      {SM::OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST,
       "ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST"},
      {SM::Tasks::ATTR_VALUE_TYPE_TASK, "ATTR_VALUE_TYPE_TASK"},
      {SM::NonVantleArrayPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE,
       "ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE"},
      {SM::ArrayController::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR,
       "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_RETREIVAL_CONNECTIVITY_ERROR"},
      {SM::ArrayController::ATTR_VALUE_CACHE_RATIO_5_95, "ATTR_VALUE_CACHE_RATIO_5_95"},
      {SM::ArrayController::OPERATION_DISCOVER_TASKS, "OPERATION_DISCOVER_TASKS"},
      {SM::PhysicalDrive::OPERATION_DISCOVER_PHYS, "OPERATION_DISCOVER_PHYS"},
      {SM::ModRoot::OPERATION_WRITE_CACHE_SETTINGS, "OPERATION_WRITE_CACHE_SETTINGS"},
      {SM::Server::OPERATION_DISCOVER_SERVER, "OPERATION_DISCOVER_SERVER"},
      {SM::Device::OPERATION_WRITE_REENUMERATE, "OPERATION_WRITE_REENUMERATE"},
      {SM::Array::ATTR_VALUE_ARRAY_HAS_GAPS_FALSE, "ATTR_VALUE_ARRAY_HAS_GAPS_FALSE"},
      {SM::Array::ATTR_VALUE_ARRAY_HAS_HOTPLUG_ERROR_DRIVE_TRUE,
       "ATTR_VALUE_ARRAY_HAS_HOTPLUG_ERROR_DRIVE_TRUE"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.constant, c.text);
  EXPECT_STREQ(SM::Array::ATTR_NAME_STATUS, SM::PhysicalDrive::ATTR_NAME_STATUS);
  EXPECT_NE(&SM::Array::ATTR_NAME_STATUS, &SM::PhysicalDrive::ATTR_NAME_STATUS);
}

}  // namespace

#include "velkor/tavor/storage/schema/ConfigNames.h"

namespace CM = Interface::ConfigMod;

namespace {

TEST(ConfigVocabulary, EveryTextIsItsOwnNameAndCountsPerClass) {
  std::map<std::string, size_t> counted;
  for (const CM::VocabularyEntry& e : CM::kVocabulary) {
    EXPECT_STREQ(*e.constant, e.identifier) << e.cls;
    ++counted[e.cls];
  }
  const std::map<std::string, size_t> expected = {
      {"ArrayController", 311}, {"Array", 64}, {"LogicalDrive", 54}, {"PhysicalDrive", 12},
      {"SEP", 16}, {"TapeDrive", 2}, {"Port", 2}, {"ModRoot", 1},
      {"UnavailableOperationReason", 179}};
  EXPECT_EQ(counted, expected);
  EXPECT_EQ(CM::kVocabularySize, 641u);
}

// Spellings kept as published, and names defined in two classes.
TEST(ConfigVocabulary, NamedConstants) {
  const struct {
    const char* constant;
    const char* text;
  } cases[] = {
      {CM::ArrayController::ATTR_NAME_HBA_MODE, "ATTR_NAME_HBA_MODE"},
      {CM::ArrayController::ATTR_VALUE_HBA_MODE_DISABLE, "ATTR_VALUE_HBA_MODE_DISABLE"},
      {CM::ArrayController::ATTR_VALUE_OPERATION_FAILURE_REASON_INSUFFICIENT_PRIVELEGE,
       "ATTR_VALUE_OPERATION_FAILURE_REASON_INSUFFICIENT_PRIVELEGE"},
      {CM::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE,
       "ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE"},
      {CM::ArrayController::OPERATION_WRITE_SET_SPLIT_READCACHE, "OPERATION_WRITE_SET_SPLIT_READCACHE"},
      {CM::ArrayController::ATTR_VALUE_ENCRYPTION_USER_CAPS_CAN_SET_REKEY_FALSE,
       "ATTR_VALUE_ENCRYPTION_USER_CAPS_CAN_SET_REKEY_FALSE"},
      {CM::ArrayController::ATTR_VALUE_ACTION_DEFAULT, "ATTR_VALUE_ACTION_DEFAULT"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.constant, c.text);
  EXPECT_STREQ(CM::LogicalDrive::OPERATION_WRITE_ERASE_DRIVE, CM::PhysicalDrive::OPERATION_WRITE_ERASE_DRIVE);
  EXPECT_STREQ(CM::Array::OPERATION_WRITE_SET_VOLUME_VISIBILITY,
               CM::LogicalDrive::OPERATION_WRITE_SET_VOLUME_VISIBILITY);
  EXPECT_STREQ(CM::Array::ATTR_VALUE_ERASE_SPARE_DRIVES_TRUE,
               CM::ArrayController::ATTR_VALUE_ERASE_SPARE_DRIVES_TRUE);
  // The unavailable reasons that keep PHYISCAL.
  size_t phyiscal = 0;
  for (const CM::VocabularyEntry& e : CM::kVocabulary)
    if (std::strstr(e.identifier, "PHYISCAL")) ++phyiscal;
  EXPECT_EQ(phyiscal, 3u);
}

}  // namespace
