// Firmware image component versions of the active, backup and pending images.
#include <cstring>
#include <string>
#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace {

constexpr size_t kDualListHeader = 8;
constexpr size_t kDualEntry = 72;
constexpr size_t kDualVersionOffset = 8;
constexpr size_t kDualVersionSize = 32;

struct DualImageKey {
  const char* name;
  size_t compared;  // bytes of the name that must match
  const char* key;
};

constexpr DualImageKey kDualImageKeys[] = {
    {"BIOS", 4, "BIOS Version"},   {"HIIM", 4, "HIIM Version"},
    {"HIIA", 4, "HIIA Version"},   {"APP ", 4, "FW Version"},
    {"NVDT", 4, "NVDATA Version"}, {"BOOT", 4, "BOOT Version"},
    {"CPLD", 4, "CPLD Version"},   {"CTLR", 4, "CTLR Version"},
    {"PCLI", 4, "PCLI Version"},   {"BTBL", 4, "Boot Block Version"},
    {"SGFW", 4, "SGFW Version"},   {"MBBL", 4, "Master Boot Block Version"},
    {"CBB ", 4, "CBB Version"},    {"PACKAGE", 7, "FW Package Build"},
};

// Entries the list really holds: its count, bounded by the bytes read.
size_t dualEntryCount(const std::vector<uint8_t>& list) {
  if (list.size() < kDualListHeader) return 0;
  size_t room = (list.size() - kDualListHeader) / kDualEntry;
  size_t count = bytes::get32(list, 4);
  return count < room ? count : room;
}

common::ByteView dualEntry(const std::vector<uint8_t>& list, size_t i) {
  return bytes::entry(list, kDualListHeader + kDualEntry * i, kDualEntry);
}

std::string dualVersionText(common::ByteView entry) {
  return bytes::text(entry, kDualVersionOffset, kDualVersionSize);
}

}  // namespace

json::Object AdapterDataKfx::imageVersions(const std::vector<uint8_t>& list) {
  json::Object versions;
  size_t n = dualEntryCount(list);
  for (size_t i = 0; i < n; ++i) {
    const common::ByteView e = dualEntry(list, i);
    for (const DualImageKey& k : kDualImageKeys) {
      if (!e.equals(0, std::string_view(k.name, k.compared))) continue;
      versions[k.key] = json::String(dualVersionText(e));
      break;
    }
  }
  return versions;
}

int32_t AdapterDataKfx::getDualImagesInfo(json::Object& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getDualImagesInfo");
  // Whether a backup image is kept is a bit of the controller information.
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  st = getImageComponentList();
  if (st != 0) return st;
  if (activeImages_.empty()) return -1;
  if (pendingImageCount_ != 0 && pendingImages_.empty()) return -1;
  out["Active Firmware"] = imageVersions(activeImages_);
  if (infoBit(2045, 1)) {
    if (backupImages_.empty()) return -1;
    out["Backup Firmware"] = imageVersions(backupImages_);
  }
  if (pendingImageCount_ != 0) out["Pending Firmware"] = imageVersions(pendingImages_);
  logDebugMessage(3, "Exiting AdapterDataKfx::getDualImagesInfo");
  return st;
}

int32_t AdapterDataKfx::getImagePackageVersion(uint8_t* version32) {
  logDebugMessage(3, "Entering AdapterDataKfx::getImagePackageVersion");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  st = getImageComponentList();
  if (st != 0) return st;
  if (backupImages_.empty()) return -1;
  size_t n = dualEntryCount(backupImages_);
  for (size_t i = 0; i < n; ++i) {
    const common::ByteView e = dualEntry(backupImages_, i);
    if (e.equals(0, "PACKAGE") && version32 != nullptr)
      for (size_t k = 0; k < kDualVersionSize; ++k)
        version32[k] = bytes::get8(e, kDualVersionOffset + k);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getImagePackageVersion");
  return 0;
}

}  // namespace tolmar
