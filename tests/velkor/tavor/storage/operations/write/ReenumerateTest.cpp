// Re-enumeration of an array controller on an emulated machine after the
// machine changed (a drive taken out, an enclosure taken out, a logical
// drive added): which devices each form finds again, takes out or adds,
// that every device left in the tree still offers its write operations,
// and how failures, refusals and the argument's capability read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/SampleMachine.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/operations/discover/DiscoverArray.h"
#include "velkor/tavor/storage/operations/discover/DiscoverLogicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"
#include "velkor/tavor/storage/operations/write/WriteStorageReenumerate.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace reenumerate_test {

using discover_fixture::Tree;
using testsupport::BmicMachine;

constexpr const char* kProbe = "TEST_WRITE_PROBE";

// A write operation every device offers: what a re-enumeration does to the
// write operations of the devices it reaches.
class WriteProbe : public Core::DeviceOperation {
 public:
  WriteProbe() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Core::Device&) override { return Core::OperationReturn("ATTR_VALUE_STATUS_SUCCESS"); }

 protected:
  std::string nameImpl() const override { return kProbe; }
  int eTypeImpl() const override { return WRITE; }
};

// The sample machine, changed: drive 8 taken out, box 3 taken out, or
// logical drive 1 added on drive 3 (a second array).
struct Change {
  bool dropDrive8 = false, dropBox3 = false, addLogicalDrive1 = false;
};

