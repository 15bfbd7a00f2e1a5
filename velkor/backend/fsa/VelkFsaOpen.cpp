#include "velkor/backend/fsa/VelkFsaOpen.h"

#include "platform/Os.h"
#include "velkor/fsa/adapter/FsaRevision.h"
#include "velkor/fsa/adapter/OpenAdapter.h"

FSA_STATUS velkFsaOpen(const char* adapterName, int access, bool disableEventThread, FsaHandle* handle) {
  FSA_STATUS status = fsa_status::kGeneralFailure;
  for (int attempt = 1; attempt <= kVelkFsaOpenTries; ++attempt) {
    uint64_t second = 0;
    status = FsaOpenAdapter2A(adapterName, nullptr, static_cast<int>(kFsaApiBuild), access, 1, nullptr,
                              nullptr, handle, &second, disableEventThread ? 1 : 0);
    if (status == 1 || status == kFsaNoClusterPartner) return status;
    if (status != kFsaOpenPaused) return status;
    if (attempt < kVelkFsaOpenTries) platform::os().sleep(1);
  }
  return status;
}
