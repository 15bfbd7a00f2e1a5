// SAVESUPPORTARCHIVE: what each controller tells about itself (its logs,
// SMART statistics, configuration text, console log and internal logs),
// written into the Firmware and Basecode directories of the archive.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "velkor/cli/base/ArchiveFiles.h"
#include "velkor/cli/base/Banner.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/SupportArchiveCommand.h"
#include "velkor/cli/display/ArraySection.h"
#include "velkor/cli/display/ChannelList.h"
#include "velkor/cli/display/ConnectorSection.h"
#include "velkor/cli/display/ControllerSection.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/LogicalDriveSection.h"
#include "velkor/cli/display/PhyErrorLog.h"
#include "velkor/cli/display/SmpPrinter.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/cli/display/QuickstowSection.h"
#include "velkor/cli/display/XmlTablePrinter.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Channel.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SASPhy.h"
#include "velkor/support/SmpCommand.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr unsigned long kArchiveLogBuffer = 0x300000;  // 3 MiB
constexpr size_t kNameSize = 528;
constexpr size_t kMonitorLimit = size_t{64} << 20;
constexpr int kInternalLogs = 8;

struct Step {
  const char* kind;
  int logType;
  enum Content { kText, kTable, kCdata, kMonitor } content;
};
const Step kLogSteps[] = {
    {"Device_log.txt", 0, Step::kText}, {"Deaddrives.txt", 5, Step::kTable},
    {"Event_log.txt", 6, Step::kText},  {"Logs.txt", 7, Step::kCdata},
    {"Monitor_log.txt", 8, Step::kMonitor}, {"Stats.txt", 9, Step::kTable},
};

// Reads one log through the library; false on failure.
bool readLog(KestlibPlugin* lib, int index, int type, std::string& text) {
  std::vector<char> buffer(kArchiveLogBuffer + 1, '\0');
  char* data = buffer.data();
  unsigned long size = kArchiveLogBuffer;
  returnCodes = lib->getControllerLog(Addr(static_cast<uint64_t>(index)),
                                      static_cast<EnumLogTypeRequest>(type), &data, &size, true);
  if (returnCodes.GetReturnCode() != 0) return false;
  text.assign(buffer.data(), strnlen(buffer.data(), std::min(size, kArchiveLogBuffer)));
  return true;
}

std::string tableOf(const std::string& xml) {
  StringDisplayStream out;
  printXML(xml.c_str(), &out);
  return out.text();
}

// The file name a monitor answer gives after a key: quotes skipped, cut at
// the next quote.
std::string quotedName(const std::string& answer, size_t after) {
  size_t start = answer.find_first_not_of('"', after);
  if (start == std::string::npos) return std::string();
  size_t end = answer.find('"', start);
  return answer.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A monitor file named by the controller's answer is read only from the
// program's log directory, never from anywhere the answer points at.
std::string monitorFileText(const std::string& name) {
  std::string text;
  const std::string logs = logFilePath[0] != '\0' ? logFilePath : "/var/log/";
  if (name.rfind(logs, 0) != 0 || name.find("/..") != std::string::npos) return text;
  if (!readRegularFile(name, text, kMonitorLimit)) text.clear();
  return text;
}

// A name the controller gives its own log becomes a file name only when it
// names no directory.
bool plainName(const char* name) {
  return name[0] != '\0' && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 &&
         std::strcmp(name, "..") != 0;
}

}  // namespace

bool mergeSmartStats(const std::string& sata, const std::string& sas, std::string& merged) {
  static const std::string kClose = "</SmartStats>\n";
  if (sata.size() < kClose.size() || sata.compare(sata.size() - kClose.size(), kClose.size(),
                                                  kClose) != 0) {
    return false;
  }
  std::string tail = sas;
  const size_t open = tail.find("SASSmartStats");
  const size_t gt = tail.find('>');
  if (open == std::string::npos || open == 0 || gt == std::string::npos || gt < open) return false;
  tail.erase(open - 1, gt + 1);
  const size_t close = tail.find("SASSmartStats");
  if (close == std::string::npos || close < 2 || tail.compare(close - 2, 2, "</") != 0) {
    return false;
  }
  tail.erase(close - 2);
  merged = sata.substr(0, sata.size() - kClose.size()) + tail + "</SmartStats>";
  return true;
}

