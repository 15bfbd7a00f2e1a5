// Relaxed ordering and the expander scan duration: the one field each
// writes, the durations refused before anything is sent, and the filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/config/settings/ControllerParameterSwitches.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace parameter_switches {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Bytes = std::vector<uint8_t>;

Bytes sensedBlock() {
  Bytes b(512);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 5 + 9);
  return b;
}

template <class Operation>
std::pair<Core::OperationReturn, std::vector<Bytes>> run(const char* name, const char* value) {
  testsupport::BmicMachine machine(testsupport::emulatedController({{"parameters", testsupport::hexText(sensedBlock())}}));
  ::Operations::s_allowBusScans = false;
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller(new Schema::ArrayController(testsupport::discoveredController(), false, 32, 128, "1"));
  root->receive(controller);
  controller->Receive(Core::Attribute("ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS", Core::AttributeValue("30")));
  machine.firmware().clearLog();
  auto op = Common::shared_ptr<Core::DeviceOperation>(new Operation);
  if (name)
    op->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
  const Core::OperationReturn r = controller->perform(op);
  ::Operations::s_allowBusScans = true;
  std::vector<Bytes> sent;
  for (const auto& frame : machine.firmware().log()) sent.push_back(frame.dataOut);
  return {r, sent};
}

TEST(ParameterSwitches, OneFieldEach) {
  struct Row {
    const char* label;
    bool relaxed;
    const char* value;
    std::vector<std::pair<std::size_t, uint8_t>> changes;
    const char* status;
  };
  const Row rows[] = {
      {"relaxed ordering enabled", true, "ATTR_VALUE_PCIE_RELAXED_ORDERING_ENABLE", {{291, 1}}, "ATTR_VALUE_STATUS_SUCCESS"},
      {"relaxed ordering, any other text", true, "Enable", {{291, 0}}, "ATTR_VALUE_STATUS_SUCCESS"},
      {"scan duration 20", false, "20", {{286, 20}, {287, 0}}, "ATTR_VALUE_STATUS_SUCCESS"},
      {"scan duration 65566", false, "65566", {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
      {"scan duration 31", false, "31", {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
      {"scan duration abc", false, "abc", {}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    auto [r, sent] = row.relaxed ? run<Operations::WritePCIeRelaxedOrdering>("ATTR_NAME_PCIE_RELAXED_ORDERING", row.value)
                                 : run<Operations::WriteManageExpanderScanDuration>(
                                       "ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS", row.value);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), row.status);
    if (row.changes.empty()) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(r.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS");
      continue;
    }
    ASSERT_EQ(sent.size(), 2u);
    Bytes expected = sensedBlock();
    for (const auto& [at, value] : row.changes) expected[at] = value;
    EXPECT_EQ(sent[1], expected);
  }
  auto [missing, sent] = run<Operations::WritePCIeRelaxedOrdering>(nullptr, nullptr);
  EXPECT_EQ(missing.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_MISSING");
  EXPECT_TRUE(sent.empty());
}

TEST(ParameterSwitches, FilterOrder) {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller(new Schema::ArrayController("h", false, 32, 128, "1"));
  root->receive(controller);
  auto set = [&](const char* n, const char* v) { controller->Receive(Core::Attribute(n, Core::AttributeValue(v))); };
  set("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK");
  set("ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING");
  // Relaxed ordering asks the activation first, the scan duration the status first.
  EXPECT_EQ(Operations::WritePCIeRelaxedOrdering().pFilter()->applyImpl(controller).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
            "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE");
  EXPECT_EQ(Operations::WriteManageExpanderScanDuration().pFilter()->applyImpl(controller).getValueFor(
                "ATTR_NAME_UNAVAILABLE_REASON"),
            "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK");
  set("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
  set("ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_NOT_RUNNING");
  const auto relaxed = Operations::WritePCIeRelaxedOrdering().pFilter()->applyImpl(controller);
  EXPECT_EQ(relaxed.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
            "The controller reports it does not support setting PCIe Relaxed Ordering");
  const auto scan = Operations::WriteManageExpanderScanDuration().pFilter()->applyImpl(controller);
  EXPECT_EQ(scan.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), "Controller does not support this command");
  set("ATTR_NAME_PCIE_RELAXED_ORDERING_SUPPORTED", "ATTR_VALUE_PCIE_RELAXED_ORDERING_SUPPORTED_TRUE");
  EXPECT_TRUE(Operations::WritePCIeRelaxedOrdering().pFilter()->applyImpl(controller).isAvailable());
}

}  // namespace parameter_switches
