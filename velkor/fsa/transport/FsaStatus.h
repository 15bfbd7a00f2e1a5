// The result of every call of the first family's controller interface.
//
// Offers:
//   FSA_STATUS            the 32-bit result; 1 is success, anything else a
//                         failure or a piece of information.
//   fsa_status::k...      named codes used across the interface.
//   FsaRaised / FsaRaise  a status raised inside the interface; every public
//                         call catches it and returns its value.
//   FsaGetErrorTextA/W    the status text table lookup.
//   FsaStatusText         the same text as a string_view (no copy).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

using FSA_STATUS = int32_t;

// Codes that carry a name in the interface.
inline constexpr FSA_STATUS FSA_STS_SUCCESS = 1;
inline constexpr FSA_STATUS FSA_STS_NOT_IMPLEMENTED = 66;
inline constexpr FSA_STATUS FSA_STS_MINIPORT_DRV_TOO_NEW = 87;
inline constexpr FSA_STATUS FSA_STS_OPENED_READ_WRITE = 134;
inline constexpr FSA_STATUS FSA_STS_UX_INVALID_ADAPTER_TYPE = 473;
inline constexpr FSA_STATUS FSA_STS_UX_LOCK_OPEN_FAILED = 475;
inline constexpr FSA_STATUS FSA_STS_UX_LOCK_CLOSE_FAILED = 476;
inline constexpr FSA_STATUS FSA_STS_UX_LOCK_CREATE_FAILED = 477;
inline constexpr FSA_STATUS FSA_STS_UX_LOCK_FCNTL_FAILED = 478;
inline constexpr FSA_STATUS FSA_STS_UX_IOCTL_FAILED = 479;
inline constexpr FSA_STATUS FSA_STS_UX_AUTH_REQUIRED = 484;
inline constexpr FSA_STATUS FSA_STS_UX_MUTEX_CREATE = 485;
inline constexpr FSA_STATUS FSA_STS_UX_MUTEX_GET_LOCK = 486;
inline constexpr FSA_STATUS FSA_STS_UX_MUTEX_RELEASE = 487;
inline constexpr FSA_STATUS FSA_STS_UX_MUTEX_DESTROY = 488;
inline constexpr FSA_STATUS FSA_STS_UX_SEMA_CREATE = 489;
inline constexpr FSA_STATUS FSA_STS_UX_SEMA_WAIT = 490;
inline constexpr FSA_STATUS FSA_STS_UX_SEMA_POST = 491;
inline constexpr FSA_STATUS FSA_STS_UX_SEMA_DESTROY = 492;
inline constexpr FSA_STATUS FSA_STS_UX_THREAD_CREATE = 493;

// Codes without a name of their own, named here for the code that uses them.
namespace fsa_status {
inline constexpr FSA_STATUS kSuccess = 1;
inline constexpr FSA_STATUS kNoSuchController = 3;
inline constexpr FSA_STATUS kBufferTooSmall = 5;
inline constexpr FSA_STATUS kGeneralFailure = 6;
inline constexpr FSA_STATUS kBadParameter = 7;
inline constexpr FSA_STATUS kInvalidHandle = 9;
inline constexpr FSA_STATUS kDeviceNotFound = 12;
inline constexpr FSA_STATUS kNotSupported = 31;
inline constexpr FSA_STATUS kChannelNotFound = 36;
inline constexpr FSA_STATUS kBadContainerStatus = 37;
inline constexpr FSA_STATUS kBadContainerResponse = 38;
inline constexpr FSA_STATUS kPayloadTooLong = 71;
inline constexpr FSA_STATUS kDeviceCommandFailed = 72;
inline constexpr FSA_STATUS kPauseFailed = 115;
inline constexpr FSA_STATUS kReleaseFailed = 116;
inline constexpr FSA_STATUS kNeedsReadWrite = 122;
inline constexpr FSA_STATUS kNeedsReadAccess = 123;
inline constexpr FSA_STATUS kNeedsReadWriteOrLowLevelReadOnly = 124;
inline constexpr FSA_STATUS kPaused = 129;
inline constexpr FSA_STATUS kNotPaused = 299;
inline constexpr FSA_STATUS kNotOnThisOs = 514;
inline constexpr FSA_STATUS kRescanInProgress = 669;
inline constexpr FSA_STATUS kVmStatus10013 = 689;
inline constexpr FSA_STATUS kLastStatus = 1131;
}  // namespace fsa_status

// A status raised inside the interface. Public calls catch it and return
// status; nothing else is thrown as a status.
struct FsaRaised {
  FSA_STATUS status;
};
[[noreturn]] void FsaRaise(FSA_STATUS status);

// Room a caller's buffer needs for any status text and its terminator.
inline constexpr size_t kFsaStatusTextRoom = 267;

// Copies the text of code into text (kFsaStatusTextRoom characters); 1 when
// the table holds the code, 0 (and the "could not translate" text) when not.
int FsaGetErrorTextA(FSA_STATUS code, char* text);
int FsaGetErrorTextW(FSA_STATUS code, wchar_t* text);
// The same text without a copy; found is set as FsaGetErrorTextA answers.
std::string_view FsaStatusText(FSA_STATUS code, bool* found = nullptr);
