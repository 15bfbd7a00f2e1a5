// The raw SCSI read on an emulated controller: the caller's command as it
// reaches the device, its status and sense, the arguments it refuses and
// the filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/storage/operations/read/ReadSCSICommand.h"

namespace raw_scsi_read {

using discover_fixture::Tree;
using Interface::SysMod::Command::SCSIRequest;
using testsupport::BmicMachine;

std::string machine() { return testsupport::machineWith({discover_fixture::controller({}, R"({"boxes": []})")}); }

// A caller's request: the CDB, data in, a 96-byte buffer, no sense buffer.
struct CallerRequest {
  explicit CallerRequest(std::vector<uint8_t> c) : cdb(std::move(c)) {
    r.direction = Interface::SysMod::Command::TRANSFER_IN;
    r.timeout = 60;
    r.cdb = cdb.data();
    r.cdbLength = static_cast<uint8_t>(cdb.size());
    r.dataBuffer = data.data();
    r.dataLength = static_cast<uint32_t>(data.size());
    r.lowLevelStatus = 0;
    r.commandStatus = 0;
    r.scsiStatus = 0xAA;  // the caller's own record keeps its values
    r.senseBuffer = nullptr;
    r.senseLength = 0;
  }
  std::vector<uint8_t> cdb;
  std::vector<uint8_t> data = std::vector<uint8_t>(96, 0);
  SCSIRequest r{};
};

Core::DeviceOperation::Argument argument(const char* name, Common::Any value) {
  return Core::DeviceOperation::Argument(Core::DeviceOperation::SET,
                                         Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value)));
}

Core::OperationReturn perform(Tree& tree, const std::vector<Core::DeviceOperation::Argument>& args) {
  Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadSCSICommand);
  for (const auto& a : args) op->SetArgument(a);
  return tree.controller->perform(op);
}

// The SCSI attributes of a result, "-" for absent ones.
std::string scsi(const Core::OperationReturn& r) {
  std::string out;
  for (const char* n : {"ATTR_NAME_STATUS", "ATTR_NAME_SCSI_STATUS", "ATTR_NAME_SCSI_SENSE_KEY", "ATTR_NAME_SCSI_ASC",
                        "ATTR_NAME_SCSI_ASCQ", "ATTR_NAME_ARGUMENT_NAME"})
    out += (r.hasAttribute(n) ? r.getValueFor(n) : "-") + " ";
  return out;
}

int framesWithOpcode(BmicMachine& m, uint8_t opcode) {
  int n = 0;
  for (const auto& frame : m.firmware().log())
    if (!frame.cdb.empty() && frame.cdb[0] == opcode) ++n;
  return n;
}

class RawScsiRead : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<>(); }
};

TEST_F(RawScsiRead, AGoodCommandReadsIntoTheCallersBuffer) {
  BmicMachine m(machine());
  Tree tree(64, 128);
  CallerRequest inquiry({0x12, 0, 0, 0, 96, 0});
  const auto result = perform(tree, {argument("ATTR_NAME_SCSI_REQUEST", &inquiry.r)});
  EXPECT_EQ(scsi(result), "ATTR_VALUE_STATUS_SUCCESS 0 - - - - ");
  EXPECT_EQ(inquiry.data[0], 0x0C);  // the controller's peripheral type
  EXPECT_EQ(inquiry.r.scsiStatus, 0xAA);
  std::vector<uint8_t> sent;
  for (const auto& frame : m.firmware().log())
    if (!frame.cdb.empty() && frame.cdb[0] == 0x12) sent = frame.cdb;
  EXPECT_EQ(sent, inquiry.cdb);
}

// A CHECK CONDITION: the sense that came back with it is published, and no
// REQUEST SENSE replaces it.
TEST_F(RawScsiRead, ACheckConditionReportsItsOwnSense) {
  BmicMachine m(machine());
  Tree tree(64, 128);
  CallerRequest unknown({0xEE, 0, 0, 0, 0, 0});
  const auto result = perform(tree, {argument("ATTR_NAME_SCSI_REQUEST", &unknown.r)});
  EXPECT_FALSE(result);
  const std::string shown = scsi(result);
  EXPECT_EQ(shown.substr(shown.find(' ') + 1), "2 5 32 0 - ");
  EXPECT_EQ(framesWithOpcode(m, 0x03), 0);
  // With the caller's own sense buffer the sense lands there too.
  std::vector<uint8_t> sense(32, 0);
  unknown.r.senseBuffer = sense.data();
  unknown.r.senseLength = 32;
  const auto again = perform(tree, {argument("ATTR_NAME_SCSI_REQUEST", &unknown.r)});
  EXPECT_EQ(scsi(again).substr(shown.find(' ') + 1), "2 5 32 0 - ");
  EXPECT_EQ(sense[2] & 0x0F, 5);
}

