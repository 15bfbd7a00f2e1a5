#include "velkor/tavor/storage/operations/registration/StorageModule.h"

#include <cstdint>

#include "velkor/tavor/command/scsi/SCSIStatus.h"
#include "velkor/tavor/storage/operations/registration/StorageRegistrations.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Interface::StorageMod {

namespace {

// Illegal request (CHECK CONDITION, sense key 5) under command status 255,
// any qualifier: an invalid field in the CDB (24h) or in the parameter list
// (26h).
void addStatusDescriptions() {
  const uint16_t commandStatus = 0x00FF;
  const uint8_t checkCondition = 2, illegalRequest = 5, anyQualifier = 0xFF;
  const uint8_t invalidFieldInCdb = 0x24, invalidFieldInParameterList = 0x26;
  SCSIStatus::AddStatusDescription(commandStatus, checkCondition, illegalRequest, invalidFieldInCdb,
                                   anyQualifier,
                                   OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB);
  SCSIStatus::AddStatusDescription(commandStatus, checkCondition, illegalRequest,
                                   invalidFieldInParameterList, anyQualifier,
                                   OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST);
}

}  // namespace

void InitializeModule() {
  static bool sModuleInitialized = false;
  RegisterModuleOnce(sModuleInitialized, kStorageRegistrations, kStorageRegistrationsCount,
                     &addStatusDescriptions);
}

}  // namespace Interface::StorageMod
