#include "velkor/fsa/adapter/BusInfo.h"

#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/devices/DeviceTransport.h"

namespace {
constexpr uint32_t kEnhancedGetBusInfo = 12;
constexpr uint32_t kGetBusInfo = 9;
constexpr FSA_STATUS kDeviceCommandNotSupported = 72;

uint32_t wordAt(const uint8_t* bytes, size_t offset) {
  return common::ByteView(bytes, kBusInfoSize).u32le(offset).value_or(0);
}
}  // namespace

uint32_t EnhancedGetBusInfo_CSS::busCount() const { return wordAt(bytes, 4); }
uint32_t EnhancedGetBusInfo_CSS::targetsPerBus() const { return wordAt(bytes, 8); }
uint32_t EnhancedGetBusInfo_CSS::version() const { return wordAt(bytes, 32); }

FSA_STATUS SCSI_GetBusInfo(FSAAPI_CONTEXT* context, EnhancedGetBusInfo_CSS* record) {
  if (context == nullptr || record == nullptr) return 7;
  std::memset(record->bytes, 0, sizeof record->bytes);
  FSA_STATUS status = SCSI_sendfib(context, 0, kEnhancedGetBusInfo, record->bytes, kBusInfoSize, 0);
  if (status == kDeviceCommandNotSupported) {
    std::memset(record->bytes, 0, sizeof record->bytes);
    status = SCSI_sendfib(context, 0, kGetBusInfo, record->bytes, kOldBusInfoSize, 0);
    std::memset(record->bytes + 32, 0, 4);  // version 0
  }
  return status;
}
