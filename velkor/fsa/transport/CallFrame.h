// The frame every public call of the controller interface runs in:
//   1. a call-trace scope with the function's name;
//   2. handle lookup (unknown handle: 9);
//   3. the function's access-mode rule (122, 123 or 124 as the rule says);
//   4. the paused check (129), unless the function skips it;
//   5. the busy-flag claim under the adapter mutex (modes 2 and 6 set the
//      flag without the mutex; a call that finds it set goes on without
//      owning it);
//   6. the body; a raised FSA_STATUS becomes the result;
//   7. the release of the busy flag and the freeing of the partition-layout
//      cache.
//
// Offers: FsaAccessRule with the common rules, FsaPublicFrame (the frame as
// a scope object) and FsaRunPublic (frame + body in one call), CMutexObject.
#pragma once

#include <cstdint>
#include <optional>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"
#include "velkor/fsa/transport/Trace.h"

// Access modes a function accepts (bit n = mode n) and its refusal.
struct FsaAccessRule {
  uint32_t modes;
  FSA_STATUS refusal;
  bool allows(FSA_ACCESS mode) const { return mode >= 0 && mode < 32 && ((modes >> mode) & 1u) != 0; }
};
// Modes 0-6, else 123.
inline constexpr FsaAccessRule kFsaReadAccess{0x7Fu, 123};
// Modes 1, 3 and 6, else 122.
inline constexpr FsaAccessRule kFsaWriteAccess{(1u << 1) | (1u << 3) | (1u << 6), 122};
// Modes 1, 2, 3 and 6, else 124 (the public raw send).
inline constexpr FsaAccessRule kFsaRawSendAccess{(1u << 1) | (1u << 2) | (1u << 3) | (1u << 6), 124};
// Every mode.
inline constexpr FsaAccessRule kFsaAnyAccess{0xFFFFFFFFu, 1};

// The busy-flag claim of one public call.
class CMutexObject {
 public:
  // Raises 486 when the adapter mutex cannot be taken.
  explicit CMutexObject(FSAAPI_CONTEXT& context);
  ~CMutexObject();
  CMutexObject(const CMutexObject&) = delete;
  CMutexObject& operator=(const CMutexObject&) = delete;
  bool owns() const { return owned_; }

 private:
  FSAAPI_CONTEXT& context_;
  bool useMutex_;
  bool owned_ = false;
};

enum class FsaPausedCheck { Check, Skip };

class FsaPublicFrame {
 public:
  FsaPublicFrame(const char* name, FsaHandle handle, FsaAccessRule rule,
                 FsaPausedCheck paused = FsaPausedCheck::Check);
  ~FsaPublicFrame();
  FsaPublicFrame(const FsaPublicFrame&) = delete;
  FsaPublicFrame& operator=(const FsaPublicFrame&) = delete;

  // 1 when the body may run, else the status the function returns.
  FSA_STATUS entryStatus() const { return entry_; }
  FSAAPI_CONTEXT& context() { return *context_; }
  FsaApiEntryExit& trace() { return trace_; }

 private:
  FsaApiEntryExit trace_;
  FSAAPI_CONTEXT* context_ = nullptr;
  FSA_STATUS entry_ = 1;
  std::optional<CMutexObject> claim_;
};

// Runs body(FSAAPI_CONTEXT&) -> FSA_STATUS inside the frame.
template <class Body>
FSA_STATUS FsaRunPublic(const char* name, FsaHandle handle, FsaAccessRule rule, Body&& body,
                        FsaPausedCheck paused = FsaPausedCheck::Check) {
  FsaPublicFrame frame(name, handle, rule, paused);
  if (frame.entryStatus() != 1) return frame.entryStatus();
  try {
    return body(frame.context());
  } catch (const FsaRaised& raised) {
    return raised.status;
  }
}

// The status of a call that may raise: the raised value, else its result.
template <class Call>
FSA_STATUS FsaCatch(Call&& call) {
  try {
    return call();
  } catch (const FsaRaised& raised) {
    return raised.status;
  }
}
