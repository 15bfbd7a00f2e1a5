#include "velkor/fsa/devices/DeviceSettings.h"

#include "velkor/fsa/transport/CallFrame.h"

FsaDeviceSettings& FsaDeviceSettingsOf(FSAAPI_CONTEXT& c) {
  if (c.deviceState == nullptr) c.deviceState = std::make_unique<FsaDeviceSettings>();
  return static_cast<FsaDeviceSettings&>(*c.deviceState);
}

FSA_STATUS FsaSetErasePasswordSetting(FsaHandle handle, const common::Secret& password) {
  return FsaRunPublic(
      "FsaSetErasePasswordSetting", handle, kFsaReadAccess,
      [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
        if (password.empty() || password.size() >= kFsaPasswordRoom) return fsa_status::kBadParameter;
        FsaDeviceSettingsOf(c).erasePassword = password;
        return 1;
      },
      FsaPausedCheck::Skip);
}
