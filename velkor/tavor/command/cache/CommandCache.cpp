#include "velkor/tavor/command/cache/CommandCache.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "velkor/tavor/sys/Command.h"
#include "velkor/tavor/sys/DeviceHandle.h"
#include "velkor/tavor/sys/KeyMaterial.h"
#include "velkor/tavor/sys/VolumeDiscovery.h"

namespace Interface::CommandMod {

namespace {

using SysMod::Command::BMICRequest;
using SysMod::Command::SCSIRequest;
using SysMod::Command::TRANSFER_IN;

struct StoredAnswer {
  std::vector<uint8_t> data;
  std::vector<uint8_t> sense;
  uint32_t blockCount = 0;  // BMIC answers only
  uint8_t scsiStatus = 0;
  uint16_t commandStatus = 0;
};

struct AdapterState {
  bool enabled = false;
  std::map<uint64_t, StoredAnswer> bmic;
  std::map<std::string, StoredAnswer> scsi;
  bool physicalValid = false;
  SysMod::Discovery::DeviceHandleMap physical;
  uint32_t physicalCount = 0;
  bool logicalValid = false;
  Common::list<std::string> external;
  Common::map<uint16_t, std::string> local;
  uint32_t logicalCount = 0;
  bool volumesValid = false;
  Common::list<std::string> volumes;
  uint32_t volumeCount = 0;
};

struct AdapterListCache {
  bool valid = false;
  Common::list<std::string> lists[4];
};

// One lock around the tables; it is never held while the OS layer works, so
// threads sending to different devices only wait for each other's lookups.
struct CacheState {
  std::mutex lock;
  bool enabled = false;
  bool defaultFlag = false;
  std::map<std::string, AdapterState> adapters;  // by unique key
  AdapterListCache adapterList;
};

CacheState& state() {
  static CacheState s;
  return s;
}

AdapterState* adapterFor(CacheState& s, const std::string& handle) {
  auto it = s.adapters.find(Core::SysMod::getDeviceUniqueKey(handle));
  return it == s.adapters.end() ? nullptr : &it->second;
}

void empty(AdapterState& a) {
  a.bmic.clear();
  a.scsi.clear();
  a.physicalValid = false;
  a.physical.clear();
  a.logicalValid = false;
  a.external.clear();
  a.local.clear();
  a.volumesValid = false;
  a.volumes.clear();
}

// The adapter's entry when the cache may answer for it.
AdapterState* activeAdapter(CacheState& s, const std::string& handle) {
  if (!s.enabled) return nullptr;
  AdapterState* a = adapterFor(s, handle);
  return a != nullptr && a->enabled ? a : nullptr;
}

// Anything that may change the device drops what the adapter remembers.
void invalidate(const std::string& handle) {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (AdapterState* a = activeAdapter(s, handle)) empty(*a);
}

uint64_t bmicKey(const BMICRequest& r) {
  return static_cast<uint64_t>(r.command) | static_cast<uint64_t>(r.blockNumber) << 8 |
         static_cast<uint64_t>(r.driveNumber) << 40;
}

// Tag, the target's SAS address, its whole address field (a controller, a
// drive and a masked logical drive never share a key), and the CDB with its
// allocation length cleared. BMIC-over-SCSI blocks keep their length: there
// it selects what the device answers.
std::string scsiKey(const std::string& handle, const SCSIRequest& r) {
  std::string key(1, '\x53');
  unsigned char sas[8];
  Core::SysMod::getSasAddress(handle, sas);
  key.append(reinterpret_cast<const char*>(sas), 8);
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  key += fields[Core::SysMod::FIELD_ADDRESS];
  key.push_back('\0');
  unsigned char cdb[16] = {};
  const unsigned length = std::min<unsigned>(r.cdbLength, 16);
  if (r.cdb != nullptr) std::memcpy(cdb, r.cdb, length);
  const bool bmicBlock = length > 0 && (cdb[0] == 0x26 || cdb[0] == 0x27);
  if (!bmicBlock) {
    switch (length) {
      case 6: cdb[4] = 0; break;
      case 10: cdb[7] = cdb[8] = 0; break;
      case 12: std::fill(cdb + 6, cdb + 10, 0); break;
      case 16: std::fill(cdb + 10, cdb + 14, 0); break;
      default: break;
    }
  }
  key.append(reinterpret_cast<const char*>(cdb), 16);
  key.push_back(static_cast<char>(length));
  return key;
}

bool cleanAnswer(uint8_t scsiStatus, uint16_t commandStatus) {
  return scsiStatus == 0 && (commandStatus == 0 || commandStatus == 2 || commandStatus == 3);
}

std::vector<uint8_t> bytes(const unsigned char* p, uint32_t length) {
  if (p == nullptr || length == 0) return {};
  return std::vector<uint8_t>(p, p + length);
}

// Copies a stored answer into the request's buffers; false when it does not fit.
template <class Request>
bool replay(const StoredAnswer& a, Request& r) {
  if (a.data.size() < r.dataLength || a.sense.size() != r.senseLength) return false;
  if (r.dataLength != 0 && r.dataBuffer != nullptr) std::memcpy(r.dataBuffer, a.data.data(), r.dataLength);
  if (a.data.size() == r.dataLength) {
    if (r.senseLength != 0 && r.senseBuffer != nullptr)
      std::memcpy(r.senseBuffer, a.sense.data(), r.senseLength);
    r.scsiStatus = a.scsiStatus;
    r.commandStatus = a.commandStatus;
  } else {
    if (r.senseLength != 0 && r.senseBuffer != nullptr) std::memset(r.senseBuffer, 0, r.senseLength);
    r.scsiStatus = 0;
    r.commandStatus = 3;  // the stored answer was longer: an overrun
  }
  r.lowLevelStatus = 0;
  return true;
}

template <class Request>
StoredAnswer record(const Request& r) {
  StoredAnswer a;
  a.data = bytes(r.dataBuffer, r.dataLength);
  a.sense = bytes(r.senseBuffer, r.senseLength);
  a.scsiStatus = r.scsiStatus;
  a.commandStatus = r.commandStatus;
  return a;
}

}  // namespace

bool isUncachedBMICOpcode(uint8_t opcode) {
  // The first block of a logical drive is media data; key material is
  // never kept either.
  return opcode == 0x20 || Core::SysMod::isKeyMaterialBmicOpcode(opcode);
}

bool isUncachedSCSIOpcode(uint8_t opcode) {
  switch (opcode) {
    case 0x08:  // READ(6)
    case 0x28:  // READ(10)
    case 0x88:  // READ(16)
    case 0x3C:  // READ BUFFER
    case 0x03:  // REQUEST SENSE
    case 0xA3:  // REPORT SUPPORTED OPERATION CODES
      return true;
    default:
      return Core::SysMod::isKeyMaterialScsiOpcode(opcode);  // access keys, security payloads
  }
}

bool GetCommandCacheState() {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.enabled;
}

void SetCommandCacheState(bool enabled) {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.enabled != enabled) s.adapters.clear();
  s.enabled = enabled;
  if (!enabled) s.defaultFlag = false;
}