std::string machine(const Change& change = {}) {
  std::string d = testsupport::machineWith({sample_machine::controller(128)});
  if (change.dropDrive8) {
    const std::size_t from = d.find(R"({"index": 8,)"), to = d.find(R"({"index": 9,)");
    d.erase(from, to - from);
  }
  if (change.dropBox3) {
    const std::size_t from = d.find(R"(,
              {"box": 3,)"), to = d.find(R"("logicalDrives": [{"number": 0)");
    d.replace(from, to - from, "],\n    ");
  }
  if (change.addLogicalDrive1) {
    const std::string first = R"({"number": 0, "data": [0, 1], "spares": [2], "activeSpares": [2]})";
    d.insert(d.find(first) + first.size(), R"(, {"number": 1, "data": [3]})");
  }
  return d;
}

// One word per child of the controller, in child order: "PD<n>" for a
// physical drive, "E<box>" for an enclosure, "A<n>:LD<n>..." for an array and
// its logical drives; a "-" follows a device that does not offer the probe.
std::string children(Tree& tree) {
  std::string out;
  for (Core::Device* d : tree.children()) {
    const std::string type = d->getValueFor("ATTR_NAME_TYPE");
    std::string word;
    if (type == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE") {
      word = "PD" + d->getValueFor("ATTR_NAME_DEVICE_NUMBER");
    } else if (type == "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE") {
      word = "E" + d->getValueFor("ATTR_NAME_BOX_INDEX");
    } else if (auto* a = dynamic_cast<Schema::Array*>(d)) {
      word = "A" + std::to_string(a->arrayNumber()) + ":";
      for (auto it = d->beginChild(); it != d->endChild(); ++it)
        if (auto* ld = dynamic_cast<Schema::LogicalDrive*>(it->get()))
          word += "LD" + (*it)->getValueFor("ATTR_NAME_DRIVE_NUMBER") + ((*it)->hasOperation(kProbe) ? "" : "-");
    } else {
      continue;
    }
    if (!d->hasOperation(kProbe)) word += "-";
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

class StorageReenumerate : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace Operations;
    discover_fixture::useOperations<DiscoverStorageEnclosure, DiscoverPhysicalDrive, DiscoverArray,
                                    WriteStorageReenumerate, WriteProbe>();
    discover_fixture::useOperationsOn<Schema::PhysicalDrive, WriteProbe>();
    discover_fixture::useOperationsOn<Schema::StorageEnclosure, WriteProbe>();
    discover_fixture::useOperationsOn<Schema::Array, DiscoverLogicalDrive, WriteProbe>();
    discover_fixture::useOperationsOn<Schema::LogicalDrive, WriteProbe>();
  }
  void TearDown() override {
    discover_fixture::useOperations<>();
    discover_fixture::useOperationsOn<Schema::Array>();
    discover_fixture::useOperationsOn<Schema::LogicalDrive>();
  }
  static void preset(Tree& tree, const char* status = "ATTR_VALUE_STATUS_OK") {
    tree.controller->Receive(Core::Attribute("ATTR_NAME_STATUS", Core::AttributeValue(status)));
  }
  static Core::OperationReturn perform(Tree& tree, const char* kind) {
    auto operation = tree.controller->getOperation("OPERATION_WRITE_REENUMERATE");
    EXPECT_TRUE(operation);
    if (!operation) return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    if (kind != nullptr)
      operation->SetArgument(Core::DeviceOperation::Argument(
          Core::DeviceOperation::SET,
          Core::DeviceOperation::NamedValue("ATTR_NAME_REENUMERATE_TYPE", Core::AttributeValue(kind))));
    return tree.controller->perform(operation);
  }
};

// Drives 0-3 sit in box 0's cage, which no operation here discovers.
const char* const kBefore = "E0 E3 PD8 PD11 A0:LD0";

// Each form after one machine change of each kind. The whole form finds
// everything again; the logical form adds the array but keeps the drive and
// the box (the controller's children are never taken out by it); the
// physical form takes the box out and nothing else. Every device left
// offers the probe afterwards, also those the form did not re-enumerate.
TEST_F(StorageReenumerate, EachFormTakesOutAndAddsItsOwnSide) {
  struct Case {
    const char* kind;  // nullptr: no argument
    const char* after;
  };
  const char* const all = "E0 PD11 A0:LD0 A1:LD1";
  const Case cases[] = {
      {nullptr, all},
      {"ATTR_VALUE_REENUMERATE_TYPE_DEFAULT", all},
      {"ATTR_VALUE_REENUMERATE_TYPE_SOMETHING_ELSE", all},
      {"ATTR_VALUE_REENUMERATE_TYPE_LOGICAL", "E0 E3 PD8 PD11 A0:LD0 A1:LD1"},
      {"ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL", "E0 PD8 PD11 A0:LD0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind ? c.kind : "no argument");
    auto m = std::make_unique<BmicMachine>(machine());
    Tree tree(64, 128);
    preset(tree);
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
    ASSERT_EQ(children(tree), kBefore);
    std::vector<Core::Device*> enclosure0 = {tree.children()[0]};

    m.reset();
    m = std::make_unique<BmicMachine>(machine({true, true, true}));
    const Core::OperationReturn result = perform(tree, c.kind);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    EXPECT_EQ(children(tree), c.after);
    // The box found again is the same device.
    EXPECT_EQ(tree.children()[0], enclosure0[0]);
    // And the operation is offered again on the controller.
    EXPECT_TRUE(tree.controller->hasOperation("OPERATION_WRITE_REENUMERATE"));
  }
}

// The physical form when the enclosure discover fails: no enclosure is
// re-enumerated or taken out, and the run fails even though the refresh
// succeeded. The same when the controller stops answering altogether.
TEST_F(StorageReenumerate, PhysicalFormFailsWhenTheEnclosureDiscoverFails) {
  auto m = std::make_unique<BmicMachine>(machine());
  Tree tree(64, 128);
  preset(tree);
  tree.reenumerate();
  ASSERT_EQ(children(tree), kBefore);
  m.reset();
  std::string failing = machine({false, true, false});
  failing.insert(failing.size() - 1, R"(, "faults": [{"family": "bmic", "command": "bmic read 0x11",
      "from": 1, "count": "always", "status": 336896, "level": "command"}])");
  m = std::make_unique<BmicMachine>(failing);
  const Core::OperationReturn result = perform(tree, "ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL");
  EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
  EXPECT_EQ(children(tree), kBefore);
}

// Offered while the controller's status is OK; refused with the reason
// otherwise.
TEST_F(StorageReenumerate, RefusedWhileTheControllerIsNotOK) {
  BmicMachine m(machine());
  Tree tree(64, 128);
  preset(tree, "ATTR_VALUE_STATUS_FAILED");
  tree.reenumerate();
  EXPECT_FALSE(tree.controller->hasOperation("OPERATION_WRITE_REENUMERATE"));
  ASSERT_TRUE(tree.controller->hasUnavailableOperationReason("OPERATION_WRITE_REENUMERATE"));
  EXPECT_EQ(tree.controller->getUnavailableOperationReason("OPERATION_WRITE_REENUMERATE")
                ->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
            "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK");
}

// The argument's values: all three on a controller, the whole form alone on
// any other device; the whole form is the default.
TEST_F(StorageReenumerate, CapabilityListsTheFormsOfTheDevice) {
  BmicMachine m(machine());
  Tree tree(64, 128);
  preset(tree);
  tree.reenumerate();
  auto values = [](Common::shared_ptr<Core::Device> device) {
    Operations::WriteStorageReenumerate operation;
    auto root = operation.getCapabilityPtr(device);
    std::string out;
    for (auto c = root->beginChild(); c != root->endChild(); ++c) {
      out += (*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") + " " + (*c)->getValueFor("ATTR_NAME_INSTANCE_RANGE") + ":";
      for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
        out += " " + (*i)->getValueFor("ATTR_NAME_REENUMERATE_TYPE") +
               ((*i)->getValueFor("ATTR_NAME_DEFAULT_VALUE") == "ATTR_VALUE_DEFAULT_VALUE_TRUE" ? "*" : "");
    }
    return out;
  };
  EXPECT_EQ(values(tree.controller),
            "ATTR_NAME_REENUMERATE_TYPE ATTR_VALUE_INSTANCE_RANGE_CLOSED: ATTR_VALUE_REENUMERATE_TYPE_DEFAULT* "
            "ATTR_VALUE_REENUMERATE_TYPE_LOGICAL ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL");
  EXPECT_EQ(values((*tree.controller->beginChild())),
            "ATTR_NAME_REENUMERATE_TYPE ATTR_VALUE_INSTANCE_RANGE_CLOSED: ATTR_VALUE_REENUMERATE_TYPE_DEFAULT*");
}

}  // namespace reenumerate_test
