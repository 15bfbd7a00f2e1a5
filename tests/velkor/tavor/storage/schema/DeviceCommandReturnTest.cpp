#include <gtest/gtest.h>

#include <cerrno>

#include <string>

#include "tests/support/FakeOs.h"
#include "tests/velkor/tavor/command/bmic/FakeBmicDevice.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/BMICForwardDevice.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

using testsupport::BmicAnswer;
using testsupport::FakeBmicDevice;
namespace R = Interface::TAVORMod::OperationReturn;

namespace {

// The attributes of a result, as name=value lines in their order.
std::string attributes(const Core::OperationReturn& result) {
  std::string out;
  for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
    out += it->first + "=" + it->second.text() + "\n";
  return out;
}

TEST(DeviceCommandReturn, FoldsFailuresIntoTheResult) {
  struct Case {
    const char* name;
    BmicAnswer answer;
    bool returned;
    const char* attributes;
  };
  BmicAnswer transport;
  transport.delivered = false;
  transport.lowLevelStatus = 16;
  BmicAnswer check = testsupport::checkCondition(0x05, 0x24, 0x00);
  check.commandStatus = 1;
  const Case cases[] = {
      {"success", BmicAnswer{}, true, "ATTR_NAME_STATUS=ATTR_VALUE_STATUS_SUCCESS\n"},
      {"transport failure", transport, false,
       "ATTR_NAME_LOW_LEVEL_STATUS=16\n"
       "ATTR_NAME_STATUS=ATTR_VALUE_STATUS_COMMUNICATION_ERROR\n"},
      {"check condition", check, false,
       "ATTR_NAME_SCSI_ASC=36\n"
       "ATTR_NAME_SCSI_ASCQ=0\n"
       "ATTR_NAME_SCSI_COMMAND_STATUS=1\n"
       "ATTR_NAME_SCSI_SENSE_KEY=5\n"
       "ATTR_NAME_SCSI_STATUS=2\n"
       "ATTR_NAME_STATUS=ATTR_VALUE_STATUS_FAILURE\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedFakeOs os;
    FakeBmicDevice device;
    device.standing = c.answer;
    Core::OperationReturn result;
    SenseControllerCommand<SenseControllerParametersTrait> command;
    EXPECT_EQ(DeviceCommandReturn::executeCommand(command, device, result), c.returned);
    EXPECT_EQ(attributes(result), c.attributes);
  }
}

TEST(DeviceCommandReturn, AnEarlierFailureStaysAndNothingIsSent) {
  FakeBmicDevice device;
  Core::OperationReturn result(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
  SenseControllerCommand<SenseControllerParametersTrait> command;
  EXPECT_FALSE(DeviceCommandReturn::executeCommand(command, device, result));
  EXPECT_TRUE(device.blocks.empty());
  EXPECT_EQ(result.getValueFor(R::ATTR_NAME_STATUS), R::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
}

TEST(DeviceCommandReturn, AStatusEntryReadingSuccessKeepsTheResultGood) {
  testsupport::ScopedFakeOs os;
  SCSIStatus::AddStatusDescription(uint16_t{1}, uint8_t{2}, uint8_t{1}, uint8_t{0x18},
                                   uint8_t{0xFF}, R::ATTR_VALUE_STATUS_SUCCESS);
  FakeBmicDevice device;
  BmicAnswer recovered = testsupport::checkCondition(0x01, 0x18, 0x02);
  recovered.commandStatus = 1;
  device.standing = recovered;
  Core::OperationReturn result;
  SenseControllerCommand<SenseControllerParametersTrait> command;
  command.SetNumMaxRetries(0);
  EXPECT_TRUE(DeviceCommandReturn::executeCommand(command, device, result));
  EXPECT_EQ(result.getValueFor(R::ATTR_NAME_SCSI_ASC), "24");
  EXPECT_EQ(result.getValueFor(R::ATTR_NAME_STATUS), R::ATTR_VALUE_STATUS_SUCCESS);
  SCSIStatus::RemoveStatusDescription(uint16_t{1}, uint8_t{2}, uint8_t{1}, uint8_t{0x18},
                                      uint8_t{0xFF});
}

// A device below nothing has no controller to send through: the command
// fails and the result says so.
class Orphan : public Core::Device, public BMICForwardDevice {
 public:
  Core::OperationReturn performImpl(Core::VisitorDevice&) override { return {}; }

 protected:
  std::string toStringImpl() const override { return "orphan"; }
  Common::shared_ptr<Core::Device> cloneImpl() const override {
    return Common::shared_ptr<Core::Device>(new Orphan());
  }
};

TEST(BMICForwardDevice, WithoutAControllerNothingIsSentAndItFails) {
  Orphan orphan;
  Core::OperationReturn result;
  SenseControllerCommand<SenseControllerParametersTrait> command;
  EXPECT_FALSE(DeviceCommandReturn::executeCommand(command, orphan, result));
  EXPECT_EQ(result.getValueFor(R::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_COMMUNICATION_ERROR");
  EXPECT_EQ(result.getValueFor(R::ATTR_NAME_LOW_LEVEL_STATUS), std::to_string(ENODEV));
  EXPECT_EQ(orphan.maxPhysicalUnits(), 0);
}

}  // namespace

#include "velkor/tavor/command/nvme/NVMECommand.h"

namespace {

class FailingNvme : public NVMEDevice {
 public:
  uint32_t lowLevel = 0;
  bool sendNVMECommand(NVMECommand& command) const override {
    command.Request().completionStatus = 0x4002;
    command.Request().lowLevelStatus = lowLevel;
    return false;
  }
};

TEST(DeviceCommandReturn, NvmeFailures) {
  struct Case {
    uint32_t lowLevel;
    const char* attributes;
  };
  const Case cases[] = {
      {0, "ATTR_NAME_NVME_COMMAND_STATUS=16386\nATTR_NAME_SCSI_COMMAND_STATUS=16386\n"
          "ATTR_NAME_STATUS=ATTR_VALUE_STATUS_FAILURE\n"},
      {19, "ATTR_NAME_LOW_LEVEL_STATUS=19\nATTR_NAME_STATUS=ATTR_VALUE_STATUS_FAILURE\n"},
  };
  for (const auto& c : cases) {
    FailingNvme device;
    device.lowLevel = c.lowLevel;
    NVMEIdentifyController identify;
    Core::OperationReturn result;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(identify, device, result));
    EXPECT_EQ(attributes(result), c.attributes);
  }
}

}  // namespace