bool GetDefaultCacheFlag() {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.defaultFlag;
}

void SetDefaultCacheFlag(bool enabled) {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.defaultFlag = enabled;
}

bool IsValidDeviceHandle(const std::string& handle) {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return adapterFor(s, handle) != nullptr;
}

bool GetCacheStateForDevice(const std::string& handle) {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  const AdapterState* a = adapterFor(s, handle);
  return a != nullptr && a->enabled;
}

bool GetCacheHasContentsForDevice(const std::string& handle) {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  const AdapterState* a = adapterFor(s, handle);
  return a != nullptr && (!a->bmic.empty() || !a->scsi.empty());
}

void SetCacheStateForDevice(const std::string& handle, bool enabled) {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  AdapterState* a = adapterFor(s, handle);
  if (a == nullptr || a->enabled == enabled) return;
  if (!enabled) empty(*a);
  a->enabled = enabled;
}

void ClearCacheContentsForDevice(const std::string& handle) {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  AdapterState* a = adapterFor(s, handle);
  if (a != nullptr && a->enabled) empty(*a);
}

void EmptyCacheFor(const std::string& handle) {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (AdapterState* a = adapterFor(s, handle)) empty(*a);
}

void InsertCacheState(const std::string& handle) {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  const std::string key = Core::SysMod::getDeviceUniqueKey(handle);
  if (s.adapters.count(key) == 0) s.adapters[key].enabled = s.defaultFlag;
}

