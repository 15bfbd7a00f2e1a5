// Deleting logical drives: one drive, an array or a whole controller. Caching
// pairs are taken apart first, cache volumes go in the order the cache array
// holds them, boot records are defaced and the controller's boot volumes
// cleared; a drive whose delete fails gets all of that back.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "velkor/tavor/command/identify/BusRescanFlags.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/SSDCacheCommands.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace R = Interface::TAVORMod::OperationReturn;
using Interface::TAVORMod::Device::ATTR_NAME_TYPE;
using DevicePtr = Common::shared_ptr<Core::Device>;

namespace {

constexpr std::size_t kPrimaryBootId = 156, kSecondaryBootId = 172, kBootIdLength = 16;

bool ok(const Core::OperationReturn& r) {
  return r.getValueFor(R::ATTR_NAME_STATUS) == R::ATTR_VALUE_STATUS_SUCCESS;
}

std::vector<DevicePtr> findDown(DevicePtr from, std::initializer_list<std::pair<const char*, std::string>> criteria) {
  std::vector<DevicePtr> out;
  if (from.get() == nullptr) return out;
  Core::DeviceFinder finder(from);
  for (const auto& c : criteria) finder.AddAttribute(Core::Attribute(c.first, Core::AttributeValue(c.second)));
  Core::DeviceList found;
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
  for (const auto& d : found) out.push_back(d);
  return out;
}

// Logical drives at or below the device, the largest data offset first.
std::vector<DevicePtr> logicalDrivesByOffset(DevicePtr from) {
  std::vector<DevicePtr> drives = findDown(from, {{ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE}});
  std::stable_sort(drives.begin(), drives.end(), [](const DevicePtr& a, const DevicePtr& b) {
    return Conversion::toNumber<uint64_t>(a->getValueFor(LD::ATTR_NAME_DATA_OFFSET)) >
           Conversion::toNumber<uint64_t>(b->getValueFor(LD::ATTR_NAME_DATA_OFFSET));
  });
  return drives;
}

std::vector<DevicePtr> cacheArrays(DevicePtr from) {
  return findDown(from, {{ATTR_NAME_TYPE, AR::ATTR_VALUE_TYPE_ARRAY},
                         {AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE}});
}

bool isPrimary(const Core::Device& d) {
  return d.getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION) == LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN;
}
bool isCacheVolume(const Core::Device& d) {
  return d.getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION) == LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN;
}

// The 16 bytes of a volume identifier: exactly 32 hexadecimal digits.
bool identifierBytes(const std::string& text, uint8_t (&out)[kBootIdLength]) {
  if (text.size() != 2 * kBootIdLength) return false;
  for (std::size_t i = 0; i < kBootIdLength; ++i) {
    const std::string pair = text.substr(2 * i, 2);
    if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
        !std::isxdigit(static_cast<unsigned char>(pair[1])))
      return false;
    out[i] = static_cast<uint8_t>(std::stoul(pair, nullptr, 16));
  }
  return true;
}

// The controller parameters, read once for the whole deletion.
class BootVolumes {
 public:
  BootVolumes(Core::Device* controller, BMICDevice* bmic) : controller_(controller), bmic_(bmic) {}

  // Clears the boot-volume entries that name the drive; what was cleared is
  // kept so that a failed delete can put it back.
  std::vector<std::size_t> clearFor(const Core::Device& drive) {
    std::vector<std::size_t> cleared;
    if (controller_ == nullptr || bmic_ == nullptr ||
        controller_->getValueFor(AC::ATTR_NAME_BOOT_VOLUME_SUPPORTED) != AC::ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE ||
        !drive.hasAttribute(LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER))
      return cleared;
    uint8_t id[kBootIdLength];
    if (!identifierBytes(drive.getValueFor(LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER), id) || !load())
      return cleared;
    for (std::size_t at : {kPrimaryBootId, kSecondaryBootId}) {
      if (std::memcmp(params_.data() + at, id, kBootIdLength) != 0) continue;
      std::memset(params_.data() + at, 0, kBootIdLength);
      cleared.push_back(at);
    }
    if (!cleared.empty()) {
      saved_[&drive] = std::vector<uint8_t>(id, id + kBootIdLength);
      store();
    }
    return cleared;
  }

