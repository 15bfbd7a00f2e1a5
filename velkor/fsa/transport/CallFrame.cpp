#include "velkor/fsa/transport/CallFrame.h"

#include "velkor/fsa/transport/HandleTable.h"

namespace {

bool flagOnlyMode(FSA_ACCESS mode) {
  return mode == FSA_ACC_LL_READ_ONLY || mode == FSA_ACC_UTILITY;
}

}  // namespace

CMutexObject::CMutexObject(FSAAPI_CONTEXT& context)
    : context_(context), useMutex_(!flagOnlyMode(context.accessMode)) {
  if (!useMutex_) {
    context_.busyFlag = 1;
    return;
  }
  CMutexHandle* mutex = context_.adapterMutex.get();
  if (mutex != nullptr) faos_WaitForAndGetMutex(mutex);
  if (context_.busyFlag == 0) {
    context_.busyFlag = 1;
    owned_ = true;
  }
  // The mutex guards only the test and set; it is given back at once, and
  // the release at the end of the call takes effect only when a wait inside
  // the call took it again.
  if (mutex != nullptr) faos_ReleaseMutex(mutex);
}

CMutexObject::~CMutexObject() {
  if (!useMutex_) {
    context_.busyFlag = 0;
    return;
  }
  if (!owned_) return;
  context_.busyFlag = 0;
  try {
    faos_ReleaseMutex(context_.adapterMutex.get());
  } catch (const FsaRaised&) {
  }
}

FsaPublicFrame::FsaPublicFrame(const char* name, FsaHandle handle, FsaAccessRule rule,
                               FsaPausedCheck paused)
    : trace_(name) {
  context_ = UtilGetContextFromHandle(handle);
  if (context_ == nullptr) {
    entry_ = fsa_status::kInvalidHandle;
    return;
  }
  if (!rule.allows(context_->accessMode)) {
    entry_ = rule.refusal;
    return;
  }
  if (paused == FsaPausedCheck::Check && context_->pausedFlag != 0) {
    entry_ = fsa_status::kPaused;
    return;
  }
  try {
    claim_.emplace(*context_);
  } catch (const FsaRaised& raised) {
    entry_ = raised.status;
  }
}

FsaPublicFrame::~FsaPublicFrame() {
  claim_.reset();
  if (context_ != nullptr && entry_ == 1) {
    try {
      context_->partitionLayoutCache.FreePartitionLayoutCache();
    } catch (const FsaRaised&) {
    }
  }
}
