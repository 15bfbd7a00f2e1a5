// A command whose send failed without leaving any status code: the result
// records a failure, never the success that the table gives all-zero codes.
#include <gtest/gtest.h>

#include "tests/support/FakeOs.h"
#include "tests/velkor/tavor/command/bmic/FakeBmicDevice.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace failure_without_codes {

namespace R = Interface::TAVORMod::OperationReturn;

TEST(DeviceCommandReturn, AFailedSendWithoutCodesIsAFailure) {
  testsupport::ScopedFakeOs os;
  testsupport::FakeBmicDevice device;
  testsupport::BmicAnswer silent;
  silent.delivered = false;  // no low-level status, no SCSI codes
  device.standing = silent;
  Core::OperationReturn result;
  SenseControllerCommand<SenseControllerParametersTrait> command;
  EXPECT_FALSE(DeviceCommandReturn::executeCommand(command, device, result));
  EXPECT_FALSE(result);
  EXPECT_EQ(result.getValueFor(R::ATTR_NAME_STATUS), R::ATTR_VALUE_STATUS_FAILURE);
  EXPECT_EQ(result.getValueFor(R::ATTR_NAME_SCSI_STATUS), "0");
}

}  // namespace failure_without_codes
