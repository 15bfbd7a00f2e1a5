#include "velkor/fsa/transport/FibTrace.h"

#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "common/ByteView.h"
#include "common/Secret.h"
#include "platform/Os.h"
#include "velkor/fsa/transport/Trace.h"

std::atomic<int32_t> bGlobalFibDebug{1};
std::atomic<int32_t> debugFibCounter{0};

namespace {

struct CodeName {
  int code;
  const char* name;
};

#include "velkor/fsa/transport/FibNames.inc"

template <size_t N>
const char* lookup(const CodeName (&table)[N], int code, const char* otherwise = "Unknown") {
  for (const CodeName& row : table) {
    if (row.code == code) return row.name;
  }
  return otherwise;
}


// Appends text to the FIB trace, which must already exist.
void appendToFibTrace(const std::string& text) {
  platform::Os& os = platform::os();
  const int fd = os.open(kFsaFibTracePath, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  os.lseek(fd, 0, SEEK_END);
  os.write(fd, text.data(), text.size());
  os.close(fd);
}

std::string clock(const FAOS_TIME_INFO& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second, t.millisecond);
  return buf;
}

}  // namespace

FsaApiFibDebugger::FsaApiFibDebugger(Fib* fib) : fib_(fib), request_{}, sent_{} {
  try {
    if (fib_ != nullptr) fib_->copyOut(0, request_, sizeof request_);
    if (fsaDisableDebugLog.load()) return;
    faos_GetTime(0, &sent_);
    const uint16_t command = static_cast<uint16_t>(request_[4] | request_[5] << 8);
    const common::ByteView data = common::ByteView(request_).within(kFibHeaderSize, sizeof request_);
    std::string text = "NA";
    int code = -1;
    if (command == kFibClusterCommand) {
      code = static_cast<int>(data.u32le(0).value_or(0));
      text = FSA_API_XLATE_CL_SUBCMD(code);
    } else if (command == kFibAifRequest) {
      code = static_cast<int>(data.u32le(0).value_or(0));
      text = FSA_API_XLATE_AIF_SUBCMD(code);
    } else if (command == kFibContainerCommand) {
      const int vm = static_cast<int>(data.u32le(0).value_or(0));
      if (vm == 3) {
        code = static_cast<int>(data.u32le(16).value_or(0));
        text = FSA_API_XLATE_IOCTL_SUBCMD(code);
      } else if (vm == 12) {
        code = static_cast<int>(data.u32le(4).value_or(0));
        const uint32_t word = static_cast<uint32_t>(code);
        text = std::string(FSA_API_XLATE_EM_CMD(static_cast<int>(word >> 16))) + "/" +
               FSA_API_XLATE_EM_SUBCMD(static_cast<int>(word & 0xFFFF));
      } else if (vm == 2) {
        code = static_cast<int>(data.u32le(4).value_or(0));
        text = FSA_API_XLATE_CT_SUBCMD(code);
      } else {
        code = vm;
        text = FSA_API_XLATE_CTVM_SUBCMD(vm);
      }
    }
    if (bGlobalFibDebug.load() == 0) return;
    ++debugFibCounter;
    char line[256];
    std::snprintf(line, sizeof line, "%s %s(%d) - %s(%d),", clock(sent_).c_str(),
                  FSA_API_XLATE_FIB_CMD(command), command, text.c_str(), code);
    appendToFibTrace(line);
  } catch (...) {
  }
}

FsaApiFibDebugger::~FsaApiFibDebugger() {
  try {
    if (!fsaDisableDebugLog.load() && fib_ != nullptr) {
      const uint16_t command = static_cast<uint16_t>(request_[4] | request_[5] << 8);
      std::string text = "NA";
      int code = -1;
      if (command == kFibClusterCommand) {
        code = static_cast<int>(fib_->dataU32(0));
        text = FSA_API_XLATE_CL_RESULTS(code);
      } else if (command == kFibAifRequest) {
        const int aif = static_cast<int>(fib_->dataU32(4));
        code = static_cast<int>(fib_->dataU32(0));
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s(%d) %s", FSA_API_XLATE_AIF_RESULTS(aif), aif,
                      FSA_API_XLATE_CT_RESULTS(code));
        text = buf;
      } else if (command == kFibContainerCommand) {
        code = static_cast<int>(fib_->dataU32(0));
        text = FSA_API_XLATE_CT_RESULTS(code);
      }
      if (bGlobalFibDebug.load() != 0) {
        FAOS_TIME_INFO now{};
        faos_GetTime(0, &now);
        char line[256];
        std::snprintf(line, sizeof line, " %s(%d) %s\n", text.c_str(), code, clock(now).c_str());
        appendToFibTrace(line);
      }
    }
  } catch (...) {
  }
  common::secureWipe(request_, sizeof request_);
}

void SetFibDebug(int on, const char* text) {
  if (on != 0 && bGlobalFibDebug.load() == 0) debugFibCounter = 0;
  bGlobalFibDebug = on;
  if (fsaDisableDebugLog.load()) return;
  const std::string rule(56, '-');
  char line[512];
  std::snprintf(line, sizeof line, "%s, # Fibs = %d\n", text == nullptr ? "" : text,
                debugFibCounter.load());
  appendToFibTrace(rule + "\n" + line + rule + "\n");
}