void ClearModRootCache() {
  CacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.adapterList.valid = false;
  for (auto& l : s.adapterList.lists) l.clear();
}

bool ProcessBMICCommand(const std::string& handle, BMICRequest& request, bool passThrough,
                        bool noCache) {
  CacheState& s = state();
  const uint64_t key = bmicKey(request);
  const bool cacheable = !passThrough && !isUncachedBMICOpcode(request.command);
  {
    std::unique_lock<std::mutex> guard(s.lock);
    AdapterState* a = activeAdapter(s, handle);
    if (a == nullptr) {
      guard.unlock();
      return SysMod::Command::SendBMICCommand(handle, request);
    }
    if (request.direction != TRANSFER_IN) {
      empty(*a);
      guard.unlock();
      return SysMod::Command::SendBMICCommand(handle, request);
    }
    if (cacheable) {
      auto it = a->bmic.find(key);
      if (it != a->bmic.end() && it->second.blockCount == request.blockCount &&
          replay(it->second, request))
        return true;
    }
  }
  const bool delivered = SysMod::Command::SendBMICCommand(handle, request);
  if (!delivered || noCache || !cacheable || !cleanAnswer(request.scsiStatus, request.commandStatus))
    return delivered;
  StoredAnswer answer = record(request);
  answer.blockCount = request.blockCount;
  std::lock_guard<std::mutex> guard(s.lock);
  if (AdapterState* a = activeAdapter(s, handle)) a->bmic[key] = std::move(answer);
  return delivered;
}

bool ProcessSCSICommand(const std::string& handle, SCSIRequest& request, bool passThrough,
                        bool noCache) {
  CacheState& s = state();
  const uint8_t opcode = request.cdb != nullptr && request.cdbLength > 0 ? request.cdb[0] : 0;
  bool cacheable = !passThrough && !isUncachedSCSIOpcode(opcode);
  if (opcode == 0x26 && request.cdbLength >= 7 && isUncachedBMICOpcode(request.cdb[6]))
    cacheable = false;
  std::string key;
  {
    std::unique_lock<std::mutex> guard(s.lock);
    AdapterState* a = activeAdapter(s, handle);
    if (a == nullptr) {
      guard.unlock();
      return SysMod::Command::SendSCSICommand(handle, request);
    }
    if (request.direction != TRANSFER_IN) {
      empty(*a);
      guard.unlock();
      return SysMod::Command::SendSCSICommand(handle, request);
    }
    if (cacheable) {
      key = scsiKey(handle, request);
      auto it = a->scsi.find(key);
      if (it != a->scsi.end() && replay(it->second, request)) return true;
    }
  }
  const bool delivered = SysMod::Command::SendSCSICommand(handle, request);
  if (!delivered || noCache || !cacheable || !cleanAnswer(request.scsiStatus, request.commandStatus))
    return delivered;
  StoredAnswer answer = record(request);
  std::lock_guard<std::mutex> guard(s.lock);
  if (AdapterState* a = activeAdapter(s, handle)) a->scsi[key] = std::move(answer);
  return delivered;
}

bool ProcessATACommand(const std::string& handle, SysMod::Command::ATARequest& request,
                       bool /*passThrough*/, bool /*noCache*/) {
  invalidate(handle);
  return SysMod::Command::SendATACommand(handle, request);
}

bool ProcessNVMECommand(const std::string& handle, SysMod::Command::NVMERequest& request) {
  invalidate(handle);
  return SysMod::Command::SendNVMECommand(handle, request);
}

bool ProcessSMPCommand(const std::string& handle, SysMod::Command::SMPRequest& request) {
  invalidate(handle);
  return SysMod::Command::SendSMPCommand(handle, request);
}

bool ProcessLogicalIOCommand(const std::string& handle,
                             SysMod::Command::LogicalIORequest& request) {
  if (request.direction != TRANSFER_IN) invalidate(handle);  // block reads are never kept
  return SysMod::Command::SendLogicalIOCommand(handle, request);
}

bool ProcessCSMICommand(const std::string& handle, SysMod::Command::CSMIRequest& request) {
  invalidate(handle);
  return SysMod::Command::SendCSMICommand(handle, request);
}

bool ProcessRegNewDisk(const std::string& handle) {
  invalidate(handle);
  return SysMod::Command::SendRegNewDiskMessage(handle);
}