void SaveSupportArchive::firmwareLogs(KestlibPlugin* lib, int index) {
  adapterNumber_ = index;
  Adapter* adapter = findController(lib, index);
  if (adapter == nullptr) return;
  const int status = static_cast<int>(adapter->getAdapterStatus());
  if (status != 0) {
    if (ORYX_DEBUG != 0) {
      std::printf("getFirmwareLogs blocked for controller %d due to status %d ", index, status);
    }
    return;
  }
  if (isVantleArray(adapter)) {
    vantleLogs(lib, adapter, index);
  } else if (firmwareLogMode_ == 2) {
    firstFamilyLogs(lib, adapter, index);
  }
}

void SaveSupportArchive::firstFamilyLogs(KestlibPlugin* lib, Adapter* adapter, int index) {
  const std::string directory = groupDirectory("Firmware");
  for (const Step& step : kLogSteps) {
    const std::string name = controllerFile(index, step.kind);
    std::string answer;
    if (!readLog(lib, index, step.logType, answer)) {
      std::printf("There was an error in capturing %s %s log file.\n", name.c_str(), "Firmware");
      continue;
    }
    const std::string path = directory + "/" + name;
    switch (step.content) {
      case Step::kText:
        writeNewFile(path, answer);
        break;
      case Step::kTable:
        writeNewFile(path, tableOf(answer));
        break;
      case Step::kCdata: {
        std::string inner;
        size_t at = answer.find("CDATA[");
        if (at != std::string::npos) {
          inner = answer.substr(at + 6);
          size_t end = inner.find("]]>");
          if (end != std::string::npos) inner.resize(end);
          inner += "\n";
        }
        writeNewFile(path, inner);
        break;
      }
      case Step::kMonitor:
        monitorLog(answer, adapter, index, directory, path);
        break;
    }
  }
  smartStats(lib, index, directory);
  configurationText(lib, adapter, index, directory);
  phyLogs(adapter, index, directory);
  const std::string console = controllerFile(index, "Console_Logs.txt");
  const std::string logs = logFilePath[0] != '\0' ? logFilePath : "/var/log/";
  copyRegularFile(logs + console, directory + "/" + console);
}

void SaveSupportArchive::monitorLog(const std::string& answer, Adapter* adapter, int index,
                                    const std::string& directory, const std::string& file) {
  if (adapter->getFeature(featSmartHistoryLog) == 0) {
    size_t equals = answer.rfind('=');
    std::string name = equals == std::string::npos ? std::string() : quotedName(answer, equals + 1);
    writeNewFile(file, name.empty() ? std::string() : monitorFileText(name));
    return;
  }
  size_t text = answer.find("textFileName=");
  size_t csv = answer.find("csvFileName=");
  std::string textName = text == std::string::npos ? std::string() : quotedName(answer, text + 13);
  std::string csvName = csv == std::string::npos ? std::string() : quotedName(answer, csv + 12);
  writeNewFile(file, textName.empty() ? std::string() : monitorFileText(textName));
  writeNewFile(directory + "/" + controllerFile(index, "Monitor_log.csv"),
               csvName.empty() ? std::string() : monitorFileText(csvName));
}

