// The root's bus-rescan and command-cache switches: each value and what it
// leaves set, the refusals, and the log line of a rescan change.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/tavor/core/SetArguments.h"
#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/write/WriteBusRescanType.h"
#include "velkor/tavor/storage/operations/write/WriteCacheSettings.h"

namespace root_switches {

using DevicePtr = Common::shared_ptr<Core::Device>;

template <class Operation>
Core::OperationReturn performOnRoot(const std::vector<std::pair<const char*, const char*>>& args) {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  auto op = Common::shared_ptr<Core::DeviceOperation>(new Operation);
  tavor_test::setArguments(*op, args);
  return root->perform(op);
}

TEST(RootSwitches, BusRescanType) {
  struct Row {
    const char* value;  // null: no argument
    const char* status;
    bool bus, discovery;
    const char* line;
  };
  const Row rows[] = {
      {"ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED", "ATTR_VALUE_STATUS_SUCCESS", true, false,
       "Rescan flags updated. AllowBusScans: Enabled, AllowDiscoveryBusScans: Disabled"},
      {"ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED", "ATTR_VALUE_STATUS_SUCCESS", false, false,
       "Rescan flags updated. AllowBusScans: Disabled, AllowDiscoveryBusScans: Disabled"},
      {"ALL", "ATTR_VALUE_STATUS_ARGUMENT_INVALID", false, false,
       "Rescan flags updated. AllowBusScans: Disabled, AllowDiscoveryBusScans: Disabled"},
      {nullptr, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", false, false, nullptr},
      {"ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED", "ATTR_VALUE_STATUS_SUCCESS", true, true,
       "Rescan flags updated. AllowBusScans: Enabled, AllowDiscoveryBusScans: Enabled"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value ? row.value : "(none)");
    auto* buffer = new Common::OutputStreamToBuffer;
    Common::DebugLogger::RegisterDebugOutputStream(1, Common::shared_ptr<Common::OutputStream>(buffer));
    std::vector<std::pair<const char*, const char*>> args;
    if (row.value) args.push_back({"ATTR_NAME_BUS_RESCAN_TYPE", row.value});
    const Core::OperationReturn r = performOnRoot<Operations::WriteBusRescanType>(args);
    const std::string log = buffer->buffer();
    Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), row.status);
    EXPECT_EQ(Operations::WriteBusRescanType::isBusScanAllowed(), row.bus);
    EXPECT_EQ(Operations::WriteBusRescanType::isDiscoveryBusScanAllowed(), row.discovery);
    if (row.line) EXPECT_NE(log.find(row.line), std::string::npos) << log;
    else EXPECT_EQ(log.find("Rescan flags"), std::string::npos);
  }
}

TEST(RootSwitches, CommandCacheOnTheRoot) {
  namespace Cache = Interface::CommandMod;
  const bool wasOn = Cache::GetCommandCacheState(), wasDefault = Cache::GetDefaultCacheFlag();
  EXPECT_EQ(performOnRoot<Operations::WriteCacheSettings>({{"ATTR_NAME_COMMAND_CACHE", "ATTR_VALUE_COMMAND_CACHE_ENABLED"}})
                .getValueFor("ATTR_NAME_ARGUMENT_NAME"),
            "ATTR_NAME_DEVICE_CACHE_DEFAULT");
  EXPECT_EQ(performOnRoot<Operations::WriteCacheSettings>({}).getValueFor("ATTR_NAME_ARGUMENT_NAME"),
            "ATTR_NAME_COMMAND_CACHE");
  // Off, with a default flag given in the same call: the flag stands.
  EXPECT_TRUE(performOnRoot<Operations::WriteCacheSettings>(
      {{"ATTR_NAME_COMMAND_CACHE", "ATTR_VALUE_COMMAND_CACHE_DISABLED"},
       {"ATTR_NAME_DEVICE_CACHE_DEFAULT", "ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED"}}));
  EXPECT_FALSE(Cache::GetCommandCacheState());
  EXPECT_TRUE(Cache::GetDefaultCacheFlag());
  EXPECT_TRUE(performOnRoot<Operations::WriteCacheSettings>(
      {{"ATTR_NAME_COMMAND_CACHE", "ATTR_VALUE_COMMAND_CACHE_ENABLED"},
       {"ATTR_NAME_DEVICE_CACHE_DEFAULT", "ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED"}}));
  EXPECT_TRUE(Cache::GetCommandCacheState());
  EXPECT_FALSE(Cache::GetDefaultCacheFlag());
  Cache::SetCommandCacheState(wasOn);
  Cache::SetDefaultCacheFlag(wasDefault);
}

}  // namespace root_switches
