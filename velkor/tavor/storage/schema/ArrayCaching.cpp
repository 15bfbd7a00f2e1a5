// The SSD-caching limits of each controller, from its attributes.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

namespace {

namespace AC = Interface::StorageMod::ArrayController;

struct Group {
  const char* type;
  const char* fixedHeaderSize;
  const char* bytesPerCacheLine;
  const char* dataVolumesPerCacheVolume;
  const char* maxCacheVolumeBits;
  const char* maxDataVolumeBits;
};

// The controller's four attribute groups, one per described algorithm.
const Group kGroups[4] = {
    {AC::ATTR_NAME_SSD_CACHING_ALGO0_TYPE, AC::ATTR_NAME_SSD_CACHING_ALGO0_FIXED_HEADER_SIZE,
     AC::ATTR_NAME_SSD_CACHING_ALGO0_BYTES_PER_CACHE_LINE, AC::ATTR_NAME_SSD_CACHING_ALGO0_DATAVOLS_PER_CACHEVOL,
     AC::ATTR_NAME_SSD_CACHING_ALGO0_MAXCACHEVOL_BITS, AC::ATTR_NAME_SSD_CACHING_ALGO0_MAXDATAVOL_BITS},
    {AC::ATTR_NAME_SSD_CACHING_ALGO1_TYPE, AC::ATTR_NAME_SSD_CACHING_ALGO1_FIXED_HEADER_SIZE,
     AC::ATTR_NAME_SSD_CACHING_ALGO1_BYTES_PER_CACHE_LINE, AC::ATTR_NAME_SSD_CACHING_ALGO1_DATAVOLS_PER_CACHEVOL,
     AC::ATTR_NAME_SSD_CACHING_ALGO1_MAXCACHEVOL_BITS, AC::ATTR_NAME_SSD_CACHING_ALGO1_MAXDATAVOL_BITS},
    {AC::ATTR_NAME_SSD_CACHING_ALGO2_TYPE, AC::ATTR_NAME_SSD_CACHING_ALGO2_FIXED_HEADER_SIZE,
     AC::ATTR_NAME_SSD_CACHING_ALGO2_BYTES_PER_CACHE_LINE, AC::ATTR_NAME_SSD_CACHING_ALGO2_DATAVOLS_PER_CACHEVOL,
     AC::ATTR_NAME_SSD_CACHING_ALGO2_MAXCACHEVOL_BITS, AC::ATTR_NAME_SSD_CACHING_ALGO2_MAXDATAVOL_BITS},
    {AC::ATTR_NAME_SSD_CACHING_ALGO3_TYPE, AC::ATTR_NAME_SSD_CACHING_ALGO3_FIXED_HEADER_SIZE,
     AC::ATTR_NAME_SSD_CACHING_ALGO3_BYTES_PER_CACHE_LINE, AC::ATTR_NAME_SSD_CACHING_ALGO3_DATAVOLS_PER_CACHEVOL,
     AC::ATTR_NAME_SSD_CACHING_ALGO3_MAXCACHEVOL_BITS, AC::ATTR_NAME_SSD_CACHING_ALGO3_MAXDATAVOL_BITS},
};

// Algorithms 1..4 use entries 0..3; any other value uses the second entry.
std::size_t entryOf(int algorithm) { return algorithm >= 1 && algorithm <= 4 ? algorithm - 1 : 1; }

// The tables by controller unique id, and the one filled last.
struct Tables {
  std::mutex lock;
  std::map<std::string, Array::CachingTable> byController;
  std::string current;
};
Tables& tables() {
  static Tables t;
  return t;
}

template <class T>
T number(const Core::Device& device, const char* name) {
  return Conversion::toNumber<T>(device.getValueFor(name));
}

Array::CachingTable fill(const Core::Device& controller) {
  Array::CachingTable table;
  for (const Group& g : kGroups) {
    if (!controller.hasAttribute(g.type)) continue;
    const uint8_t type = number<uint8_t>(controller, g.type);
    if (type == 0) continue;
    Array::CachingInfo& e = table.entries[entryOf(type)];
    e.fixedHeaderSize = number<uint16_t>(controller, g.fixedHeaderSize);
    e.bytesPerCacheLine = number<uint8_t>(controller, g.bytesPerCacheLine);
    e.dataVolumesPerCacheVolume = number<uint8_t>(controller, g.dataVolumesPerCacheVolume);
    e.maxCacheVolumeBits = number<uint8_t>(controller, g.maxCacheVolumeBits);
    e.maxDataVolumeBits = number<uint8_t>(controller, g.maxDataVolumeBits);
  }
  table.memoryAvailable = number<uint32_t>(controller, AC::ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE);
  table.memoryUsed = number<uint32_t>(controller, AC::ATTR_NAME_SSD_CACHING_MEMORY_USED);
  table.supportedAlgorithms = Array::UpdateAlgorithmList(controller);
  return table;
}

// blocks x 2^bits, or x (2^56 - 1) for 64 bits and more, never above what
// 64 bits hold nor above the 64-bit figure.
uint64_t dataVolumeBlocks(uint64_t blocksPerLine, uint8_t bits) {
  if (bits == 0 || blocksPerLine == 0) return 0;
  using Wide = unsigned __int128;
  const Wide cap = static_cast<Wide>(blocksPerLine) * 0x00FFFFFFFFFFFFFFull;
  const Wide value = bits >= 64 ? cap : std::min<Wide>(static_cast<Wide>(blocksPerLine) << bits, cap);
  return value > static_cast<Wide>(UINT64_MAX) ? UINT64_MAX : static_cast<uint64_t>(value);
}

uint64_t blocksPerLine(uint64_t cacheLineKB) {
  switch (cacheLineKB) {
    case 64: return 128;
    case 128: return 256;
    case 256: return 512;
    default: return 0;
  }
}

}  // namespace

