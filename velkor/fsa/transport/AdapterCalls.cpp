#include "velkor/fsa/transport/AdapterCalls.h"

#include <cstring>
#include <iterator>

#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/HandleTable.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

// The model texts of the family's adapter types (at most 20 characters).
// Types 19 and 20 have their own texts for OEM 9.
constexpr const char* kAdapterTypeTexts[] = {
    "No Info",
    "SW Simulator",
    "Hardware",
    "Legacy model 03",
    "Legacy model 04",
    "Legacy model 05",
    "Legacy model 06",
    "Legacy model 07",
    "Legacy model 08",
    "Legacy model 09",
    "Legacy model 10",
    "Legacy model 11",
    "Legacy model 12",
    "Legacy model 13",
    "Legacy model 14",
    "Legacy model 15",
    "Legacy model 16",
    "Legacy model 17",
    "Legacy model 18",
    "Legacy model 19",
    "Legacy model 20",
    "Legacy model 21",
};
constexpr const char* kOem9Type19 = "Legacy model 19 OEM";
constexpr const char* kOem9Type20 = "Legacy model 20 OEM";

bool wide(const FSAAPI_CONTEXT* context) {
  return context != nullptr && (context->supplementFeatureBits & kFsaFeatureWideDeviceHandles) != 0;
}

unsigned busOf(const FSAAPI_CONTEXT* context, uint32_t h) {
  return wide(context) ? (h >> 24) & 0xFF : (h >> 7) & 0x3F;
}

}  // namespace

int FsaIsAdapterPaused(FSAAPI_CONTEXT* context) {
  Fib fib = Fib::request(kFibIsAdapterPaused, 4);
  FsaInternalSendReceiveFib(context, fib, 1, kFibSmallSize);
  return fib.dataU32(0) != 0 ? 1 : 0;
}

int FsaIsRunningAsServer() { return 0; }

FSA_STATUS FsaGetConnectorMapSize(FsaHandle handle, unsigned* size) {
  return FsaRunPublic("FsaGetConnectorMapSize", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& ctx) {
    if (size != nullptr) *size = static_cast<unsigned>(ctx.connectorMap.size());
    return 1;
  });
}

FSA_STATUS FsaGetConnectorMap(FsaHandle handle, void* buffer) {
  return FsaRunPublic("FsaGetConnectorMap", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& ctx) {
    if (buffer == nullptr || ctx.connectorMap.empty()) return fsa_status::kGeneralFailure;
    std::memcpy(buffer, ctx.connectorMap.data(), ctx.connectorMap.size());
    return 1;
  });
}

FSA_STATUS FsaPauseResumeIoStatus(FsaHandle handle, int* status) {
  FSAAPI_CONTEXT* ctx = UtilGetContextFromHandle(handle);
  if (ctx == nullptr) return fsa_status::kInvalidHandle;
  if (status != nullptr) *status = ctx->pausedFlag != 0 ? fsa_status::kPaused : fsa_status::kNotPaused;
  return 1;
}

FSA_STATUS FsaPauseResumeIoStatusEx(FsaHandle handle, int index, int* status) {
  return FsaRunPublic("FsaPauseResumeIoStatusEx", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT&) {
    FsaHandle target = nullptr;
    const FSA_STATUS found = FsaGetHandleFromIndex(handle, static_cast<unsigned>(index), &target);
    if (found != 1) return found;
    return FsaPauseResumeIoStatus(target, status);
  });
}

FSA_STATUS FsaGetDriveLetterUsage(FsaHandle handle, int*) {
  return FsaRunPublic("FsaGetDriveLetterUsage", handle, kFsaReadAccess,
                      [&](FSAAPI_CONTEXT&) { return fsa_status::kNotOnThisOs; });
}

FSA_STATUS FsaGetDriveLetterUsageEx(FsaHandle handle, int index, int* usage) {
  return FsaRunPublic("FsaGetDriveLetterUsageEx", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT&) {
    FsaHandle target = nullptr;
    const FSA_STATUS found = FsaGetHandleFromIndex(handle, static_cast<unsigned>(index), &target);
    if (found != 1) return found;
    return FsaGetDriveLetterUsage(target, usage);
  });
}

