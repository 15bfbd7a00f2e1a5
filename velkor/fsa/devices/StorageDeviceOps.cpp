#include "velkor/fsa/devices/StorageDeviceOps.h"

#include <cstring>
#include <string_view>

#include "common/Secret.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/containers/DriveSlice.h"
#include "velkor/fsa/containers/ParameterChecks.h"
#include "velkor/fsa/devices/DeviceProbe.h"
#include "velkor/fsa/devices/DeviceSettings.h"
#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/devices/DeviceControls.h"
#include "velkor/fsa/devices/SecureErase.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr uint32_t kFeatureDeviceCachePolicy = 0x4;
constexpr uint32_t kFeatureSecureErase = 0x40;
constexpr uint32_t kFeatureJbod = 0x08000000;
constexpr FSA_STATUS kUnknownSubCommand = 92;
constexpr uint32_t kForceDown = 6, kEnable = 5;
constexpr unsigned kCtCreateJbod = 242, kCtDeleteJbod = 243, kCtSetWearOut = 257;
constexpr uint32_t kJbodCreated = 403, kJbodDeleted = 405;

// The handle of another adapter of the context's table that owns the drive,
// or null.
FsaHandle otherAdapter(const FSAAPI_CONTEXT& c, const FSA_STORAGE_DEVICE* device) {
  if (device == nullptr || device->adapterSerial == c.adapterSerial) return nullptr;
  for (uint32_t i = 0; i < c.adapterListCount && i < c.adapterList.size(); ++i) {
    const FsaAdapterListEntry& e = c.adapterList[i];
    if (e.serial0 == device->adapterSerial && e.handle != nullptr && e.handle != c.handle) return e.handle;
  }
  return nullptr;
}

FSA_STATUS control(FSAAPI_CONTEXT& c, uint32_t handle, uint32_t command, uint32_t word, uint32_t* second) {
  uint32_t payload[2] = {word, 0};
  const FSA_STATUS st = SCSI_sendfib(&c, handle, command, payload, sizeof payload, 0);
  if (second != nullptr) *second = payload[1];
  return st;
}

FSA_STATUS nexus(FSAAPI_CONTEXT& c, uint32_t handle, int32_t sub, int* value) {
  if (sub == FSA_SDO_NEXUS_STATE && value == nullptr) return fsa_status::kBadParameter;
  const uint32_t word = sub == FSA_SDO_NEXUS_ON ? 1 : sub == FSA_SDO_NEXUS_OFF ? 2 : 0;
  uint32_t state = 0;
  const FSA_STATUS st = control(c, handle, kDcNexusControl, word, &state);
  if (st == fsa_status::kDeviceCommandFailed) return fsa_status::kNotSupported;
  if (st != 1) return st;
  if (state == 2) return fsa_status::kDeviceNotFound;
  if (state > 2) return fsa_status::kGeneralFailure;
  if (sub == FSA_SDO_NEXUS_STATE) {
    *value = state == 1 ? 1 : 0;
    return 1;
  }
  return state == 1 ? 1 : fsa_status::kGeneralFailure;
}

// The record's password as a secret: read up to its terminator, at most
// one character past the room of the drive's password field.
common::Secret passwordOf(const FSA_STORAGE_DEVICE_PARAMS& params) {
  return common::Secret(std::string_view(params.password, strnlen(params.password, kFsaPasswordRoom)));
}

FSA_STATUS operate(FSAAPI_CONTEXT& c, const FSA_STORAGE_DEVICE* device, int32_t sub,
                   const FSA_STORAGE_DEVICE_PARAMS* params, int* value) {
  if (device == nullptr) return fsa_status::kBadParameter;
  const int32_t internal = SCSI_GetInternalID(&c, device);
  if (internal == -1) return fsa_status::kDeviceNotFound;
  const auto handle = static_cast<uint32_t>(internal);
  if (sub != FSA_SDO_ENABLE_DEVICE && sub != FSA_SDO_NEXUS_ON && sub != FSA_SDO_NEXUS_OFF && sub != FSA_SDO_NOTHING) {
    CT_GetSliceFromDriveHandle(&c, handle, 1);
  }
  if (sub == FSA_SDO_BLINK_DRIVE) return FSA_STS_NOT_IMPLEMENTED;  // blinking is not built here yet
  if (!kFsaWriteAccess.allows(c.accessMode)) return kFsaWriteAccess.refusal;
  if (sub > FSA_SDO_ATA_PASSWORD) return kUnknownSubCommand;
  switch (sub) {
    case FSA_SDO_VERIFY:
    case FSA_SDO_VERIFY_REPLACE:
      PCK_ScsiDeviceIs(&c, handle, 1, 0);
      SCSI_StartVerify(&c, handle, sub == FSA_SDO_VERIFY_REPLACE ? 1 : 0);
      return 1;
    case FSA_SDO_DEVICE_CACHE:
      if ((c.supplementFeatureBits & kFeatureDeviceCachePolicy) == 0) return fsa_status::kNotSupported;
      if (params == nullptr) return fsa_status::kBadParameter;
      CT_SetDeviceCachePolicy(&c, handle, static_cast<int>(params->cacheEnable));
      return 1;
    case FSA_SDO_FORCE_DOWN_DEVICE: return control(c, handle, kDcTargetDeviceControl, kForceDown, nullptr);
    case FSA_SDO_ENABLE_DEVICE: return control(c, handle, kDcTargetDeviceControl, kEnable, nullptr);
    case FSA_SDO_NEXUS_ON:
    case FSA_SDO_NEXUS_OFF:
    case FSA_SDO_NEXUS_STATE: return nexus(c, handle, sub, value);
    case FSA_SDO_NOTHING: return 1;
    case FSA_SDO_SECURE_ERASE: {
      if ((c.supplementFeatureBits & kFeatureSecureErase) == 0) return fsa_status::kNotSupported;
      if (params == nullptr) return fsa_status::kBadParameter;
      PCK_ScsiDeviceIs(&c, handle, 1, 0);
      if (params->password == nullptr) return SCSI_StartSecureErase(&c, handle, nullptr);
      const common::Secret password = passwordOf(*params);
      return SCSI_StartSecureErase(&c, handle, &password);
    }
    case FSA_SDO_ATA_PASSWORD: {
      if (params == nullptr || params->password == nullptr || value == nullptr) return fsa_status::kBadParameter;
      const common::Secret password = passwordOf(*params);
      if (*value != 0) {
        SCSI_SetATAPassword(&c, handle, password);
        return 1;
      }
      return SCSI_ClearATAPassword(&c, handle, password);
    }
    default:
      // Zeroing and initialising, dead-partition removal and taking a drive
      // out of its containers are not built yet.
      return FSA_STS_NOT_IMPLEMENTED;
  }
}