void SaveSupportArchive::smartStats(KestlibPlugin* lib, int index, const std::string& directory) {
  adapterNumber_ = index;
  if (findController(lib, index) == nullptr) return;
  const Addr addr(static_cast<uint64_t>(index));
  std::vector<char> sata(kArchiveLogBuffer + 1, '\0');
  unsigned long size = kArchiveLogBuffer;
  returnCodes = lib->getSmartStats(addr, sata.data(), size, true);
  std::vector<char> sas(kArchiveLogBuffer + 1, '\0');
  unsigned long sasSize = kArchiveLogBuffer;
  Ret sasResult = lib->getSASSmartStats(addr, sas.data(), sasSize, true);
  returnCodes = sasResult;
  if (sasResult.GetReturnCode() != 0) return;
  std::string merged;
  // Two documents that are not whole give no file rather than a broken one.
  if (!mergeSmartStats(std::string(sata.data(), strnlen(sata.data(), kArchiveLogBuffer)),
                       std::string(sas.data(), strnlen(sas.data(), kArchiveLogBuffer)), merged)) {
    return;
  }
  writeNewFile(directory + "/" + controllerFile(index, "SmartStats.xml"), merged);
}

void SaveSupportArchive::configurationText(KestlibPlugin*, Adapter* adapter, int index,
                                           const std::string& directory) {
  const bool vantle = isVantleArray(adapter);
  StringDisplayStream out;
  DisplayStream* previous = CONFIGOUT;
  CONFIGOUT = &out;
  out.write(programBanner());
  out.write("\n\n");
  printSectionHeader("Controller information");
  printAdapter(adapter);
  if (!vantle) printConnectors(adapter, 0);
  if (vantle) {
    printSectionHeader("Array Information");
    bool any = false;
    for (RaidObject* o : objectsOf(adapter, "Array")) {
      auto* array = static_cast<Array*>(o);
      if (isCacheText(array->getArrayType())) continue;
      printArray(array);
      any = true;
    }
    if (!any) out.write("   No arrays configured\n");
    out.write("\n");
  }
  printSectionHeader("Logical device information");
  bool any = false;
  for (RaidObject* o : objectsOf(adapter, "LogicalDrive")) {
    auto* drive = static_cast<LogicalDrive*>(o);
    if (drive->getIsQuickstow() || (vantle && isCacheText(drive->getDriveType()))) continue;
    printLogicalDrive(drive);
    any = true;
  }
  if (!any) out.write("   No logical devices configured\n");
  out.write("\n");
  printSectionHeader("Physical Device information");
  std::vector<RaidObject*> channels = objectsOf(adapter, "Channel");
  if (!channels.empty() && static_cast<int>(static_cast<Channel*>(channels.front())
                                                ->getChannelType()) == 4) {
    printSASPhysicalDevices(adapter);
  } else {
    for (RaidObject* c : channels) printChannel(adapter, static_cast<Channel*>(c));
  }
  out.write("\n");
  if (!vantle && adapter->getFeature(featQS7Supported) != 0) {
    printSectionHeader("Quickstow");
    LogicalDrive* cache = nullptr;
    for (RaidObject* o : objectsOf(adapter, "LogicalDrive")) {
      if (static_cast<LogicalDrive*>(o)->getIsQuickstow()) {
        cache = static_cast<LogicalDrive*>(o);
        break;
      }
    }
    if (cache != nullptr) {
      printQuickstow(cache);
    } else {
      out.write(" No Quickstow 7.0 found\n");
    }
  }
  if (vantle && adapter->getFeature(featVantleCacheSupport) != 0) {
    printSectionHeader("Quickstow information");
    for (RaidObject* o : objectsOf(adapter, "Array")) {
      auto* array = static_cast<Array*>(o);
      if (!isCacheText(array->getArrayType())) continue;
      printArray(array);
      for (RaidObject* d : objectsOf(array, "LogicalDrive")) {
        printLogicalDrive(static_cast<LogicalDrive*>(d));
      }
    }
  }
  out.write("\n");
  CONFIGOUT = previous;
  const std::string path = directory + "/" + controllerFile(index, "Config.txt");
  if (!writeNewFile(path, out.text())) {
    std::printf("File Pointer cannot be obtained for log File %s.\n", path.c_str());
  }
}