FSA_STATUS FsaNTLinkForContainer(FsaHandle handle, int operation, uint64_t, uint64_t) {
  return FsaRunPublic("FsaNTLinkForContainer", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& ctx) {
    const FSA_ACCESS a = ctx.accessMode;
    bool allowed;
    if (operation == 1) {
      allowed = a == 1 || (a >= 3 && a <= 6);
    } else if (operation == 5 || operation == 6) {
      allowed = true;
    } else {
      allowed = a == 1 || a == 3 || a == 6;
    }
    return allowed ? fsa_status::kNotOnThisOs : fsa_status::kNeedsReadWrite;
  });
}

FSA_STATUS FsaLinkForContainerExInternal(FsaHandle handle, int serial, int operation,
                                         uint64_t argument1, uint64_t argument2) {
  return FsaRunPublic("FsaLinkForContainerExInternal", handle, kFsaReadAccess,
                      [&](FSAAPI_CONTEXT&) {
                        FsaHandle target = nullptr;
                        const FSA_STATUS found = FsaGetHandleFromSerial(handle, serial, &target);
                        if (found != 1) return found;
                        return FsaNTLinkForContainer(target, operation, argument1, argument2);
                      });
}

FSA_ADAPTER_TYPE TranslatePLATtoAT(unsigned platform, unsigned oem) {
  switch (platform) {
    case 1: return 1;
    case 5: case 6: return 4;
    case 7: return 3;
    case 8: return 6;
    case 9: return 5;
    case 10: return 7;
    case 12: return 8;
    case 13: return oem == 2 ? 9 : 0;
    case 14: return oem == 2 ? 14 : 0;
    case 15: case 16: case 17: return oem == 1 ? platform : 0;
    case 18: return oem == 2 ? 13 : 0;
    case 19: return oem == 2 ? 10 : oem == 3 ? 11 : 12;
    case 20: return oem == 1 ? 18 : 0;
    case 21: return oem == 7 ? 21 : 19;
    case 22: return 20;
    default: return 0;
  }
}

void TranslateAdapterTypeToText(FSA_ADAPTER_TYPE type, unsigned oem, wchar_t* text) {
  if (text == nullptr) return;
  const char* name = "Unknown";
  if (type < std::size(kAdapterTypeTexts)) name = kAdapterTypeTexts[type];
  if (oem == 9 && type == 19) name = kOem9Type19;
  if (oem == 9 && type == 20) name = kOem9Type20;
  size_t i = 0;
  for (; i < 20 && name[i] != '\0'; ++i) text[i] = static_cast<unsigned char>(name[i]);
  for (; i <= 20; ++i) text[i] = L'\0';
}

unsigned TranslateFwBusTypeToFsaChannel(unsigned busType) {
  return busType >= 1 && busType <= 13 ? busType : 0;
}

unsigned TranslateFwDevTypeToFsaDevType(unsigned devType) {
  switch (devType) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    default: return 1;
  }
}

unsigned FsaApiGetBusFromDeviceHandle(const FSAAPI_CONTEXT* context, int handle) {
  if (handle == -1) return 255;
  const unsigned bus = busOf(context, static_cast<uint32_t>(handle));
  return bus >= 4 ? 255 : bus;
}

unsigned FsaApiGetTargetFromDeviceHandle(const FSAAPI_CONTEXT* context, int handle) {
  const uint32_t h = static_cast<uint32_t>(handle);
  if (handle == -1 || busOf(context, h) >= 4) return 0xFFFF;
  return wide(context) ? h & 0xFFFF : h & 0xF;
}

unsigned FsaApiGetLunFromDeviceHandle(const FSAAPI_CONTEXT* context, int handle) {
  const uint32_t h = static_cast<uint32_t>(handle);
  if (handle == -1 || busOf(context, h) >= 4) return 255;
  return wide(context) ? (h >> 16) & 0xFF : (h >> 4) & 0x7;
}

int FsaApiGetDevtFromBLT(const FSAAPI_CONTEXT* context, int bus, int target, int lun) {
  if (bus == 255 && target == 0xFFFF && lun == 255) return -1;
  const uint32_t b = static_cast<uint32_t>(bus), t = static_cast<uint32_t>(target),
                 l = static_cast<uint32_t>(lun);
  const uint32_t h = wide(context) ? ((b & 0xFF) << 24) | ((l & 0xFF) << 16) | (t & 0xFFFF)
                                   : ((b & 0x3F) << 7) | ((l & 7) << 4) | (t & 0xF);
  return static_cast<int>(h);
}