Common::list<uint8_t> Array::UpdateAlgorithmList(const Core::Device& controller) {
  Common::list<uint8_t> algorithms;
  algorithms.push_back(controller.getValueFor(AC::ATTR_NAME_SSD_CACHING_VERSION) == "2" ? 2 : 1);
  return algorithms;
}

void Array::UpdateCachingInfo(Common::shared_ptr<Core::Device> device) {
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
  if (controller.get() == nullptr) return;
  CachingTable table = fill(*controller);
  const std::string key = controller->toString();
  Tables& t = tables();
  std::lock_guard<std::mutex> hold(t.lock);
  t.byController[key] = table;
  t.current = key;
}

Array::CachingTable Array::cachingTableOf(const Core::Device& controller) {
  Tables& t = tables();
  std::lock_guard<std::mutex> hold(t.lock);
  const auto it = t.byController.find(controller.toString());
  return it != t.byController.end() ? it->second : CachingTable();
}

uint64_t Array::MaxCacheLinesByAlgorithm(int algorithm) {
  Tables& t = tables();
  std::lock_guard<std::mutex> hold(t.lock);
  const auto it = t.byController.find(t.current);
  if (it == t.byController.end()) return 0;
  const CachingInfo& e = it->second.entries[entryOf(algorithm)];
  if (e.bytesPerCacheLine == 0 || e.fixedHeaderSize >= it->second.memoryAvailable) return 0;
  return (it->second.memoryAvailable - e.fixedHeaderSize) / e.bytesPerCacheLine;
}

uint64_t Array::MaxDataVolumePossibleBlocks(Common::shared_ptr<Core::Device> device, int algorithm,
                                            uint64_t cacheLineKB) {
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
  Tables& t = tables();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = controller.get() != nullptr ? t.byController.find(controller->toString()) : t.byController.end();
  if (it == t.byController.end()) it = t.byController.find(t.current);
  if (it == t.byController.end()) return 0;
  return dataVolumeBlocks(blocksPerLine(cacheLineKB), it->second.entries[entryOf(algorithm)].maxDataVolumeBits);
}

uint64_t Array::MaxDataVolumePossibleIn512BlocksByAlgo(Common::shared_ptr<Core::Device> controller,
                                                       int algorithm) {
  if (controller.get() == nullptr) return 0;
  const std::string key = controller->toString();
  {
    Tables& t = tables();
    std::lock_guard<std::mutex> hold(t.lock);
    if (t.byController.count(key) == 0) {
      t.byController[key] = fill(*controller);
      t.current = key;
    }
  }
  // Exact comparisons: a short or odd value is simply not true.
  const uint64_t lineKB = controller->hasAttributeAndIs(AC::ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED,
                                                        AC::ATTR_VALUE_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED_TRUE)
                              ? 256
                          : controller->hasAttributeAndIs(AC::ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED,
                                                          AC::ATTR_VALUE_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED_TRUE)
                              ? 128
                              : 64;
  const CachingTable table = cachingTableOf(*controller);
  return dataVolumeBlocks(blocksPerLine(lineKB), table.entries[entryOf(algorithm)].maxDataVolumeBits);
}

}  // namespace Schema
