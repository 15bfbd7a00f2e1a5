#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/core/FakeModule.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/core/DeviceEventPublisher.h"

namespace {

using faketree::DevicePtr;
using faketree::Machine;
using faketree::Module;
namespace Names = Interface::TAVORMod;

std::vector<std::string> childTexts(const DevicePtr& d) {
  std::vector<std::string> out;
  for (auto it = d->beginChild(); it != d->endChild(); ++it) out.push_back((*it)->toString());
  return out;
}

std::vector<std::string> members(const DevicePtr& d, const std::string& name) {
  std::vector<std::string> out;
  auto a = d->getAssociation(name);
  if (!a) return out;
  for (auto it = a->beginDevice(); it != a->endDevice(); ++it) out.push_back((*it)->toString());
  return out;
}

std::vector<std::string> operationNames(const DevicePtr& d) {
  std::vector<std::string> out;
  for (auto it = d->beginOperation(); it != d->endOperation(); ++it) out.push_back((*it)->name());
  return out;
}

class Reenumeration : public ::testing::Test {
 protected:
  Reenumeration() {
    m.machine.controllers = {
        {"C1", {{"ATTR_NAME_SERIAL_NUMBER", "S1"}}, {{"D1", {{"ATTR_NAME_MODEL", "M1"}}},
                                                      {"D2", {{"ATTR_NAME_MODEL", "M2"}}}}},
        {"C2", {{"ATTR_NAME_SERIAL_NUMBER", "S2"}}, {{"D3", {{"ATTR_NAME_MODEL", "M3"}}}}},
    };
  }
  Core::ResultList full() { return root()->Reenumerate(Core::Device::ReenumeratePredicate()); }
  DevicePtr root() { return m.tree.rootPtr(); }
  DevicePtr at(const std::string& controller, const std::string& drive = "") {
    DevicePtr c = Module::child(root(), controller);
    return drive.empty() || !c ? c : Module::child(c, drive);
  }
  Module m;
};

TEST_F(Reenumeration, BuildsTheTreeFromDiscoveryWithAttributesAndIdentities) {
  Core::ResultList results = full();
  EXPECT_EQ(childTexts(root()), (std::vector<std::string>{"AC:C1", "AC:C2"}));
  EXPECT_EQ(childTexts(at("AC:C1")), (std::vector<std::string>{"PD:D1", "PD:D2"}));
  EXPECT_EQ(at("AC:C1")->getValueFor("ATTR_NAME_SERIAL_NUMBER"), "S1");
  EXPECT_EQ(at("AC:C1")->getValueFor(Names::Device::ATTR_NAME_UNIQUE_ID), "AC:C1");
  EXPECT_EQ(at("AC:C2", "PD:D3")->getValueFor("ATTR_NAME_MODEL"), "M3");
  EXPECT_EQ(at("AC:C1", "PD:D1")->pParent().get(), at("AC:C1").get());
  // One mutex guards the whole tree.
  EXPECT_EQ(at("AC:C2", "PD:D3")->mutex(), root()->mutex());

  // Top-down records first (discover, then each device's reads), the
  // closing record last.
  std::vector<std::string> performed;
  for (const auto& r : results) performed.push_back(r.getValueFor("ATTR_NAME_OPERATION_NAME") + "@" +
                                                    r.getValueFor("ATTR_NAME_UNIQUE_ID"));
  EXPECT_EQ(performed, (std::vector<std::string>{
                           "OPERATION_DISCOVER_CONTROLLERS@MR:0",
                           "OPERATION_DISCOVER_PHYSICAL_DRIVES@AC:C1",
                           "OPERATION_READ_CONTROLLER_INFO@AC:C1",
                           "OPERATION_READ_PHYSICAL_DRIVE_INFO@PD:D1",
                           "OPERATION_READ_PHYSICAL_DRIVE_INFO@PD:D2",
                           "OPERATION_DISCOVER_PHYSICAL_DRIVES@AC:C2",
                           "OPERATION_READ_CONTROLLER_INFO@AC:C2",
                           "OPERATION_READ_PHYSICAL_DRIVE_INFO@PD:D3",
                           "OPERATION_ASSOCIATE_CONTROLLER_DRIVES@AC:C1",
                           "OPERATION_ASSOCIATE_CONTROLLER_DRIVES@AC:C2",
                           // The modifier-8 read again, bottom-up.
                           "OPERATION_READ_CONTROLLER_INFO@AC:C1",
                           "OPERATION_READ_CONTROLLER_INFO@AC:C2",
                           "OPERATION_DEVICE_INTERFACE@MR:0",
                       }));
  EXPECT_TRUE(results.back());
  // Walk contexts: top-down 1, bottom-up 2; afterwards the default context.
  EXPECT_EQ(m.readController->contextKinds, (std::vector<int>{1, 1, 2, 2}));
  EXPECT_EQ(m.readController->getOperationContext()->reenumerateContext(), 1);
  EXPECT_EQ(m.readController->getOperationContext()->getContextItemValue(
                Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID),
            "");
}

TEST_F(Reenumeration, MergesKnownDevicesAddsNewOnesAndRemovesStaleOnes) {
  full();
  DevicePtr c1 = at("AC:C1"), d1 = at("AC:C1", "PD:D1"), d2 = at("AC:C1", "PD:D2");
  DevicePtr c2 = at("AC:C2"), d3 = at("AC:C2", "PD:D3");
  // D2 leaves C1, D4 arrives, C2 vanishes with its drive, C1's serial and
  // D1's model change.
  m.machine.controllers = {
      {"C1", {{"ATTR_NAME_SERIAL_NUMBER", "S1-new"}}, {{"D1", {{"ATTR_NAME_MODEL", "M1-new"}}},
                                                        {"D4", {{"ATTR_NAME_MODEL", "M4"}}}}},
  };
  full();
  EXPECT_EQ(childTexts(root()), (std::vector<std::string>{"AC:C1"}));
  EXPECT_EQ(childTexts(c1), (std::vector<std::string>{"PD:D1", "PD:D4"}));
  // The same objects are kept, with the new attributes.
  EXPECT_EQ(at("AC:C1").get(), c1.get());
  EXPECT_EQ(at("AC:C1", "PD:D1").get(), d1.get());
  EXPECT_EQ(c1->getValueFor("ATTR_NAME_SERIAL_NUMBER"), "S1-new");
  EXPECT_EQ(d1->getValueFor("ATTR_NAME_MODEL"), "M1-new");
  EXPECT_TRUE(c1->isValid());
  EXPECT_TRUE(d1->isValid());
  // Stale devices are out of the tree, marked deleted, with their subtree.
  for (const DevicePtr& gone : {d2, c2, d3}) {
    EXPECT_FALSE(gone->isValid()) << gone->toString();
    EXPECT_FALSE(gone->hasParent()) << gone->toString();
  }
  EXPECT_TRUE(c2->beginChild() == c2->endChild());
}

TEST_F(Reenumeration, PerformOnADeletedOrDetachedDeviceReturnsAFailureRecord) {
  full();
  DevicePtr d2 = at("AC:C1", "PD:D2");
  DevicePtr c2 = at("AC:C2");
  m.machine.controllers[0].drives.pop_back();
  m.machine.controllers.pop_back();
  full();
  for (const DevicePtr& gone : {d2, c2}) {
    Common::shared_ptr<Core::DeviceOperation> read = m.driveOps->front();
    read->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::SET, Core::DeviceOperation::NamedValue("ATTR_NAME_X", "1")));
    const int before = m.readDrive->calls + m.readController->calls;
    Core::OperationReturn r = gone->perform(read);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_DEVICE_DELETED");
    EXPECT_EQ(r.getValueFor("ATTR_NAME_UNIQUE_ID"), gone->toString());
    EXPECT_EQ(r.getValueFor("ATTR_NAME_OPERATION_NAME"), "OPERATION_READ_PHYSICAL_DRIVE_INFO");
    // Not visited, and the arguments are cleared all the same.
    EXPECT_EQ(m.readDrive->calls + m.readController->calls, before);
    EXPECT_FALSE(read->hasArgument("ATTR_NAME_X"));
  }
  // A null operation is a failure too.
  EXPECT_FALSE(at("AC:C1")->perform(Common::shared_ptr<Core::DeviceOperation>()));
}

