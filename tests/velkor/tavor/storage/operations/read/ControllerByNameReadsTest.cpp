// The controller reads performed by name: the drive identification (LED)
// read from the maintenance buffer, and the caller's own BMIC read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "tests/velkor/tavor/storage/operations/read/ControllerInfoBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadBMICCommand.h"
#include "velkor/tavor/storage/operations/read/ReadDeviceLEDInfo.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"

namespace controller_by_name_reads {

using controller_info_test::Bytes;
using controller_info_test::put16;
using controller_info_test::put32;
using discover_fixture::Tree;
using testsupport::BmicMachine;
using OperationPtr = Common::shared_ptr<Core::DeviceOperation>;

using controller_info_test::hex;

std::string machineWithRecords(const std::string& records) {
  return testsupport::machineWith({R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3, "records": {)" +
                                   records + "}}"});
}

std::vector<std::string> framesOf(BmicMachine& m, uint8_t opcode) {
  std::vector<std::string> out;
  for (const auto& frame : m.firmware().log())
    if (frame.cdb.size() == 10 && frame.cdb[6] == opcode) out.push_back(hex(frame.cdb));
  return out;
}

// The four results, "-" for an absent one.
std::string ledResults(const Core::OperationReturn& r) {
  std::string out;
  for (const char* name : {"ATTR_NAME_IDENTIFY_ORIGINAL_DURATION", "ATTR_NAME_IDENTIFY_ELAPSED_DURATION",
                           "ATTR_NAME_NUM_DEVICES_IDENTIFYING", "ATTR_NAME_IDENTIFYING_DEVICE_NUMBERS"})
    out += (r.hasAttribute(name) ? r.getValueFor(name) : "-") + " ";
  return out;
}

class ControllerByNameReads : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<>(); }
};

TEST_F(ControllerByNameReads, IdentifyingDrivesFromTheMaintenanceBuffer) {
  struct Case {
    const char* what;
    uint16_t drives;
    uint32_t duration;
    std::vector<std::pair<std::size_t, uint8_t>> flags;  // byte offset, value
    uint16_t extendedOffset;
    const char* expected;
  };
  const Case cases[] = {
      {"drives 3 and 10 of 16", 16, 300, {{8 + 3, 1}, {8 + 10, 0x80}}, 0, "300 20 2 3,10 "},
      {"none identifying", 16, 300, {}, 0, "300 20 0 - "},
      {"no duration: no elapsed time", 16, 0, {{8 + 1, 1}}, 0, "0 - 1 1 "},
      {"a byte past the drive count is not read", 16, 300, {{8 + 16, 1}}, 0, "300 20 0 - "},
      {"128 drives: the fixed array", 128, 300, {{8 + 127, 1}}, 0, "300 20 1 127 "},
      {"129 drives: the array at the named offset", 129, 300, {{300, 1}, {300 + 128, 1}, {8, 1}}, 300,
       "300 20 2 0,128 "},
      // An offset whose array reaches past the answer is cut at its end.
      {"an array past the answer", 200, 300, {{500, 1}, {511, 1}}, 500, "300 20 2 0,11 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes record(512, 0);
    put32(record, 0, c.duration);
    put32(record, 4, 20);
    put16(record, 264, c.extendedOffset);
    put32(record, 268, 512);
    for (const auto& [at, v] : c.flags) record.at(at) = v;
    BmicMachine m(machineWithRecords(R"("0x17": ")" + hex(record) + R"(")"));
    Tree tree(64, c.drives);
    OperationPtr op(new Operations::ReadDeviceLEDInfo);
    const Core::OperationReturn r = tree.controller->perform(op);
    EXPECT_TRUE(r);
    EXPECT_EQ(ledResults(r), c.expected);
    EXPECT_EQ(framesOf(m, 0x17), std::vector<std::string>{"26 00 00 00 00 00 17 02 00 00 "});
    EXPECT_FALSE(tree.controller->hasAttribute("ATTR_NAME_NUM_DEVICES_IDENTIFYING"));
  }
}

TEST_F(ControllerByNameReads, LedReadKindFilterAndFailure) {
  Operations::ReadDeviceLEDInfo op;
  EXPECT_EQ(op.name(), "OPERATION_READ_DEVICE_LED_INFO");
  EXPECT_EQ(op.eType(), Core::DeviceOperation::WRITE);
  EXPECT_EQ(op.typeModifier(), 7u);

  BmicMachine m(machineWithRecords(""));
  Tree tree(64, 16);
  struct Case {
    const char* status;
    bool allowed;
  };
  for (const Case& c : {Case{"ATTR_VALUE_OFA_STATUS_INITIATE_PENDING", true}, Case{"ATTR_VALUE_OFA_STATUS_FLUSHING", false},
                        Case{"ATTR_VALUE_OFA_STATUS_UNKNOWN", false}, Case{"ATTR_VALUE_OFA_STATUS_NOT_RUNNING", true}}) {
    tree.controller->Receive(Core::Attribute("ATTR_NAME_OFA_STATUS", c.status));
    EXPECT_EQ(op.pFilter()->applyImpl(tree.controller).isAvailable(), c.allowed) << c.status;
  }
  // The controller refuses the maintenance sense: a failure with the SCSI
  // fields and no identify results.
  OperationPtr run(new Operations::ReadDeviceLEDInfo);
  const Core::OperationReturn r = tree.controller->perform(run);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
  EXPECT_EQ(ledResults(r), "- - - - ");
}

Core::OperationReturn performRaw(Tree& tree, const Core::AttributeValue* argument) {
  OperationPtr op(new Operations::ReadBMICCommand);
  if (argument != nullptr)
    op->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::SET, Core::DeviceOperation::NamedValue("ATTR_NAME_BMIC_COMMAND", *argument)));
  return tree.controller->perform(op);
}

