// A discover operation that its filter refuses keeps the children it
// reported before: during an online firmware activation the controller's
// ports, sensors, enclosures, drives, tapes, remote volumes, SEPs, task and
// phys all stay, and each refusal is recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/SampleMachine.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhy.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPorts.h"
#include "velkor/tavor/storage/operations/discover/DiscoverRemoteVolumes.h"
#include "velkor/tavor/storage/operations/discover/DiscoverSEP.h"
#include "velkor/tavor/storage/operations/discover/DiscoverSensors.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"
#include "velkor/tavor/storage/operations/discover/DiscoverTapeDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverTasks.h"

namespace refusal {

using discover_fixture::Tree;

std::vector<Core::Device*> subtree(const Common::shared_ptr<Core::Device>& device) {
  std::vector<Core::Device*> out;
  for (auto it = device->beginChild(); it != device->endChild(); ++it) {
    out.push_back(it->get());
    for (Core::Device* d : subtree(*it)) out.push_back(d);
  }
  return out;
}

TEST(Refusal, ARefusedOperationKeepsItsChildren) {
  discover_fixture::useOperations<Operations::DiscoverPorts, Operations::DiscoverSensors,
                                  Operations::DiscoverStorageEnclosure, Operations::DiscoverPhysicalDrive,
                                  Operations::DiscoverTapeDrive, Operations::DiscoverRemoteVolumes,
                                  Operations::DiscoverTasks, Operations::DiscoverSEP>();
  discover_fixture::useOperationsOn<Schema::StorageEnclosure, Operations::DiscoverSEP>();
  discover_fixture::useOperationsOn<Schema::PhysicalDrive, Operations::DiscoverPhy>();
  discover_fixture::useOperationsOn<Schema::TapeDrive, Operations::DiscoverPhy>();
  testsupport::BmicMachine m(testsupport::machineWith({sample_machine::controller(128)}));
  Tree tree(64, 128);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_OK")));
  tree.controller->Receive(Core::Attribute("ATTR_NAME_BMIC_SENSOR_SUPPORTED",
                                           Core::AttributeValue("ATTR_VALUE_BMIC_SENSOR_SUPPORTED_TRUE")));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
  const std::string before = tree.text({"ATTR_NAME_TYPE"});
  const auto first = subtree(tree.controller);
  ASSERT_GT(first.size(), 15u);

  tree.controller->Receive(
      Core::Attribute("ATTR_NAME_OFA_STATUS", Core::AttributeValue("ATTR_VALUE_OFA_STATUS_RUNNING")));
  m.firmware().clearLog();
  tree.reenumerate();
  EXPECT_EQ(subtree(tree.controller), first);
  EXPECT_EQ(tree.text({"ATTR_NAME_TYPE"}), before);
  for (const char* name : {"OPERATION_DISCOVER_PORTS", "OPERATION_DISCOVER_SENSORS",
                           "OPERATION_DISCOVER_STORAGE_ENCLOSURES", "OPERATION_DISCOVER_PHYSICAL_DRIVES",
                           "OPERATION_DISCOVER_TAPE_DRIVES", "OPERATION_DISCOVER_REMOTE_VOLUMES",
                           "OPERATION_DISCOVER_TASKS", "OPERATION_DISCOVER_SEPS"}) {
    auto reason = tree.controller->getUnavailableOperationReason(name);
    ASSERT_TRUE(reason) << name;
    EXPECT_EQ(reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE");
  }
  // Refused everywhere, the pass asks the controller nothing but the phys'
  // identifies (that operation does not look at the activation).
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[0] == 0x26) EXPECT_EQ(frame.cdb[6], 0x15);

  // The activation over, the next pass finds the same devices again.
  tree.controller->Clear("ATTR_NAME_OFA_STATUS");
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(subtree(tree.controller), first);
  discover_fixture::useOperations<>();
}

}  // namespace refusal