FSA_STATUS jbod(FsaHandle handle, const FSA_STORAGE_DEVICE* device, bool create) {
  return FsaRunPublic(create ? "FsaCreateJBOD" : "FsaDeleteJBOD", handle, kFsaWriteAccess,
                      [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
                        if ((c.supplementFeatureBits & kFeatureJbod) == 0) return fsa_status::kNotSupported;
                        if (device == nullptr) return fsa_status::kBadParameter;
                        const int32_t internal = SCSI_GetInternalID(&c, device);
                        if (internal == -1) return fsa_status::kDeviceNotFound;
                        unsigned p1 = static_cast<unsigned>(
                            CT_GetSliceFromDriveHandle(&c, static_cast<uint32_t>(internal), 1));
                        unsigned p2 = 0, p3 = 0;
                        const FSA_STATUS st = CT_SendReceiveFIB(&c, create ? kCtCreateJbod : kCtDeleteJbod, &p1, &p2,
                                                                &p3, nullptr, 0, nullptr, 0, 0);
                        if (st != 1) return st;
                        CT_InvalidateCache(&c);
                        return p1 == (create ? kJbodCreated : kJbodDeleted) ? 1 : fsa_status::kGeneralFailure;
                      });
}

}  // namespace

FSA_STATUS FsaStorageDevice2(FsaHandle handle, const FSA_STORAGE_DEVICE* device, int32_t subCommand,
                             const FSA_STORAGE_DEVICE_PARAMS* params, int* value) {
  const bool skipPaused = subCommand >= FSA_SDO_NEXUS_ON && subCommand <= FSA_SDO_NOTHING;
  FsaHandle other = nullptr;
  const FSA_STATUS st = FsaRunPublic(
      "FsaStorageDevice2", handle, kFsaReadAccess,
      [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
        other = otherAdapter(c, device);
        if (other != nullptr) return 1;
        return operate(c, device, subCommand, params, value);
      },
      skipPaused ? FsaPausedCheck::Skip : FsaPausedCheck::Check);
  // A drive of another adapter: the whole call on that adapter's handle.
  if (other != nullptr) return FsaStorageDevice2(other, device, subCommand, params, value);
  return st;
}

FSA_STATUS FsaStorageDevice(FsaHandle handle, const FSA_STORAGE_DEVICE* device, int32_t subCommand,
                            const FSA_STORAGE_DEVICE_PARAMS* params) {
  if (subCommand >= FSA_SDO_NEXUS_ON) return fsa_status::kNotSupported;
  return FsaStorageDevice2(handle, device, subCommand, params, nullptr);
}

FSA_STATUS FsaCreateJBOD(FsaHandle handle, const FSA_STORAGE_DEVICE* device) { return jbod(handle, device, true); }
FSA_STATUS FsaDeleteJBOD(FsaHandle handle, const FSA_STORAGE_DEVICE* device) { return jbod(handle, device, false); }

FSA_STATUS FSASetWearOutParams(FsaHandle handle, int a, int b, int c3) {
  return FsaRunPublic("FSASetWearOutParams", handle, kFsaWriteAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    unsigned p1 = static_cast<unsigned>(a), p2 = static_cast<unsigned>(b), p3 = static_cast<unsigned>(c3);
    const FSA_STATUS st = CT_SendReceiveFIB(&c, kCtSetWearOut, &p1, &p2, &p3, nullptr, 0, nullptr, 0, 0);
    if (st == fsa_status::kBadContainerStatus) return fsa_status::kNotSupported;
    if (st != 1) return st;
    // The controller's answer decides: a refused setting is not reported
    // as set.
    if (p1 == kCtStatusOk) return 1;
    if (p1 == 219) return fsa_status::kBadParameter;
    if (p1 == kCtResultNotSupported) return fsa_status::kNotSupported;
    return fsa_status::kGeneralFailure;
  });
}
