// The read-write handle a back-end operation holds for its changes.
#include "platform/Os.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/fsa/adapter/OpenAdapter.h"
#include "velkor/fsa/adapter/FsaRevision.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr int kWriteOpenTries = 5;
constexpr int kReadWriteAccess = 1;

// Every open of the back end answers the password question with an empty
// user name and password.
int fsaPasswordCallback(char* user, char* password, void*) {
  if (user != nullptr) user[0] = '\0';
  if (password != nullptr) password[0] = '\0';
  return 1;
}

}  // namespace

void* FsaAdapterLine::openWriteHandle(VelkAdapter&, Ret* ret) {
  FSA_STATUS status = 1;
  int left = kWriteOpenTries;
  while (left > 0) {
    --left;
    FsaHandle handle = nullptr;
    uint64_t second = 0;
    status = FsaOpenAdapter2A(adapterName_, nullptr, static_cast<int>(kFsaApiBuild), kReadWriteAccess, 1,
                              fsaPasswordCallback, this, &handle, &second, 0);
    if (status == 1 || status == kFsaNoClusterPartner) return handle;
    if (status != kFsaOpenPaused) break;
    platform::os().sleep(1);
  }
  if (ret != nullptr) {
    ret->returnCode = Ret::kApiFailure;
    ret->apiReturnCode = status;
    VelkErrorPrintf(__FILE__, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                    "FsaOpenAdapter2A(FSA_ACC_READ_WRITE)", status);
  } else {
    VelkErrorPrintf(__FILE__, __LINE__, "FsaOpenAdapter2A(FSA_ACC_READ_WRITE), fsaStatus=%d", status);
  }
  VelkErrorPrintf(__FILE__, __LINE__, "FsaWriteHandleGrabber(FSA_ACC_READ_WRITE) FAILED with retries remaining: %d\n",
                  left);
  return nullptr;
}

void FsaAdapterLine::closeWriteHandle(void* handle) { FsaCloseAdapter(static_cast<FsaHandle>(handle)); }
