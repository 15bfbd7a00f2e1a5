// The FIB trace, /var/log/fsafibs.txt: one line per FIB sent, with the
// command and sub-command named at sending and the result named when the
// reply is back. Written only while the file exists (it is never created)
// and the call trace is not switched off.
//
// The trace keeps only the header and the first data words it names; it
// never copies or writes a FIB's payload, so a password sent in a FIB
// (drive security, device control 52) never reaches a trace file.
//
// Offers: FsaApiFibDebugger, SetFibDebug, the code name tables
// (FSA_API_XLATE_...) and the OS layer's small formatters (fauxAscii_...).
#pragma once

#include <atomic>
#include <cstdint>

#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/OsServices.h"

inline constexpr const char* kFsaFibTracePath = "/var/log/fsafibs.txt";

extern std::atomic<int32_t> bGlobalFibDebug;   // 1 at start
extern std::atomic<int32_t> debugFibCounter;

class FsaApiFibDebugger {
 public:
  explicit FsaApiFibDebugger(Fib* fib);
  ~FsaApiFibDebugger();
  FsaApiFibDebugger(const FsaApiFibDebugger&) = delete;
  FsaApiFibDebugger& operator=(const FsaApiFibDebugger&) = delete;

  // Words of the request the trace names (the header and data words 0-4).
  static constexpr size_t kKeptBytes = kFibHeaderSize + 20;

 private:
  Fib* fib_;
  uint8_t request_[kKeptBytes];
  FAOS_TIME_INFO sent_;
};

void SetFibDebug(int on, const char* text);

const char* FSA_API_XLATE_FIB_CMD(int code);
const char* FSA_API_XLATE_CTVM_SUBCMD(int code);
const char* FSA_API_XLATE_CT_SUBCMD(int code);
const char* FSA_API_XLATE_IOCTL_SUBCMD(int code);
const char* FSA_API_XLATE_EM_CMD(int code);
const char* FSA_API_XLATE_EM_SUBCMD(int code);
const char* FSA_API_XLATE_CT_RESULTS(int code);
const char* FSA_API_XLATE_CL_SUBCMD(int code);
const char* FSA_API_XLATE_CL_RESULTS(int code);
const char* FSA_API_XLATE_AIF_SUBCMD(int code);
const char* FSA_API_XLATE_AIF_RESULTS(int code);

const char* fauxAscii_FSA_Access(int access);
const char* fauxAscii_FSA_Avail(int avail);
const char* fauxAscii_FSA_FIBCommand(int code);
const char* fauxAscii_FSA_FIBStructType(int type);
// The container command a FIB carries, for the debug file (a per-thread buffer).
const char* fauxAscii_FSA_TFibCommand(const Fib& fib);
const char* fauxAscii_OS_Cmd(int cmd);
const char* fauxAscii_OS_Type(int type);
const char* fauxAscii_OS_Whence(int whence);