void SaveSupportArchive::phyLogs(Adapter* adapter, int index, const std::string& directory) {
  StringDisplayStream out;
  DisplayStream* previous = CONFIGOUT;
  CONFIGOUT = &out;
  const int number = index + 1;
  if (adapter->updateControllerSASPhyErrorLogInfo().GetReturnCode() != 0) {
    std::printf("Getting new phy error logs failed. Dumping last valid phy error logs\n");
  }
  std::vector<RaidObject*> phys = adapter->getControllerSASPhyInfo();
  if (phys.empty()) {
    out.printf("No PHY logs reported by controller %d\n", number);
  } else {
    out.write("\n");
    displayControllerPHYLogBanner(adapter);
    for (RaidObject* phy : phys) displayControllerPHYInfo(static_cast<SASPhy*>(phy));
    out.write("\n");
  }
  const std::string hashes(97, '#');
  const std::string dashes(97, '-');
  out.write("\n" + hashes + "\nExpander Logs\n" + hashes + "\n");
  if (adapter->getFeature(featSMPPassthrough) != 0 &&
      adapter->getExpanderCount().GetReturnCode() == 0) {
    // The archive names no enclosure: the requests carry none.
    char noConnector[1] = {'\0'};
    auto send = [&](uint8_t function, unsigned expander, int phy) {
      SmpCommand request;
      request.initSMPCommand(function, function == 0x00 ? 4 : 12);
      if (phy >= 0) request.setphyID(static_cast<uint8_t>(phy));
      Ret r = adapter->smpPassThrough(function, expander, request, 0, 0, noConnector);
      return std::make_pair(r, Buffer(request.getResponseData()));
    };
    const int expanders = adapter->getNumberOfExpanders();
    for (int e = 0; e < expanders; ++e) {
      out.printf("-----------------\nExpander ID : %d\n-----------------\n", e);
      auto [general, response] = send(0x00, static_cast<unsigned>(e), -1);
      if (general.GetReturnCode() != 0 || !validateSMPResponse(response)) continue;
      const int count = response.getLength() > 9 ? response.getData()[9] : 0;
      for (int p = 0; p < count; ++p) {
        auto [log, data] = send(0x11, static_cast<unsigned>(e), p);
        if (log.GetReturnCode() == 0 && validateSMPResponse(data)) {
          printSMPResponse(0x11, data, true, false);
        }
        out.write("\n" + dashes + "\n");
      }
    }
  }
  out.write("\n" + hashes + "\nDrive Logs\n" + hashes + "\n");
  std::vector<RaidObject*> drives = objectsOf(adapter, "HardDrive");
  if (drives.empty()) out.printf("No physical devices connected to controller %d\n", number);
  for (RaidObject* o : drives) {
    auto* drive = static_cast<HardDrive*>(o);
    const int channel = static_cast<int>(drive->getAddr().getChannelID());
    const int device = static_cast<int>(drive->getAddr().getDeviceID());
    if (static_cast<int>(drive->getState()) == 2) {
      out.printf("Cannot issue drive PHY error log command to a failed drive, channel: %d "
                 "device: %d\n",
                 channel, device);
      continue;
    }
    const int kind = static_cast<int>(drive->getInterfaceType());
    Ret r;
    if (kind == 1) {
      r = getSATAPhyErrorLog(drive, true);
    } else if (kind == 4) {
      r = getSASPhyErrorLog(drive, true);
    } else {
      out.printf("Interface type not supported channel: %d device: %d.\n", channel, device);
      continue;
    }
    if (r.GetReturnCode() != 0) {
      out.printf("Drive PHY error command failed for drive, channel: %d device: %d\n", channel,
                 device);
    }
  }
  CONFIGOUT = previous;
  const std::string path = directory + "/" + controllerFile(index, "Phy_log.txt");
  if (!writeNewFile(path, out.text())) {
    std::printf("File Pointer cannot be obtained for log File %s.\n", path.c_str());
  }
}