TEST_F(Reenumeration, AssociationsAreRebuiltBothWays) {
  full();
  EXPECT_EQ(members(at("AC:C1"), faketree::kAttached), (std::vector<std::string>{"PD:D1", "PD:D2"}));
  EXPECT_EQ(members(at("AC:C1", "PD:D2"), faketree::kAttached), (std::vector<std::string>{"AC:C1"}));
  EXPECT_EQ(members(at("AC:C2"), faketree::kAttached), (std::vector<std::string>{"PD:D3"}));
  // A drive moves from C2 to C1: both sides follow.
  m.machine.controllers[0].drives.push_back(m.machine.controllers[1].drives[0]);
  m.machine.controllers[1].drives.clear();
  full();
  EXPECT_EQ(members(at("AC:C1"), faketree::kAttached),
            (std::vector<std::string>{"PD:D1", "PD:D2", "PD:D3"}));
  EXPECT_EQ(members(at("AC:C1", "PD:D3"), faketree::kAttached), (std::vector<std::string>{"AC:C1"}));
  // An association without members is not kept.
  EXPECT_FALSE(at("AC:C2")->hasAssociation(faketree::kAttached));
}

TEST_F(Reenumeration, WriteOperationsAreRegisteredThroughTheirFilters) {
  full();
  DevicePtr c1 = at("AC:C1");
  EXPECT_EQ(operationNames(c1), (std::vector<std::string>{"OPERATION_DISCOVER_PHYSICAL_DRIVES",
                                                          "OPERATION_READ_CONTROLLER_INFO",
                                                          "OPERATION_WRITE_CONTROLLER_SETTINGS"}));
  // One shared instance per class.
  EXPECT_EQ(c1->getOperation("OPERATION_WRITE_CONTROLLER_SETTINGS").get(),
            at("AC:C2")->getOperation("OPERATION_WRITE_CONTROLLER_SETTINGS").get());
  EXPECT_FALSE(c1->hasOperation("OPERATION_WRITE_CLEAR_CONFIGURATION"));
  EXPECT_FALSE(c1->getOperation("OPERATION_WRITE_CLEAR_CONFIGURATION"));
  auto reason = c1->getUnavailableOperationReason("OPERATION_WRITE_CLEAR_CONFIGURATION");
  ASSERT_TRUE(reason);
  EXPECT_EQ(reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
            "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED");
  // Association operations never enter the list; the modifier-0 write is
  // listed but was never performed.
  EXPECT_FALSE(c1->hasOperation("OPERATION_ASSOCIATE_CONTROLLER_DRIVES"));
  EXPECT_EQ(m.writeSettings->calls, 0);

  // The write path: arguments set, performed, cleared.
  auto write = c1->getOperation("OPERATION_WRITE_CONTROLLER_SETTINGS");
  write->SetArgument(Core::DeviceOperation::Argument(
      Core::DeviceOperation::SET, Core::DeviceOperation::NamedValue("ATTR_NAME_CACHE_RATIO", "25")));
  Core::OperationReturn r = c1->perform(write);
  EXPECT_TRUE(r);
  EXPECT_EQ(m.writeSettings->arguments, (std::vector<std::string>{"ATTR_NAME_CACHE_RATIO=25"}));
  EXPECT_EQ(r.getValueFor("ATTR_NAME_UNIQUE_ID"), "AC:C1");
  EXPECT_FALSE(write->hasArgument("ATTR_NAME_CACHE_RATIO"));
}

