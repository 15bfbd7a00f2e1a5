#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/command/bmic/FakeBmicDevice.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace R = Interface::TAVORMod::OperationReturn;

namespace {

// A controller whose BMIC face answers from a script instead of a device node.
class ScriptedController;
using VisitorScriptedController = Schema::VisitorOf<ScriptedController>;
class ScriptedController : public Schema::Frame<ScriptedController>,
                           public testsupport::FakeBmicDevice,
                           public Core::DeviceOperationRegistry<ScriptedController> {
 public:
  using Visitor = VisitorScriptedController;
  ScriptedController() : FakeBmicDevice(64, 256) {
    publishType(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
  }
  bool operator==(const Core::Device& other) const override {
    return dynamic_cast<const ScriptedController*>(&other) != nullptr;
  }

 protected:
  std::string toStringImpl() const override { return "AC:scripted"; }
};

struct Tree {
  DevicePtr root;
  Tree() { root = (new Schema::ModRoot())->getDevicePtr(); }
  DevicePtr add(Core::Device* device, DevicePtr parent) {
    DevicePtr d(device);
    parent->receive(d);
    return d;
  }
};

TEST(SchemaFrame, UniqueIdsAndIdentity) {
  Tree t;
  DevicePtr controller = t.add(new Schema::ArrayController("h", false, 32, 128, "7"), t.root);
  DevicePtr ld = t.add(new Schema::LogicalDrive(3, "ldhandle"), controller);
  EXPECT_EQ(controller->getValueFor("ATTR_NAME_UNIQUE_ID"), "AC:7");
  EXPECT_EQ(ld->getValueFor("ATTR_NAME_UNIQUE_ID"), "AC:7,LD:3");
  EXPECT_EQ(ld->getValueFor("ATTR_NAME_TYPE"), "ATTR_VALUE_TYPE_LOGICAL_DRIVE");

  // Found again by discovery: the same object stays and takes the new attributes.
  DevicePtr again(new Schema::LogicalDrive(3, "other"));
  again->Receive(Core::Attribute("ATTR_NAME_BLOCK_SIZE", Core::AttributeValue("4096")));
  EXPECT_FALSE(controller->receive(again));
  EXPECT_EQ(std::distance(controller->beginChild(), controller->endChild()), 1);
  EXPECT_EQ(static_cast<Schema::LogicalDrive&>(*ld).logicalDriveBlockSize(), 4096);

  // Equal numbers under another controller are the same logical drive to
  // the class; other classes never are.
  Schema::LogicalDrive three(3, "x");
  Schema::FailedArrayController failed("3");
  EXPECT_TRUE(three == *ld);
  const Core::Device& failedDevice = failed;
  EXPECT_FALSE(three == failedDevice);
  EXPECT_FALSE(Schema::ArrayController("h2", false, 32, 128, "7") == failedDevice);
  EXPECT_TRUE(Schema::ArrayController("h2", false, 32, 128, "7") == *controller);
}

TEST(SchemaFrame, CloneIsDetached) {
  Tree t;
  DevicePtr controller = t.add(new Schema::ArrayController("h", false, 32, 128, "7"), t.root);
  DevicePtr ld = t.add(new Schema::LogicalDrive(5, "ldhandle"), controller);
  DevicePtr copy = ld->clone();
  EXPECT_NE(copy.get(), ld.get());
  EXPECT_FALSE(copy->hasParent());
  EXPECT_EQ(copy->getValueFor("ATTR_NAME_DRIVE_NUMBER"), "5");
  EXPECT_EQ(static_cast<ConcreteSCSIDevice&>(dynamic_cast<Schema::LogicalDrive&>(*copy)).handle(), "ldhandle");
}

// An operation that serves only controllers does not reach a logical drive.
class ControllerOnly : public Core::VisitorDevice, public Schema::VisitorArrayController {
 public:
  Core::OperationReturn visit(Schema::ArrayController&) override {
    return Core::OperationReturn(R::ATTR_VALUE_STATUS_SUCCESS);
  }
  using Core::VisitorDevice::visit;
};

class LogicalDriveOperation : public Core::VisitorDevice, public Schema::VisitorLogicalDrive {
 public:
  Core::OperationReturn visit(Schema::LogicalDrive& ld) override {
    Core::OperationReturn r;
    r.Receive(Core::Attribute("ATTR_NAME_SEEN", Core::AttributeValue(ld.getValueFor("ATTR_NAME_DRIVE_NUMBER"))));
    return r;
  }
  using Core::VisitorDevice::visit;
};

TEST(SchemaFrame, DispatchReachesOnlyItsClass) {
  Schema::LogicalDrive ld(2, "h");
  ControllerOnly controllerOnly;
  const Core::OperationReturn refused = ld.performImpl(controllerOnly);
  EXPECT_EQ(refused.getValueFor(R::ATTR_NAME_STATUS), R::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
  EXPECT_EQ(std::distance(refused.beginAttribute(), refused.endAttribute()), 1);
  LogicalDriveOperation op;
  EXPECT_EQ(ld.performImpl(op).getValueFor("ATTR_NAME_SEEN"), "2");
  EXPECT_TRUE(Core::DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations().empty());
}

// BMIC commands given to a logical drive reach its controller, addressed to it.
TEST(SchemaFrame, LogicalDriveCommandsTravelToTheController) {
  Tree t;
  DevicePtr controller = t.add(new ScriptedController, t.root);
  DevicePtr ld = t.add(new Schema::LogicalDrive(0x0102, "h"), controller);
  SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> command(0x0102);
  EXPECT_TRUE(command(dynamic_cast<Schema::LogicalDrive&>(*ld)));
  const auto& scripted = dynamic_cast<ScriptedController&>(*controller);
  // a large controller: probe, then the read proper
  EXPECT_EQ(scripted.blocks, (std::vector<std::string>{"26 02 00 00 00 00 50 04 00 01",
                                                       "26 02 00 00 00 00 50 04 00 01"}));
  EXPECT_EQ(dynamic_cast<Schema::LogicalDrive&>(*ld).maxLogicalUnits(), 64);
}

TEST(Finders, ControllersAboveAndLogicalDrivesBelow) {
  Tree t;
  DevicePtr controller = t.add(new Schema::ArrayController("h", false, 32, 128, "1"), t.root);
  DevicePtr ld1 = t.add(new Schema::LogicalDrive(1, "a"), controller);
  DevicePtr ld2 = t.add(new Schema::LogicalDrive(2, "b"), controller);
  DevicePtr nested = t.add(new Schema::LogicalDrive(9, "c"), ld1);
  DevicePtr failed = t.add(new Schema::FailedArrayController("2"), t.root);
  DevicePtr underFailed = t.add(new Schema::LogicalDrive(4, "d"), failed);

  EXPECT_EQ(storageSystemFinder(controller).get(), controller.get());
  EXPECT_EQ(storageSystemFinder(nested).get(), controller.get());
  EXPECT_EQ(arrayControllerFinder(ld2).get(), controller.get());
  EXPECT_EQ(storageSystemFinder(underFailed).get(), failed.get());
  EXPECT_EQ(underFailed->getValueFor("ATTR_NAME_UNIQUE_ID"), "FAC:2,LD:4");
  EXPECT_EQ(storageSystemFinder(t.root).get(), nullptr);
  EXPECT_EQ(storageSystemFinder(DevicePtr()).get(), nullptr);

  std::vector<std::string> found;
  for (const auto& d : logicalDriveFinder(controller)) found.push_back(d->getValueFor("ATTR_NAME_DRIVE_NUMBER"));
  EXPECT_EQ(found, (std::vector<std::string>{"1", "9", "2"}));
  EXPECT_EQ(logicalDriveFinder(ld2).size(), 1u);
}

TEST(LogicalDrive, Predicates) {
  Schema::LogicalDrive ld(0, "h");
  EXPECT_EQ(ld.logicalDriveNumber(), 0);
  EXPECT_EQ(ld.logicalDriveBlockSize(), 512);
  EXPECT_FALSE(ld.isLogicalDriveInUse());
  EXPECT_TRUE(Schema::LogicalDrive::IsStatusOK(&ld));
  ld.Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue("ATTR_VALUE_STATUS_ERASE_IN_PROGRESS")));
  EXPECT_FALSE(Schema::LogicalDrive::IsStatusOK(&ld));
  ld.AddState("ATTR_VALUE_STATE_A");
  ld.AddState("ATTR_VALUE_STATE_A");
  const auto states = ld.getPublicValueFor("ATTR_NAME_STATE").value().value<Core::List<Core::AttributeValue>>();
  EXPECT_EQ(states.size(), 2u);
  EXPECT_TRUE(ld.hasAttributeAndHasValue("ATTR_NAME_STATE", "ATTR_VALUE_STATE_A"));
}

TEST(LogicalDrive, FirmwareCodes) {
  using L = Schema::LogicalDrive;
  struct Case {
    std::string got, expected;
  };
  uint8_t status[1024] = {};
  auto volume = [&](uint8_t code, uint8_t erase) {
    status[0] = code;
    status[538] = erase;
    return L::volumeStatus(status, sizeof status);
  };
  const Case cases[] = {
      {L::dataDistributionMode(7), "ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_PARITY_GROUP_MAPPING"},
      {L::dataDistributionMode(10), "ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_GROUP_INTERLEAVE_MAPPING"},
      {L::dataDistributionMode(8), "ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN"},
      {L::expandFailureReason(0x85), "ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_CACHE_ERROR"},
      {L::expandFailureReason(0x42), "ATTR_VALUE_EXPAND_FAILURE_REASON_ANY"},
      {L::transformationCapabilityStatus(3), "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_NO_RESERVED_SECTORS"},
      {L::transformationCapabilityStatus(9), "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK"},
      {L::faultTolerance(6, 7, 2), ""},
      {L::faultTolerance(6, 2, 2), "ATTR_VALUE_RAID_1ZAD"},
      {L::faultTolerance(6, 2, 3), "ATTR_VALUE_RAID_10ZAD"},
      {L::faultTolerance(2, 2, 2), "ATTR_VALUE_RAID_10"},
      {L::faultTolerance(2, 2, 1), "ATTR_VALUE_RAID_1"},
      {L::faultTolerance(3, 7, 0), "ATTR_VALUE_RAID_50"},
      {L::faultTolerance(5, 2, 0), "ATTR_VALUE_RAID_6"},
      {L::faultTolerance(7, 2, 0), ""},
      {volume(15, 0), "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {volume(0, 0x80), "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {volume(0, 0x00), "ATTR_VALUE_STATUS_OK"},
      {volume(1, 0x80), "ATTR_VALUE_STATUS_FAILED"},
      {volume(17, 0), "ATTR_VALUE_STATUS_UNKNOWN"},
      {volume(27, 0), "ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER"},
      {volume(28, 0), "ATTR_VALUE_STATUS_UNKNOWN"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace
