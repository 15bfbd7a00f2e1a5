#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/ByteView.h"
#include "platform/Os.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/sys/CSMICommandHandler.h"
#include "velkor/tavor/sys/Discovery.h"
#include "velkor/tavor/sys/LinuxSis.h"
#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/SCSICommandHandler.h"
#include "velkor/tavor/sys/SendIOCTL.h"
#include "velkor/tavor/sys/TextAndBytes.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

using namespace Core::SysMod;

namespace {

constexpr int kDriverVersion = static_cast<int>(0x80044209u);
constexpr int kPciInfo = static_cast<int>(0x80084201u);

// The first entry of the list whose SCSI device (the parent directory) is a
// storage array controller (type "12").
bool firstControllerEntry(Common::list<FMItem>& entries, FMItem& found) {
  for (FMItem& entry : entries) {
    FMRegularFile type(entry.dirName() + "/type");
    if (type.ReadLine().rfind("12", 0) == 0) {
      found = entry;
      return true;
    }
  }
  return false;
}

std::string format3(const char* format, unsigned a, unsigned b, unsigned c) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

bool GetDeviceNodeName(FMDirectory& directory, const std::string& driver, HandleFields& fields) {
  bool found = false;
  if (driver == "fciss") {
    const std::string disk = directory.FindFirstChild("disk0", false);
    if (!disk.empty()) {
      const std::string block = FMDirectory(disk).FindFirstChild("block:fciss!c*d0", false);
      if (!block.empty()) {
        fields[FIELD_NODE] = "/dev/fciss/" + FMItem::baseName(block).substr(12);
        found = true;
      }
    } else {
      const std::string legacy = directory.FindFirstChild("fciss*", false);
      if (!legacy.empty()) {
        const std::string unit = FMDirectory(legacy).FindFirstChild("c*d0", false);
        if (!unit.empty()) {
          fields[FIELD_NODE] = "/dev/fciss/" + FMItem::baseName(unit);
          found = true;
        }
      }
    }
  } else if (driver == "nvme") {
    if (!directory.FindFirstChild("block", false).empty()) {
      const std::string ns = FMDirectory(directory.path + "/block").FindFirstChild("nvme*", false);
      if (!ns.empty()) {
        std::string node = "/dev/" + FMItem::baseName(ns);
        const std::size_t n = node.rfind('n');
        fields[FIELD_NODE] = node.substr(0, n);
      }
    } else if (!directory.FindFirstChild("nvme", false).empty()) {
      const std::string controller =
          FMDirectory(directory.path + "/nvme").FindFirstChild("nvme*", false);
      if (!controller.empty()) fields[FIELD_NODE] = "/dev/" + FMItem::baseName(controller);
    }
    return found;
  }

  Common::list<FMItem> entries;
  directory.FindChildren("scsi_generic", entries, true, true);
  directory.FindChildren("bsg", entries, true, driver != "vantlepqi");
  FMItem entry;
  if (!entries.empty()) {
    if (!firstControllerEntry(entries, entry)) return found;
    const std::string sg = FMDirectory(entry).FindFirstChild("sg*", false);
    const std::string node = !sg.empty() ? "/dev/" + FMItem::baseName(sg)
                                         : "/dev/bsg/" + FMItem::baseName(entry.dirName());
    fields[FIELD_NODE] = node;
    Common::DebugLogger::Log(8, "Found adapter generic scsi node. Node: %s", node.c_str());
    return true;
  }
  Common::list<FMItem> generics;
  directory.FindChildren("generic", generics, true, true);
  if (!firstControllerEntry(generics, entry)) return found;
  FMSymLink link(entry.path);
  if (!link.isSymLink()) return found;
  const std::string target = FMItem::baseName(link.ReadLink());
  if (target.rfind("sg", 0) != 0) return found;
  fields[FIELD_NODE] = "/dev/" + target;
  return true;
}

std::string GetDeviceDescription(const std::string& id) {
  FMItem hwdata("/usr/share/hwdata/pci.ids");
  const std::string path = hwdata.isRegularFile() ? hwdata.path : "/usr/share/pci.ids";
  const auto text = platform::os().readFile(path);
  if (!text) return std::string();
  const std::string vendorId = id.substr(0, 4);
  const std::string deviceLine = "\t" + id.substr(4, 4);
  std::string vendor;
  bool inVendor = false;
  std::size_t position = 0;
  // Lines are taken in pieces of at most 79 characters, each matched by itself.
  while (position < text->size()) {
    std::size_t end = text->find('\n', position);
    end = end == std::string::npos ? text->size() : end + 1;
    for (std::size_t start = position; start < end; start += 79) {
      const std::string piece = text->substr(start, std::min<std::size_t>(79, end - start));
      if (!inVendor) {
        if (piece.rfind(vendorId, 0) == 0) {
          vendor = Common::Trim(piece.substr(std::min<std::size_t>(5, piece.size())));
          inVendor = true;
        }
      } else if (piece.rfind(deviceLine, 0) == 0) {
        return Common::Trim(piece.substr(std::min<std::size_t>(6, piece.size())));
      } else if (!piece.empty() && piece[0] != '\t' && piece[0] != '#') {
        return "Adapter: " + vendor;
      }
    }
    position = end;
  }
  return inVendor ? "Adapter: " + vendor : std::string();
}

bool ProcessCandidateVantleArray(HandleFields& fields, Common::list<std::string>& arrayControllers,
                                 EnStorageAdapterType type) {
  fields[FIELD_STATUS] = "OK";
  if (type == ADAPTER_SIS) {
    FMDirectory directory(fields[FIELD_UNIQUE_KEY]);
    std::string node;
    if (!GetKELNodeName(directory, node)) return false;
    fields[FIELD_NODE] = node;
    if (!GetSISAdapterInfo(fields)) return false;
  } else if (type != ADAPTER_CISS && type != ADAPTER_PQI) {
    return false;
  } else {
    OpenDeviceNode node(fields, false);
    if (!node.isOpen()) {
      Common::DebugLogger::Log(8, "Unable to open node for VantleArray. BaseID: %s. Node: %s",
                               fields[FIELD_UNIQUE_KEY].c_str(), fields[FIELD_NODE].c_str());
      return false;
    }
    if (!node.isBsg) {
      uint32_t error = 0;
      uint32_t version = 0;
      if (SendIOCTL(node.fd, kDriverVersion, &version, error, kIoctlTries)) {
        fields[FIELD_DRIVER_VERSION] =
            fields[FIELD_DRIVER_NAME] == "vantlepqi"
                ? format3("%u.%u.%u", version >> 28, version >> 24 & 0xF, version >> 16 & 0xFF)
                : format3("%u.%u.%u", version >> 16, version >> 8 & 0xFF, version & 0xFF);
      }
      uint8_t pci[8] = {};
      if (SendIOCTL(node.fd, kPciInfo, pci, error, kIoctlTries)) {
        char text[16];
        std::snprintf(text, sizeof text, "%04X%02X%02X%02X", common::ByteView(pci, sizeof pci).u16le(2).value_or(0), pci[0],
                      pci[1] >> 3, pci[1] & 7);
        fields[FIELD_PCI_LOCATION] = text;
      }
    }
    uint8_t cdb[6] = {0x12, 0x01, 0x80, 0x00, 0x60, 0x00};
    uint8_t page[96] = {};
    uint32_t length = sizeof page;
    uint32_t senseLength = 0;
    uint8_t status = 0;
    SCSICommandHandler scsi;
    if (scsi.SendSCSICommand(node, 5, "", "", "ARRAY_CONTROLLER",
                             Interface::SysMod::Command::TRANSFER_IN, cdb, sizeof cdb, page,
                             length, 1, nullptr, senseLength, status, nullptr)) {
      if (page[3] > 4) {
        const std::size_t count = std::min<std::size_t>(page[3], sizeof page - 4);
        fields[FIELD_SERIAL] =
            Common::Trim(std::string(reinterpret_cast<const char*>(page + 4), count));
      }
    } else {
      Common::DebugLogger::Log(8, "SCSI Inquiry command failed. Code: %d. BaseID: %s. Node: %s",
                               static_cast<int>(scsi.lastError()),
                               fields[FIELD_UNIQUE_KEY].c_str(), fields[FIELD_NODE].c_str());
    }
  }
  fields[FIELD_SLOT] = "UNKNOWN";
  Common::DebugLogger::Log(8, "Discovered Vantle RAID/HBA controller. BaseID: %s. Node: %s. Driver ID: %s",
                           fields[FIELD_UNIQUE_KEY].c_str(), fields[FIELD_NODE].c_str(),
                           fields[FIELD_DRIVER].c_str());
  arrayControllers.push_back(toDeviceInfo(fields));
  return true;
}

void PublishDriverZODADISupport(FMDirectory& directory, HandleFields& fields) {
  fields[FIELD_SSD_IO_PATH] = "NO";
  if (fields[FIELD_DRIVER] == "fciss") return;
  const std::string path = directory.FindFirstChild("ostrel_ssd_vantle_path_status", true);
  if (path.empty()) return;
  FMRegularFile status(path);
  if (!status.isRegularFile()) return;
  // "disabled" contains "enabled" too: it must not read as enabled.
  const std::string line = status.ReadLine();
  const bool enabled =
      line.find("enabled") != std::string::npos && line.find("disabled") == std::string::npos;
  fields[FIELD_SSD_IO_PATH] = enabled ? "YES:ENABLED" : "YES:DISABLED";
}

}  // namespace Discovery
}  // namespace SysMod
}  // namespace Interface