TEST_F(Reenumeration, DeferredRegistrationHappensAtTheFirstLook) {
  struct Defer : Core::Device::ReenumeratePredicate {
    bool deferWriteOperationRegistration() const override { return true; }
  };
  root()->Reenumerate(Defer());
  DevicePtr c1 = at("AC:C1");
  // The end alone does not register; the beginning does.
  int count = 0;
  for (auto it = c1->endOperation(); it != c1->endOperation(); ++it) ++count;
  EXPECT_EQ(count, 0);
  EXPECT_EQ(operationNames(c1).back(), "OPERATION_WRITE_CONTROLLER_SETTINGS");
  EXPECT_TRUE(c1->hasUnavailableOperationReason("OPERATION_WRITE_CLEAR_CONFIGURATION"));
}

TEST_F(Reenumeration, RefreshReadsOneDeviceAndLeavesItsChildren) {
  full();
  DevicePtr c1 = at("AC:C1");
  m.machine.controllers[0].attributes["ATTR_NAME_SERIAL_NUMBER"] = "S1-refreshed";
  m.machine.controllers[0].drives.clear();  // not looked at by a refresh
  const int discovers = m.discoverDrives->calls, driveReads = m.readDrive->calls;
  const int reads = m.readController->calls, associations = m.associate->calls;
  Core::ResultList results = c1->Refresh();
  EXPECT_EQ(c1->getValueFor("ATTR_NAME_SERIAL_NUMBER"), "S1-refreshed");
  EXPECT_EQ(m.discoverDrives->calls, discovers);
  EXPECT_EQ(m.readDrive->calls, driveReads);
  EXPECT_EQ(m.readController->calls, reads + 2);  // top-down and bottom-up
  EXPECT_EQ(m.associate->calls, associations + 1);
  EXPECT_EQ(childTexts(c1), (std::vector<std::string>{"PD:D1", "PD:D2"}));
  EXPECT_EQ(members(c1, faketree::kAttached), (std::vector<std::string>{"PD:D1", "PD:D2"}));
  EXPECT_TRUE(c1->hasOperation("OPERATION_WRITE_CONTROLLER_SETTINGS"));
  EXPECT_EQ(results.back().getValueFor("ATTR_NAME_UNIQUE_ID"), "AC:C1");
}

