// GETLOGS: one of a controller's logs, read through the library and
// printed, or cleared.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "velkor/cli/base/DriveAddress.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/base/ValueParsing.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/LogsCommand.h"
#include "velkor/cli/display/HardwareLogPrinter.h"
#include "velkor/cli/display/XmlTablePrinter.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/HardDrive.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

enum LogType : int {
  kDeviceLog = 0,
  kDeadLog = 5,
  kEventLog = 6,
  kUartLog = 7,
  kMonitorLog = 8,
  kStatsLog = 9,
  kCacheOneLog = 14,
  kCacheAllLog = 15,
  kHardwareLog = 17,
  kStatsOneLog = 18,
};

struct TypeWord {
  const char* word;
  int type;
};
const TypeWord kTypeWords[] = {{"device", kDeviceLog}, {"dead", kDeadLog},
                               {"event", kEventLog},   {"uart", kUartLog},
                               {"monitor", kMonitorLog}, {"stats", kStatsLog},
                               {"cache", kCacheOneLog}, {"hardware", kHardwareLog}};

constexpr unsigned long kLogBufferSize = 0x300000;  // 3 MiB
constexpr int kVantleDeviceKind = 13;
constexpr const char* kFeatureRefused =
    "The requested feature is not supported on this controller.\n";

bool isDecimalAt(char** words, int count, int at) {
  return at < count && isDecimalWord(words[at]);
}

uint64_t logsLogicalLimit(const Adapter* a) {
  const int mode = static_cast<int>(a->getFunctionalMode());
  if (a->getFeature(featSimpleVolumeMode) != 0 && (mode == 4 || mode == 1)) {
    return static_cast<uint64_t>(a->getMaxSimpleVolumes());
  }
  return static_cast<uint64_t>(a->getMaxTopLevelLogicalDrives());
}

}  // namespace

int GetLogs::readClearArguments(char** words, int count, int& at, Adapter* adapter) {
  if (isVantleArray(adapter)) {
    clearKind_ = kVantleDeviceKind;
    if (at >= count) return 3;
    if (wordIs(words[at], "BYSLOT")) {
      ++at;
      if (at >= count) return 3;
      std::vector<unsigned long> channels, devices;
      int used = getDeviceAddress(count - at, adapter, words + at, channels, devices);
      if (used < 1 || channels.empty() || devices.empty()) {
        std::printf("A valid disk not found.\n");
        return 3;
      }
      channel_ = channels.front();
      device_ = devices.front();
      at += used;
    } else if (isDecimalWord(words[at])) {
      channel_ = static_cast<unsigned long>(ascii2int(words[at++]));
      if (!isDecimalAt(words, count, at)) return 3;
      device_ = static_cast<unsigned long>(ascii2int(words[at++]));
    } else if (wordIs(words[at], "All")) {
      clearKind_ = 0;
      ++at;
    } else {
      return 3;
    }
    return 0;
  }
  if (at >= count) return 0;  // every counter of every device
  if (!isDecimalWord(words[at])) return 3;
  const int counter = ascii2int(words[at++]);
  if (counter < 1 || counter > 6) {
    std::printf("Invalid error counter specified in the command.\n");
    return 3;
  }
  if (at >= count) return 3;
  if (wordIs(words[at], "All")) {
    clearKind_ = counter + 6;
    ++at;
    return 0;
  }
  if (!isDecimalWord(words[at])) return 3;
  channel_ = static_cast<unsigned long>(ascii2int(words[at++]));
  if (!isDecimalAt(words, count, at)) return 3;
  device_ = static_cast<unsigned long>(ascii2int(words[at++]));
  clearKind_ = counter;
  return 0;
}