  void restore(const Core::Device& drive, const std::vector<std::size_t>& cleared) {
    auto it = saved_.find(&drive);
    if (cleared.empty() || it == saved_.end()) return;
    for (std::size_t at : cleared) std::memcpy(params_.data() + at, it->second.data(), kBootIdLength);
    store();
  }

 private:
  bool load() {
    if (loaded_) return !params_.empty();
    loaded_ = true;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    Core::OperationReturn own;
    if (!DeviceCommandReturn::executeCommand(sense, *bmic_, own)) return false;
    params_.assign(sense.data(), sense.data() + sense.capacity());
    return params_.size() >= kSecondaryBootId + kBootIdLength;
  }
  void store() {
    SetControllerCommand<SetControllerParametersTrait> set(params_.data(), params_.size());
    Core::OperationReturn own;
    DeviceCommandReturn::executeCommand(set, *bmic_, own);
  }

  Core::Device* controller_;
  BMICDevice* bmic_;
  bool loaded_ = false;
  std::vector<uint8_t> params_;
  std::map<const Core::Device*, std::vector<uint8_t>> saved_;
};

bool DeleteCaching(LogicalDrive& drive, bool cache) {
  const uint32_t mode = cache ? 2 : 3;
  Core::OperationReturn own;
  if (isPrimary(drive)) {
    SetSSDCacheDestroy destroy(mode, Conversion::toNumber<uint16_t>(drive.getValueFor(LD::ATTR_NAME_CACHE_LUN)));
    DeviceCommandReturn::executeCommand(destroy, drive, own);
    return true;
  }
  if (isCacheVolume(drive)) {
    SetSSDCacheDestroy destroy(mode, drive.logicalDriveNumber());
    DeviceCommandReturn::executeCommand(destroy, drive, own);
  }
  return false;
}

}  // namespace

Core::OperationReturn LogicalDrive::bmicDelete(LogicalDrive& drive) {
  Core::OperationReturn result;
  SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(drive.logicalDriveNumber());
  if (!DeviceCommandReturn::executeCommand(sense, drive, result)) return result;
  std::vector<uint8_t> config(sense.data(), sense.data() + sense.capacity());
  config[10] = 0;
  config[11] = 0;
  SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(config.data(), config.size(),
                                                                drive.logicalDriveNumber());
  DeviceCommandReturn::executeCommand(set, drive, result);
  return result;
}