void SaveSupportArchive::vantleLogs(KestlibPlugin* lib, Adapter* adapter, int index) {
  if (firmwareLogMode_ != 0) std::printf("\nCollecting uart logs may take few seconds...\n");
  base_ = outputBase();
  const std::string directory = groupDirectory("Firmware") + "/";
  const Addr addr(static_cast<uint64_t>(index));
  const std::string logs = logFilePath[0] != '\0' ? logFilePath : "/var/log/";
  const std::string number = std::to_string(index + 1);
  if (firmwareLogMode_ == 0 || firmwareLogMode_ == 2) {
    std::vector<char> path(directory.begin(), directory.end());
    path.push_back('\0');
    returnCodes = lib->getDiagnosticData(addr, path.data());
  }
  if (firmwareLogMode_ == 2) {
    const std::string event = "Controller_" + number + "_Event_Log.txt";
    copyRegularFile(logs + event, directory + event);
  }
  // The serial console logs come through the event monitor, which the
  // library cannot reach: the text and statistics logs are read instead.
  if (firmwareLogMode_ == 1 || firmwareLogMode_ == 2) {
    std::string text;
    const std::string textPath = directory + "Controller_" + number + "_Log.txt";
    if (readLog(lib, index, 7, text)) {
      writeNewFile(textPath, text);
    } else {
      std::printf("There was an error in capturing %s %s log file.\n", textPath.c_str(), "text");
    }
    if (firmwareLogMode_ == 2) {
      const std::string statsPath = directory + "Controller_" + number + "_Stats.txt";
      if (readLog(lib, index, 9, text)) {
        writeNewFile(statsPath, text);
      } else {
        std::printf("There was an error in capturing %s %s log file.\n", statsPath.c_str(),
                    "text");
      }
    }
  }
  if (firmwareLogMode_ == 2) {
    smartStats(lib, index, groupDirectory("Firmware"));
    configurationText(lib, adapter, index, groupDirectory("Firmware"));
  }
}

void SaveSupportArchive::internalLogs(KestlibPlugin* lib, Adapter* adapter, int index) {
  const int status = static_cast<int>(adapter->getAdapterStatus());
  if (status != 0) {
    if (ORYX_DEBUG != 0) {
      std::printf("getBasecodelogs blocked for controller %d due to status %d\n ", index, status);
    }
    return;
  }
  const Addr addr(static_cast<uint64_t>(index));
  if (isVantleArray(adapter)) {
    for (const char* name : {"PALSHIM", "LockupDetails"}) {
      std::string data;
      returnCodes = lib->getControllerInternalLogData(
          addr, std::strcmp(name, "LockupDetails") == 0 ? 1 : 0, nullptr, 0, data);
      if (returnCodes.GetReturnCode() != 0 || data.empty()) continue;
      base_ = outputBase();
      writeNewFile(groupDirectory("Basecode") + "/" + name + "_slot_" +
                       std::to_string(adapter->getPhysicalSlot()) + ".bin",
                   data);
    }
    return;
  }
  if (adapter->getFeature(featControllerLogExtract) == 0) return;
  for (int log = 0; log < kInternalLogs; ++log) {
    std::vector<unsigned char> buffer(kArchiveLogBuffer, 0);
    char name[kNameSize] = {};
    int size = 0;
    int format = 0;
    returnCodes = lib->getControllerInternalLogInfo(addr, static_cast<unsigned>(log), &size,
                                                    &format, name, buffer.data(), kArchiveLogBuffer);
    if (returnCodes.GetReturnCode() != 0 || size <= 0 ||
        static_cast<unsigned long>(size) > kArchiveLogBuffer) {
      return;
    }
    std::string text;
    returnCodes = lib->getControllerInternalLogData(addr, static_cast<unsigned>(log), buffer.data(),
                                                    kArchiveLogBuffer, text);
    if (returnCodes.GetReturnCode() != 0) return;
    name[kNameSize - 1] = '\0';
    if ((format != 0 && format != 1) || !plainName(name)) continue;
    const std::string path = groupDirectory("Basecode") + "/" + controllerFile(index, name) +
                             (format == 0 ? ".bin" : ".txt");
    writeNewFile(path, std::string(reinterpret_cast<const char*>(buffer.data()),
                                   static_cast<size_t>(size)));
  }
}

}  // namespace velkor::cli