int GetLogs::loadArguments(char** words, int count, KestlibPlugin* lib) {
  channel_ = device_ = 0x7FFFFFFF;
  clearKind_ = 0;
  hardwareType_ = 255;
  clear_ = ppi_ = tabular_ = false;
  if (count < 4) return 3;
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  Adapter* adapter = findController(lib, index);
  if (adapter == nullptr) return 6;
  adapterNumber_ = index;

  int at = 4;
  if (wordIs(words[3], "ppi")) {
    ppi_ = true;
  } else {
    int type = -1;
    for (const TypeWord& t : kTypeWords) {
      if (wordIs(words[3], t.word)) type = t.type;
    }
    if (type < 0) return 3;
    logType_ = type;
    if (type == kHardwareLog) {
      if (!isDecimalAt(words, count, at)) return 3;
      hardwareType_ = ascii2int(words[at++]);
    } else if (type == kStatsLog && at < count && wordIs(words[at], "LOGICALDRIVE")) {
      if (!isDecimalAt(words, count, at + 1)) return 3;
      logType_ = kStatsOneLog;
      logicalDrive_ = ascii2int(words[at + 1]);
      at += 2;
    } else if (type == kCacheOneLog) {
      if (isVantleArray(adapter)) {
        std::fputs(kFeatureRefused, stderr);
        return 2;
      }
      if (at + 1 >= count || !wordIs(words[at], "LOGICALDRIVE")) return 3;
      if (wordIs(words[at + 1], "All")) {
        logType_ = kCacheAllLog;
      } else if (isDecimalWord(words[at + 1])) {
        logicalDrive_ = ascii2int(words[at + 1]);
      } else {
        return 3;
      }
      at += 2;
    }
  }
  if (at < count) {
    if (wordIs(words[at], "clear")) {
      if (logType_ == kCacheOneLog || logType_ == kCacheAllLog) {
        std::fputs(kFeatureRefused, stderr);
        return 2;
      }
      clear_ = true;
    } else if (wordIs(words[at], "tabular")) {
      tabular_ = true;
    }
    ++at;
  }
  if (clear_ && logType_ == kDeviceLog) {
    r = readClearArguments(words, count, at, adapter);
    if (r != 0) return r;
  }
  if (at < count) return 3;
  if (ppi_ && !clear_) return 3;
  traceArgumentsValid("GETLOGS");
  return 0;
}

int GetLogs::clear(KestlibPlugin* lib, Adapter* adapter) {
  const Addr addr(static_cast<uint64_t>(adapterNumber_));
  if (ppi_) {
    returnCodes = lib->clearPPITable(addr);
    return kResultLibraryFailure;
  }
  const bool vantle = isVantleArray(adapter);
  if (vantle && clearKind_ == kVantleDeviceKind) {
    Addr at(static_cast<uint64_t>(adapterNumber_));
    at.setChannelID(channel_);
    at.setDeviceID(device_);
    RaidObject* o = findObject(lib, at);
    if (o == nullptr) {
      std::printf("The device specified does not exist.\n");
      return 2;
    }
    auto* drive = dynamic_cast<HardDrive*>(o);
    if (drive != nullptr && static_cast<int>(drive->getState()) == 20 &&
        std::strcmp(drive->getVantleArrayHDStatus(), "Not Supported") == 0) {
      std::printf("Clearing error counters not supported on specified device\n");
      return 2;
    }
  }
  returnCodes = lib->clearControllerLog(addr, static_cast<EnumLogTypeRequest>(logType_),
                                        static_cast<unsigned>(channel_),
                                        static_cast<unsigned>(device_),
                                        static_cast<EnumDeviceLogErrorCounter>(clearKind_));
  if (vantle && returnCodes.GetReturnCode() == Ret::kApiFailure &&
      returnCodes.GetAPIReturnCode() == 0x450 && clearKind_ == 0) {
    std::printf("Clearing error counters failed for one or more Physical device(s)\n");
    return 1;
  }
  return kResultLibraryFailure;
}

