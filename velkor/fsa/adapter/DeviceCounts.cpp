#include "velkor/fsa/adapter/DeviceCounts.h"

#include "velkor/fsa/adapter/FsaGeneralInfo.h"
#include "velkor/fsa/adapter/VelkIoConfig.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/transport/FsaStatus.h"
#include "velkor/fsa/transport/HandleTable.h"

namespace {

// The context of a handle that reports logical and physical devices: null
// with *result set when there is none.
FSAAPI_CONTEXT* reportingContext(FsaHandle handle, uint32_t* result) {
  FSAAPI_CONTEXT* c = UtilGetContextFromHandle(handle);
  if (c == nullptr) {
    *result = 0;
    return nullptr;
  }
  if ((c->supplementOptions2 & fsa_bits::kSo2VelkIo) == 0) {
    *result = fsa_status::kNotSupported;
    return nullptr;
  }
  return c;
}

uint32_t listSize(FSAAPI_CONTEXT* c, uint32_t list) {
  try {
    return CT_GetContainerList(c, list);
  } catch (const FsaRaised&) {
    return 0;
  }
}

}  // namespace

uint32_t FsaGetPhysicalDeviceCount(FsaHandle handle) {
  uint32_t result = 0;
  FSAAPI_CONTEXT* c = reportingContext(handle, &result);
  if (c == nullptr) return result;
  try {
    return GetPhysicalDeviceCount(c);
  } catch (const FsaRaised& raised) {
    return static_cast<uint32_t>(raised.status);
  }
}

uint32_t FsaGetLogicalDeviceCount(FsaHandle handle) {
  uint32_t result = 0;
  FSAAPI_CONTEXT* c = reportingContext(handle, &result);
  if (c == nullptr) return result;
  if ((c->supplementFeatureBits & kFsaFeatureLogicalDevices) == 0) return 0;
  return listSize(c, VELKIO_CMD_GET_LOGDEV_LIST) + listSize(c, VELKIO_CMD_GET_OFFLINE_LOGDEV_LIST);
}