const char* FSA_API_XLATE_FIB_CMD(int code) { return lookup(kFibCommands, code); }
const char* FSA_API_XLATE_CTVM_SUBCMD(int code) {
  const unsigned c = static_cast<unsigned>(code);
  return KM_COMMAND_STRINGS[c <= 29 ? c : 30];
}
const char* FSA_API_XLATE_CT_SUBCMD(int code) {
  const unsigned c = static_cast<unsigned>(code);
  return CT_COMMAND_STRINGS[c <= 257 ? c : 258];
}
const char* FSA_API_XLATE_IOCTL_SUBCMD(int code) { return lookup(kIoctlSubcommands, code); }
const char* FSA_API_XLATE_EM_CMD(int code) { return lookup(kEmCommands, code); }
const char* FSA_API_XLATE_EM_SUBCMD(int code) { return lookup(kEmSubcommands, code); }
const char* FSA_API_XLATE_CT_RESULTS(int code) { return lookup(kCtResults, code); }
const char* FSA_API_XLATE_CL_SUBCMD(int code) { return lookup(kClSubcommands, code); }
const char* FSA_API_XLATE_CL_RESULTS(int code) { return lookup(kClResults, code); }
const char* FSA_API_XLATE_AIF_SUBCMD(int code) { return lookup(kAifSubcommands, code); }
const char* FSA_API_XLATE_AIF_RESULTS(int code) { return lookup(kAifResults, code); }

const char* fauxAscii_FSA_Access(int access) {
  static constexpr const char* names[] = {
      "FSA_ACC_READ_ONLY", "FSA_ACC_READ_WRITE", "FSA_ACC_LL_READ_ONLY", "FSA_ACC_LL_READ_WRITE",
      "FSA_ACC_SNAPSHOT",  "FSA_ACC_LL_SNAPSHOT", "FSA_ACC_UTILITY",     "FSA_ACC_UNKNOWN",
      "FSA_KEL_CLUSTER_MANAGER", "FSA_KEL_LL_CLUSTER_MANAGER"};
  return access >= 0 && access < static_cast<int>(std::size(names)) ? names[access] : "unknown";
}

const char* fauxAscii_FSA_Avail(int avail) {
  switch (avail) {
    case 1: return "FSA_AVL_UNKNOWN";
    case 2: return "FSA_AVL_READ_ONLY";
    case 3: return "FSA_AVL_READ_WRITE";
    default: return "unknown";
  }
}

const char* fauxAscii_FSA_FIBCommand(int code) {
  const bool named = code == 1 || code == 2 || (code >= 100 && code <= 105) ||
                     (code >= 107 && code <= 110) || (code >= 120 && code <= 129) ||
                     (code >= 300 && code <= 303) || code == 500 || code == 550 || code == 600 ||
                     (code >= 700 && code <= 704) || code == 709;
  return named ? FSA_API_XLATE_FIB_CMD(code) : "unknown FIB_COMMAND";
}

const char* fauxAscii_FSA_FIBStructType(int type) {
  switch (type & 0xFF) {
    case 1: return "TFib";
    case 2: return "TQe";
    case 3: return "TCtPerf";
    default: return "unknown STRUCT_TYPES";
  }
}

const char* fauxAscii_FSA_TFibCommand(const Fib& fib) {
  thread_local char text[64];
  text[0] = '\0';
  if (fib.structType() != kFibStructTypeFib || fib.command() != kFibContainerCommand) return text;
  const uint32_t word = fib.dataU32(0);
  if (fib.sizeField() == kFibSmallDataSize) {
    const bool named = word <= 4 || (word >= 6 && word <= 123) || (word >= 125 && word <= 172) ||
                       word == 178 || word == 179;
    if (named) {
      std::snprintf(text, sizeof text, "%s", CT_COMMAND_STRINGS[word] + 3);  // without "CT_"
    } else if (word == 266) {
      std::snprintf(text, sizeof text, "LAST_COMMAND");
    } else {
      std::snprintf(text, sizeof text, "[unknown CTCOMMAND:%d]", static_cast<int>(word));
    }
  } else if (fib.sizeField() == 12) {
    if (word == 1) {
      std::snprintf(text, sizeof text, "KM_NameServe");
    } else {
      std::snprintf(text, sizeof text, "[unknown MNTINFO:VMCOMMAND:%d]", static_cast<int>(word));
    }
  } else {
    std::snprintf(text, sizeof text, "[unknown TFib, Header.Size:%d]", fib.sizeField());
  }
  return text;
}

const char* fauxAscii_OS_Cmd(int cmd) {
  return cmd == 5 ? "F_GETLK" : cmd == 6 ? "F_SETLK" : "unknown";
}
const char* fauxAscii_OS_Type(int type) {
  return type == 0 ? "F_RDLCK" : type == 1 ? "F_WRLCK" : type == 2 ? "F_UNLCK" : "unknown";
}
const char* fauxAscii_OS_Whence(int whence) {
  return whence == 0 ? "SEEK_SET" : whence == 1 ? "SEEK_CUR" : whence == 2 ? "SEEK_END" : "unknown";
}
