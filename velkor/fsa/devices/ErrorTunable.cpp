#include "velkor/fsa/devices/ErrorTunable.h"

#include <array>

#include "velkor/fsa/containers/ErrorTunableFib.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

// The controller's profile code as the interface gives it: 1, 2, 3 kept,
// 15 (user defined) 4, anything else 0.
uint32_t profileOf(uint8_t code) {
  if (code >= 1 && code <= 3) return code;
  return code == 15 ? 4 : 0;
}

}  // namespace

FSA_STATUS FsaGetErrorTunableProfileID(FsaHandle handle, uint32_t* profile) {
  return FsaRunPublic("FsaGetErrorTunableProfileID", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    std::array<uint8_t, kErrorTunableRecordSize> record{};
    const FSA_STATUS st = SendErrorTunableFib(&c, record.data(), kVmErrorTunableReadProfile);
    if (st != 1) return st;
    if (profile != nullptr) *profile = profileOf(record[kErrorTunableProfileOffset]);
    return 1;
  });
}