TEST_F(ControllerByNameReads, RawReadArguments) {
  BmicMachine m(machineWithRecords(R"("0x17": "2C 01 00 00")"));
  Tree tree(64, 16);
  struct Case {
    const char* what;
    bool given;
    Core::AttributeValue value;
    const char* status;
  };
  BmicCommand* none = nullptr;
  const Case cases[] = {
      {"missing", false, Core::AttributeValue(), "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
      {"a text", true, Core::AttributeValue("SENSE_MAINTENANCE"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
      {"a null command", true, Core::AttributeValue(Common::Any(none)), "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Core::OperationReturn r = performRaw(tree, c.given ? &c.value : nullptr);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), c.status);
    EXPECT_EQ(r.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_BMIC_COMMAND");
  }
  EXPECT_TRUE(framesOf(m, 0x17).empty());
}

TEST_F(ControllerByNameReads, RawReadSendsReadsOnly) {
  BmicMachine m(machineWithRecords(R"("0x17": "2C 01 00 00 14 00 00 00")"));
  Tree tree(64, 16);
  SenseControllerCommand<SenseMaintenanceTrait> read;
  const Core::AttributeValue readArgument(Common::Any(static_cast<BmicCommand*>(&read)));
  const Core::OperationReturn ok = performRaw(tree, &readArgument);
  EXPECT_TRUE(ok);
  EXPECT_EQ(read.data()[0], 0x2C);
  EXPECT_EQ(framesOf(m, 0x17).size(), 1u);

  // A write handed to the read is refused before anything reaches the
  // controller.
  const Bytes buffer(512, 0);
  SetControllerCommand<SetMaintenanceTrait> write(buffer.data(), buffer.size());
  const Core::AttributeValue writeArgument(Common::Any(static_cast<BmicCommand*>(&write)));
  const Core::OperationReturn refused = performRaw(tree, &writeArgument);
  EXPECT_EQ(refused.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
  for (const auto& frame : m.firmware().log()) EXPECT_NE(frame.cdb.empty() ? 0 : frame.cdb[0], 0x27);
}

TEST_F(ControllerByNameReads, RawReadRefusedDuringActivationAndOffOtherDevices) {
  BmicMachine m(machineWithRecords(R"("0x17": "2C 01 00 00")"));
  Tree tree(64, 16);
  tree.controller->Receive(Core::Attribute("ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_FLUSHING"));
  Operations::ReadBMICCommand op;
  const Core::FilterReturn verdict = op.pFilter()->applyImpl(tree.controller);
  EXPECT_FALSE(verdict.isAvailable());
  EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE");
  SenseControllerCommand<SenseMaintenanceTrait> read;
  const Core::AttributeValue argument(Common::Any(static_cast<BmicCommand*>(&read)));
  EXPECT_FALSE(performRaw(tree, &argument));
  EXPECT_TRUE(framesOf(m, 0x17).empty());

  // The root is no BMIC device: refused by the filter, and a direct run
  // fails instead of reporting an answer it never got.
  const Core::FilterReturn rootVerdict = op.pFilter()->applyImpl(tree.root);
  EXPECT_FALSE(rootVerdict.isAvailable());
  EXPECT_EQ(rootVerdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE");
  OperationPtr run(new Operations::ReadBMICCommand);
  run->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::SET,
                                                   Core::DeviceOperation::NamedValue("ATTR_NAME_BMIC_COMMAND", argument)));
  const Core::OperationReturn r = run->visit(*tree.root);
  EXPECT_EQ(r.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
}

}  // namespace controller_by_name_reads