TEST_F(Reenumeration, ResetRemovesDeletableChildrenAndPerformsNothing) {
  full();
  DevicePtr c1 = at("AC:C1"), d1 = at("AC:C1", "PD:D1");
  static_cast<faketree::Node&>(*at("AC:C2")).deletable = false;
  const int performed = m.discoverControllers->calls + m.readController->calls + m.readDrive->calls +
                        m.associate->calls + m.discoverDrives->calls;
  Core::ResultList results = root()->Reset();
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(m.discoverControllers->calls + m.readController->calls + m.readDrive->calls +
                m.associate->calls + m.discoverDrives->calls,
            performed);
  EXPECT_EQ(childTexts(root()), (std::vector<std::string>{"AC:C2"}));
  EXPECT_FALSE(c1->isValid());
  EXPECT_FALSE(d1->isValid());
  EXPECT_FALSE(at("AC:C2")->hasAssociation(faketree::kAttached));
  EXPECT_FALSE(at("AC:C2")->hasOperation("OPERATION_WRITE_CONTROLLER_SETTINGS"));
  EXPECT_TRUE(at("AC:C2")->hasOperation("OPERATION_READ_CONTROLLER_INFO"));
}

TEST_F(Reenumeration, BeforeReenumerateSubscribersAreToldOnce) {
  struct Count : Core::DeviceEventSubscriber {
    void OnDeviceEvent(DevicePtr device) override { seen.push_back(device ? device->toString() : ""); }
    std::vector<std::string> seen;
  };
  auto* count = new Count;
  Common::shared_ptr<Core::DeviceEventSubscriber> subscriber(count);
  EXPECT_FALSE(Core::Device::AddDeviceEventSubscriber("OTHER", subscriber));
  EXPECT_TRUE(Core::Device::AddDeviceEventSubscriber(
      Names::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE, subscriber));
  EXPECT_TRUE(Core::Device::AddDeviceEventSubscriber(
      Names::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE, subscriber));
  full();
  EXPECT_EQ(count->seen, (std::vector<std::string>{"MR:0"}));
}

}  // namespace
