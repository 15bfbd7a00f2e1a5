// The drive write-cache policy operation: the field asked for changes in
// each of the six drive-type bytes, every other field and byte as sensed;
// requests without a usable policy send nothing; the filter's refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/SetArguments.h"
#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/config/settings/WriteManageDriveWriteCachePolicy.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace drive_write_cache_policy {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Bytes = std::vector<uint8_t>;

// Policy bytes that differ per drive type.
Bytes parameters() {
  Bytes b(512);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 11 + 3);
  const uint8_t policies[6] = {0x15, 0x2A, 0x01, 0x06, 0x10, 0x22};
  std::copy(policies, policies + 6, b.begin() + 280);
  return b;
}

TEST(DriveWriteCachePolicy, OnlyTheNamedFieldOfEachDriveTypeChanges) {
  struct Row {
    const char* label;
    std::vector<std::pair<const char*, const char*>> args;
    uint8_t mask, value;  // the field's bits and its new bits
    const char* status;
  };
  const Row rows[] = {
      {"HBA disable", {{"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_HBA", "ATTR_VALUE_ACTION_DISABLE"}}, 0x30, 0x20,
       "ATTR_VALUE_STATUS_SUCCESS"},
      {"configured enable", {{"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED", "ATTR_VALUE_ACTION_ENABLE"}}, 0x03, 0x01,
       "ATTR_VALUE_STATUS_SUCCESS"},
      {"no argument", {}, 0, 0, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
      {"a misspelt policy", {{"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_UNCONFIGURED", "ATTR_VALUE_ACTION_ENABLED"}}, 0, 0,
       "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    testsupport::BmicMachine machine(testsupport::emulatedController({{"parameters", testsupport::hexText(parameters())}}));
    ::Operations::s_allowBusScans = false;
    DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
    DevicePtr controller(new Schema::ArrayController(testsupport::discoveredController(), false, 32, 128, "1"));
    root->receive(controller);
    machine.firmware().clearLog();
    auto op = Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteManageDriveWriteCachePolicy);
    tavor_test::setArguments(*op, row.args);
    const Core::OperationReturn r = controller->perform(op);
    ::Operations::s_allowBusScans = true;
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), row.status);
    const auto& log = machine.firmware().log();
    if (row.mask == 0) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(testsupport::hexText(log[1].cdb), "27 00 00 00 00 00 63 02 00 00");
    Bytes expected = parameters();
    for (std::size_t t = 0; t < 6; ++t)
      expected[280 + t] = static_cast<uint8_t>((expected[280 + t] & 0x3F & ~row.mask) | row.value);
    EXPECT_EQ(log[1].dataOut, expected);
  }
}

TEST(DriveWriteCachePolicy, FilterRefusals) {
  struct Row {
    std::vector<std::pair<const char*, const char*>> attributes;
    const char* reason;
  };
  const char* kSupport = "ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT";
  const Row rows[] = {
      {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
      {{{kSupport, "ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SUPPORT_TRUE"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}},
       "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"},
      {{{kSupport, "ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SUPPORT_TRUE"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
        {"ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING"}},
       "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE"},
      {{{kSupport, "ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SUPPORT_TRUE"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}},
       nullptr},
  };
  for (const Row& row : rows) {
    DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
    DevicePtr controller(new Schema::ArrayController("h", false, 32, 128, "1"));
    root->receive(controller);
    for (const auto& [name, value] : row.attributes) controller->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    const Core::FilterReturn v = Operations::WriteManageDriveWriteCachePolicy().pFilter()->applyImpl(controller);
    EXPECT_EQ(v.isAvailable(), row.reason == nullptr);
    if (row.reason) EXPECT_EQ(v.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), row.reason);
  }
}

}  // namespace drive_write_cache_policy
