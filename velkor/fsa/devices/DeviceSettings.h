// The device layer's settings of one open adapter: the erase password with
// which a secure erase sets and uses a drive's ATA security password. It is
// kept as a secret, never written anywhere, and compared in constant time.
// Its default is the interface's "ozs-iqkknr"; a caller that has its own
// (for instance from the administrator's configuration) sets it per handle.
//
// Offers:
//   FsaDeviceSettings / FsaDeviceSettingsOf   the context's record
//   FsaSetErasePasswordSetting                the public setter
#pragma once

#include "common/Secret.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr const char* kFsaDefaultErasePassword = "ozs-iqkknr";
// Room of the password text of the drive security payload, terminator included.
inline constexpr size_t kFsaPasswordRoom = 32;

class FsaDeviceSettings : public FsaAdapterState {
 public:
  common::Secret erasePassword{kFsaDefaultErasePassword};
};

FsaDeviceSettings& FsaDeviceSettingsOf(FSAAPI_CONTEXT& context);

// 7 for an empty password or one longer than 31 characters; 9 for an
// unknown handle.
FSA_STATUS FsaSetErasePasswordSetting(FsaHandle handle, const common::Secret& password);