int32_t ProcessStorageAdapterIterator(Common::list<std::string>& arrayControllers,
                                      Common::list<std::string>& csmiAdapters,
                                      Common::list<std::string>& nvmeDevices,
                                      Common::list<std::string>& otherAdapters,
                                      SysMod::Discovery::StorageAdapterDiscoveryPredicate& predicate) {
  CacheState& s = state();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.enabled && s.adapterList.valid) {
      arrayControllers = s.adapterList.lists[0];
      csmiAdapters = s.adapterList.lists[1];
      nvmeDevices = s.adapterList.lists[2];
      otherAdapters = s.adapterList.lists[3];
      return 0;
    }
  }
  if (!GetCommandCacheState())
    return SysMod::Discovery::DiscoverStorageAdapters(arrayControllers, csmiAdapters, nvmeDevices,
                                                      otherAdapters, predicate);
  Common::list<std::string> found[4];
  const int32_t count =
      SysMod::Discovery::DiscoverStorageAdapters(found[0], found[1], found[2], found[3], predicate);
  for (const std::string& handle : found[0]) InsertCacheState(handle);
  {
    std::lock_guard<std::mutex> guard(s.lock);
    for (int i = 0; i < 4; ++i) s.adapterList.lists[i] = found[i];
    s.adapterList.valid = true;
  }
  arrayControllers = found[0];
  csmiAdapters = found[1];
  nvmeDevices = found[2];
  otherAdapters = found[3];
  return count;
}

uint32_t ProcessPhysicalDeviceIterator(const std::string& handle,
                                       SysMod::Discovery::DeviceHandleMap& devices) {
  CacheState& s = state();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    AdapterState* a = activeAdapter(s, handle);
    if (a != nullptr && a->physicalValid) {
      devices = a->physical;
      return a->physicalCount;
    }
  }
  SysMod::Discovery::DeviceHandleMap found;
  const uint32_t count = SysMod::Discovery::DiscoverUnmaskedPhysicalDevices(handle, found);
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (AdapterState* a = activeAdapter(s, handle)) {
      a->physical = found;
      a->physicalCount = count;
      a->physicalValid = true;
    }
  }
  devices = found;
  return count;
}

uint32_t ProcessLogicalDeviceIterator(const std::string& handle, Common::list<std::string>& external,
                                      Common::map<uint16_t, std::string>& local) {
  CacheState& s = state();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    AdapterState* a = activeAdapter(s, handle);
    if (a != nullptr && a->logicalValid) {
      external = a->external;
      local = a->local;
      return a->logicalCount;
    }
  }
  Common::list<std::string> foundExternal;
  Common::map<uint16_t, std::string> foundLocal;
  const uint32_t count =
      SysMod::Discovery::DiscoverUnmaskedLogicalDevices(handle, foundExternal, foundLocal);
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (AdapterState* a = activeAdapter(s, handle)) {
      a->external = foundExternal;
      a->local = foundLocal;
      a->logicalCount = count;
      a->logicalValid = true;
    }
  }
  external = foundExternal;
  local = foundLocal;
  return count;
}

uint32_t ProcessStorageVolumeIterator(const std::string& handle, Common::list<std::string>& volumes) {
  CacheState& s = state();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    AdapterState* a = activeAdapter(s, handle);
    if (a != nullptr && a->volumesValid) {
      volumes = a->volumes;
      return a->volumeCount;
    }
  }
  Common::list<std::string> found;
  const uint32_t count = SysMod::Discovery::DiscoverStorageVolumes(handle, found);
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (AdapterState* a = activeAdapter(s, handle)) {
      a->volumes = found;
      a->volumeCount = count;
      a->volumesValid = true;
    }
  }
  volumes = found;
  return count;
}

bool ProcessMaskedPhysicalDevice(const std::string& handle, uint16_t index,
                                 SysMod::Discovery::EnPhysicalDeviceType type,
                                 Common::list<std::string>& devices) {
  return SysMod::Discovery::DiscoverMaskedPhysicalDevice(handle, index, type, devices);
}

uint32_t ProcessMaskedLogicalDevice(const std::string& handle, uint16_t index,
                                    Common::map<uint16_t, std::string>& local) {
  if (local.find(index) != local.end()) return 0;
  return SysMod::Discovery::DiscoverMaskedLogicalDevice(handle, index, local);
}

}  // namespace Interface::CommandMod