Core::OperationReturn LogicalDrive::deleteLuns(Core::Device& device, BMICDevice& unused, bool cache,
                                               bool skipCachePass) {
  Core::OperationReturn result;
  DevicePtr self = device.getDevicePtr();
  std::vector<DevicePtr> drives = logicalDrivesByOffset(self);
  const std::vector<DevicePtr> caches = cacheArrays(self);
  const bool isArray = device.getValueFor(ATTR_NAME_TYPE) == AR::ATTR_VALUE_TYPE_ARRAY;

  // Controller level: the cache array first, then each data array without
  // the caching check. The first failure is the answer; the rest still run.
  if (!caches.empty() && caches.front()->getValueFor(R::ATTR_NAME_UNIQUE_ID) !=
                             device.getValueFor(R::ATTR_NAME_UNIQUE_ID)) {
    Core::OperationReturn first = deleteLuns(*caches.front(), unused, cache, false);
    for (auto it = device.beginChild(); it != device.endChild(); ++it) {
      const Core::Device& child = **it;
      if (child.getValueFor(ATTR_NAME_TYPE) != AR::ATTR_VALUE_TYPE_ARRAY ||
          child.getValueFor(AR::ATTR_NAME_ARRAY_TYPE) == AR::ATTR_VALUE_ARRAY_TYPE_CACHE)
        continue;
      Core::OperationReturn r = deleteLuns(**it, unused, cache, true);
      if (ok(first) && !ok(r)) first = r;
    }
    return first;
  }

  // Array level: primaries go in the order their cache volumes are held.
  if (isArray && !skipCachePass) {
    std::vector<DevicePtr> primaries, rest;
    std::map<std::string, DevicePtr> byNumber;
    for (const auto& d : drives) {
      if (isPrimary(*d)) {
        primaries.push_back(d);
        byNumber[d->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER)] = d;
      } else {
        rest.push_back(d);
      }
    }
    if (!primaries.empty()) {
      const std::vector<DevicePtr> cacheArray = cacheArrays(storageSystemFinder(self));
      if (!cacheArray.empty()) {
        std::vector<DevicePtr> ordered;
        for (const auto& c : logicalDrivesByOffset(cacheArray.front())) {
          if (ordered.size() >= primaries.size()) break;
          auto it = byNumber.find(c->getValueFor(LD::ATTR_NAME_PRIMARY_LUN));
          if (!c->hasAttribute(LD::ATTR_NAME_PRIMARY_LUN) || it == byNumber.end())
            return Core::OperationReturn(R::ATTR_VALUE_STATUS_FAILURE);
          ordered.push_back(it->second);
        }
        ordered.insert(ordered.end(), rest.begin(), rest.end());
        drives = ordered;
      }
    }
  }

  DevicePtr controllerDevice = arrayControllerFinder(self);
  BMICDevice* controller = dynamic_cast<BMICDevice*>(controllerDevice.get());

  if (!skipCachePass) {
    for (const auto& d : drives) {
      if (!ok(result)) break;
      auto* drive = dynamic_cast<LogicalDrive*>(d.get());
      if (drive == nullptr || drive->getValueFor(LD::ATTR_NAME_STATUS) == "ATTR_VALUE_STATUS_NOT_CONFIGURED")
        continue;
      if (!DeleteCaching(*drive, cache)) continue;
      const std::vector<DevicePtr> cacheVolume =
          findDown(controllerDevice, {{ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE},
                                      {LD::ATTR_NAME_DRIVE_NUMBER, drive->getValueFor(LD::ATTR_NAME_CACHE_LUN)}});
      if (!cacheVolume.empty())
        if (auto* c = dynamic_cast<LogicalDrive*>(cacheVolume.front().get())) bmicDelete(*c);
    }
  }

  BootVolumes bootVolumes(controllerDevice.get(), controller);
  for (const auto& d : drives) {
    if (!ok(result)) break;
    auto* drive = dynamic_cast<LogicalDrive*>(d.get());
    if (drive == nullptr) continue;
    bool mbrDefaced = false;
    std::vector<uint64_t> gptDefaced;
    if (isCacheVolume(*drive)) {
      auto* array = drive->hasParent() ? dynamic_cast<Array*>(drive->pParent().get()) : nullptr;
      if (array != nullptr && logicalDriveFinder(drive->pParent()).size() == 1)
        Array::ResetCachePctsToDefault(*array, result);
    } else if (IsStatusOK(drive)) {
      mbrDefaced = DeleteMBR(*drive);
      gptDefaced = DeleteGPT(*drive);
    }
    const std::vector<std::size_t> cleared = bootVolumes.clearFor(*drive);
    result = bmicDelete(*drive);
    if (!ok(result)) {
      // The drive is still there: it keeps its boot records and boot entries.
      if (mbrDefaced) RestoreMBR(*drive);
      RestoreGPT(*drive, gptDefaced);
      bootVolumes.restore(*drive, cleared);
    }
  }

  if (::Operations::s_allowBusScans && controllerDevice.get() != nullptr)
    if (auto* scsi = dynamic_cast<SCSIDevice*>(controllerDevice.get())) scsi->rescanScsiBus();
  return result;
}

}  // namespace Schema