TEST_F(RawScsiRead, ArgumentsItRefuses) {
  BmicMachine m(machine());
  Tree tree(64, 128);
  CallerRequest write({0x2A, 0, 0, 0, 0, 0, 0, 0, 1, 0});
  write.r.direction = Interface::SysMod::Command::TRANSFER_OUT;
  CallerRequest tooLong(std::vector<uint8_t>(17, 0x12));
  CallerRequest noCdb({0x12, 0, 0, 0, 96, 0});
  noCdb.r.cdb = nullptr;
  const std::string request = "ATTR_VALUE_STATUS_ARGUMENT_INVALID - - - - ATTR_NAME_SCSI_REQUEST ";
  const std::string command = "ATTR_VALUE_STATUS_ARGUMENT_INVALID - - - - ATTR_NAME_SCSI_COMMAND ";
  struct Case {
    std::vector<Core::DeviceOperation::Argument> args;
    std::string expected;
  };
  const Case cases[] = {
      {{}, command},
      {{argument("ATTR_NAME_SCSI_COMMAND", std::string("not a command"))}, command},
      {{argument("ATTR_NAME_SCSI_COMMAND", static_cast<ScsiCommand*>(nullptr))}, command},
      {{argument("ATTR_NAME_SCSI_REQUEST", std::string("not a request"))}, request},
      {{argument("ATTR_NAME_SCSI_REQUEST", &write.r)}, request},
      {{argument("ATTR_NAME_SCSI_REQUEST", &tooLong.r)}, request},
      {{argument("ATTR_NAME_SCSI_REQUEST", &noCdb.r)}, request},
  };
  const auto before = m.firmware().log().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(scsi(perform(tree, c.args)), c.expected);
  }
  EXPECT_EQ(m.firmware().log().size(), before);
}

// Both arguments: the request is sent; a ready command alone publishes no
// SCSI status when it succeeds.
TEST_F(RawScsiRead, WhichArgumentIsUsed) {
  BmicMachine m(machine());
  Tree tree(64, 128);
  CallerRequest inquiry({0x12, 0, 0, 0, 96, 0});
  std::vector<unsigned char> page(255, 0);
  SCSIReadVPDPage ready(page.data(), 255, 0x80);
  const int inquiries = framesWithOpcode(m, 0x12);
  EXPECT_EQ(scsi(perform(tree, {argument("ATTR_NAME_SCSI_COMMAND", static_cast<ScsiCommand*>(&ready)),
                                argument("ATTR_NAME_SCSI_REQUEST", &inquiry.r)})),
            "ATTR_VALUE_STATUS_SUCCESS 0 - - - - ");
  EXPECT_EQ(framesWithOpcode(m, 0x12), inquiries + 1);
  EXPECT_EQ(scsi(perform(tree, {argument("ATTR_NAME_SCSI_COMMAND", static_cast<ScsiCommand*>(&ready))})),
            "ATTR_VALUE_STATUS_SUCCESS - - - - - ");
  EXPECT_EQ(page[1], 0x80);
}

TEST_F(RawScsiRead, RefusedDuringFirmwareActivationAndOnOtherDevices) {
  BmicMachine m(machine());
  Tree tree(64, 128);
  auto filter = Operations::ReadSCSICommand().pFilter();
  EXPECT_TRUE(filter->applyImpl(tree.controller).isAvailable());
  tree.controller->Receive(Core::Attribute("ATTR_NAME_OFA_STATUS", "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING"));
  const auto during = filter->applyImpl(tree.controller);
  EXPECT_FALSE(during.isAvailable());
  EXPECT_EQ(during.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE");
  Common::shared_ptr<Core::Device> enclosure(new Schema::StorageEnclosure(1, "S", "S|1|0"));
  const auto other = filter->applyImpl(enclosure);
  EXPECT_FALSE(other.isAvailable());
  EXPECT_EQ(other.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE");
  const auto result = enclosure->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadSCSICommand));
  EXPECT_FALSE(result);
}

}  // namespace raw_scsi_read
