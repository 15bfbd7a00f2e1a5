// The first-family UART console. The log file is appended to with mode 0600
// and never through a link: typed lines may carry anything the user sends
// to the controller.
#include "velkor/cli/commands/UartConsole.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "platform/Os.h"
#include "velkor/cli/base/ArchiveFiles.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/Output.h"
#include "velkor/cli/base/Prompts.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/model/Adapter.h"
#include "velkor/support/Buffer.h"

namespace velkor::cli {

namespace {

constexpr int32_t uckNoConsoleData = 767;
constexpr int32_t uckCommandTooLong = 774;
constexpr int32_t uckNoTypedCommands = 775;
constexpr useconds_t uckPollInterval = 500000;
constexpr const char* uckCommandFailed =
    "An error occured while executing the requested UART command.\n";

// One line of standard input without its line end; false at the end of
// input.
bool ucreadLine(std::string& line) {
  line.clear();
  char c = 0;
  for (;;) {
    ssize_t n = platform::os().read(STDIN_FILENO, &c, 1);
    if (n <= 0) return !line.empty();
    if (c == '\n') return true;
    line.push_back(c);
  }
}

void ucprintReadError(const Ret& r) {
  std::printf("There was an error in reading runtime VELK console data.\n");
  std::printf("Return code: %d", r.GetReturnCode());
  if (r.GetReturnCode() == Ret::kApiFailure) std::printf(" API error code: %d", r.GetAPIReturnCode());
  std::printf("\n");
}

bool ucnoData(const Ret& r) { return r.GetAPIReturnCode() == uckNoConsoleData; }

}  // namespace

VelkConsole::VelkConsole(Adapter* adapter, std::string logFile)
    : pAdapter(adapter), logFile_(std::move(logFile)) {}

VelkConsole::~VelkConsole() { stop(); }

bool VelkConsole::start() {
  stop_ = false;
  try {
    thread_ = std::thread([this] {
      oryxprintf(EVENT_LOG_STREAM, "VELK Console thread is starting");
      read();
      oryxprintf(EVENT_LOG_STREAM, "VELK Console thread is exiting");
    });
  } catch (const std::system_error&) {
    stop_ = true;
    return false;
  }
  return true;
}

void VelkConsole::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void VelkConsole::save(const char* bytes, size_t length) {
  std::lock_guard<std::mutex> lock(fileMutex_);
  appendToFile(logFile_, std::string_view(bytes, length));
}

void VelkConsole::read() {
  if (pAdapter == nullptr) {
    oryxprintf(ERROR_LOG_STREAM, "pVelkConsole->pAdapter is NULL");
    return;
  }
  std::printf("\nContent will be saved to file %s\n", logFile_.c_str());
  Buffer history;
  Ret r = pAdapter->getCurrentVelkConsoleData(history);
  if (r.GetReturnCode() == 0 && !ucnoData(r) && history.getLength() > 0) {
    save(reinterpret_cast<const char*>(history.getData()), history.getLength() - 1);
  } else if (r.GetReturnCode() != 0 && !ucnoData(r)) {
    ucprintReadError(r);
    return;
  }
  while (!stop_) {
    Buffer data;
    r = pAdapter->getRuntimeVelkConsoleData(data);
    if (r.GetReturnCode() == 0 && !ucnoData(r) && data.getLength() > 0) {
      const char* text = reinterpret_cast<const char*>(data.getData());
      std::printf("%s", std::string(text, strnlen(text, data.getLength())).c_str());
      std::fflush(stdout);
      save(text, data.getLength() - 1);
    } else if (r.GetReturnCode() != 0 && !ucnoData(r)) {
      ucprintReadError(r);
      return;
    }
    platform::os().usleep(uckPollInterval);
  }
}

void VelkConsole::command(const std::string& line) {
  char stamp[32] = {};
  time_t now = platform::os().time(nullptr);
  struct tm local {};
  platform::os().localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y", &local);
  const std::string entry = std::string("[") + stamp + "] " + line + "\n";
  save(entry.data(), entry.size());
  if (pAdapter == nullptr) {
    std::printf("%s", uckCommandFailed);
    oryxprintf(ERROR_LOG_STREAM, "executeVelkConsoleCommand(): pAdapter is NULL");
    return;
  }
  Ret r = pAdapter->executeVelkUartCommand(line.c_str());
  if (r.GetReturnCode() == 0) return;
  if (r.GetReturnCode() == Ret::kApiFailure && r.GetAPIReturnCode() == uckCommandTooLong) {
    std::printf("Invalid UART command length. Maximum UART command length supported is %u bytes\n",
                static_cast<unsigned>(r.unsignedReturnValue));
  } else if (r.GetReturnCode() == Ret::kApiFailure && r.GetAPIReturnCode() == uckNoTypedCommands) {
    std::printf("Interactive UART console is not supported on this controller.\n");
  } else {
    std::printf("%s", uckCommandFailed);
  }
}

int runVelkConsole(Adapter* adapter, int controllerNumber) {
  if (adapter->getFeature(featVirtualUartSupport) != 1) {
    std::printf("UART log console is not supported on this controller.\n");
    return kResultAborted;
  }
  std::printf("WARNING: UART logs may impact controller performance.\n");
  std::printf("Type \"exit\" to stop UART log console.\n");
  if (userwarning("") == 0) return kResultAborted;
  const std::string logs = logFilePath[0] != '\0' ? logFilePath : "/var/log/";
  VelkConsole console(adapter, logs + "Controller_" + std::to_string(controllerNumber) +
                                   "_Console_Logs.txt");
  returnCodes = Ret(0);
  if (!console.start()) {
    std::printf("Could not start UART log console.\n");
    returnCodes = Ret(Ret::kResourceFailure);
    return kResultLibraryFailure;
  }
  std::string line;
  for (;;) {
    std::printf("\n> ");
    std::fflush(stdout);
    // The end of input ends the console as "exit" does: a closed input
    // would otherwise give empty lines for ever.
    if (!ucreadLine(line)) break;
    if (strcasecmp(line.c_str(), "exit") == 0) break;
    if (line.empty()) continue;
    console.command(line);
  }
  console.stop();
  return kResultSuccess;
}

}  // namespace velkor::cli