int GetLogs::read(KestlibPlugin* lib, Adapter* adapter) {
  if (logType_ == kStatsLog || logType_ == kCacheOneLog || logType_ == kCacheAllLog) {
    std::fputs(adapter->isStatisticDataCollectionEnabled()
                   ? "Statistics data collection is currently ENABLED\n"
                   : "Statistics data collection is currently DISABLED\n",
               stdout);
  }
  if (logType_ == kStatsOneLog) {
    Addr at(static_cast<uint64_t>(adapterNumber_));
    at.setLogicalDriveID(static_cast<uint64_t>(logicalDrive_));
    RaidObject* o = findObject(lib, at);
    if (o == nullptr || !o->isInstanceOf("LogicalDrive")) {
      std::fprintf(stderr, "\nLogical device %d does not exist.\n", logicalDrive_);
      return 2;
    }
    auto* drive = static_cast<LogicalDrive*>(o);
    if (!wordIs(drive->getLogicalDeviceAccelerationMethod(), "Quickstow") &&
        !wordIs(drive->getDriveType(), "cache")) {
      std::printf("This logical device is not associated with a Quickstow. \n");
      return 2;
    }
  }
  const Addr addr(static_cast<uint64_t>(adapterNumber_));
  if (logType_ == kCacheOneLog || logType_ == kHardwareLog || logType_ == kStatsOneLog) {
    // The library reads logs for the controller as a whole: a log of one
    // logical drive or one hardware type cannot be asked for through it.
    returnCodes = Ret(Ret::kNotSupported);
    return kResultLibraryFailure;
  }
  std::vector<char> buffer(kLogBufferSize + 1, '\0');
  char* text = buffer.data();
  unsigned long size = kLogBufferSize;
  returnCodes =
      lib->getControllerLog(addr, static_cast<EnumLogTypeRequest>(logType_), &text, &size, true);
  if (returnCodes.GetReturnCode() != 0 || size == 0) return kResultLibraryFailure;
  buffer[std::min<unsigned long>(size, kLogBufferSize)] = '\0';
  std::string answer(buffer.data());

  if (logType_ == kMonitorLog) {
    const long long now = static_cast<long long>(platform::os().time(nullptr));
    const int number = adapterNumber_ + 1;
    char textName[700];
    char csvName[700];
    std::snprintf(textName, sizeof textName, "%s%s %d %s", logFilePath, "Controller", number,
                  "Monitor_log.txt");
    std::snprintf(csvName, sizeof csvName, "%s%s %d %s", logFilePath, "Controller", number,
                  "Monitor_log.csv");
    char line[1600];
    if (adapter->getFeature(featSmartHistoryLog) != 0) {
      std::snprintf(line, sizeof line,
                    "<ControllerLog controllerID=\"%d\" type=\"%d\" time=\"%lld\" "
                    "textFilename=\"%s\" csvFilename=\"%s\"/>\n",
                    adapterNumber_, kMonitorLog, now, textName, csvName);
    } else {
      std::snprintf(line, sizeof line,
                    "<ControllerLog controllerID=\"%d\" type=\"%d\" time=\"%lld\" filename=\"%s\"/>\n",
                    adapterNumber_, kMonitorLog, now, textName);
    }
    answer = line;
  }

  size_t cdata = answer.find("CDATA[");
  if (logType_ == kUartLog && cdata != std::string::npos) {
    std::string inner = answer.substr(cdata + 6);
    size_t end = inner.find("]]>");
    if (end != std::string::npos) inner.resize(end);
    std::printf("%s\n", inner.c_str());
  } else if (logType_ == kHardwareLog) {
    printHardwareLog(answer.data(), static_cast<unsigned long>(answer.size()));
  } else if (tabular_) {
    printStatisticsData(answer.c_str(), nullptr);
  } else {
    std::printf("%s\n", answer.c_str());
  }
  return kResultLibraryFailure;
}

int GetLogs::execute(KestlibPlugin* lib) {
  traceExecuting("GETLOGS");
  if (lib == nullptr || lib->getCurrentSystem() == nullptr) return 1;
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return 6;
  if (logType_ == kCacheOneLog) {
    Addr at(static_cast<uint64_t>(adapterNumber_));
    at.setLogicalDriveID(static_cast<uint64_t>(logicalDrive_));
    RaidObject* o = findObject(lib, at);
    if (o == nullptr || o->getAddr().getLogicalDriveID() >= logsLogicalLimit(adapter)) {
      std::fprintf(stderr, "\nLogical device %d does not exist.\n", logicalDrive_);
      return 2;
    }
  }
  if (logType_ == kCacheAllLog && adapter->getNumLogicalDrives() == 0) {
    std::fprintf(stderr, "\nNo logical devices found.\n");
    return 2;
  }
  return clear_ ? clear(lib, adapter) : read(lib, adapter);
}

}  // namespace velkor::cli
