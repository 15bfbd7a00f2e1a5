// What the container layer reads of an adapter's configuration cache on
// adapters that report their configuration as logical and physical devices:
// the cached physical devices and the top-level and second-level logical
// devices with their segments. The adapter layer builds and owns the cache
// and lends it to the context's container state (FsaContainerState).
//
// The cache itself (FsaVelkIoAdapterConfig and its device classes) lives in
// the adapter layer above; these views carry their own names so that the
// program never holds two classes of one name.
//
// Offers:
//   CachedPhyDevView, CachedSegmentView, CachedLogDevView
//   ConfigCacheView   the cache's lists
//   FsaContainerOsView       the OS layer's view of a container (usage,
//                            drive letter, host disk number)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CachedPhyDevView {
  std::vector<uint8_t> record;  // the firmware's physical-device record
  uint8_t deviceType = 0;       // 1 to 4
};

struct CachedSegmentView {
  uint32_t hPhyDev = 0xFFFFFFFF;
  uint32_t hLogDev = 0xFFFFFFFF;
  uint16_t stripeOrder = 0;
  uint32_t flags = 0;
  uint64_t startBlock = 0;
  uint64_t numBlocks = 0;
  const CachedPhyDevView* phyDev = nullptr;
};

struct CachedLogDevView {
  std::vector<uint8_t> record;  // 432-byte VELKIO_LOGDEV_INFO_S
  std::vector<CachedSegmentView> segments;
};

class ConfigCacheView {
 public:
  virtual ~ConfigCacheView() = default;
  virtual std::vector<CachedPhyDevView>& physicalDevices() = 0;
  virtual std::vector<CachedLogDevView>& topLevelLogicalDevices() = 0;
  virtual std::vector<CachedLogDevView>& secondLevelLogicalDevices() = 0;
};

class FsaContainerOsView {
 public:
  virtual ~FsaContainerOsView() = default;
  virtual int usage(uint32_t container) = 0;
  virtual char driveLetter(uint32_t container) = 0;
  virtual int diskNumber(uint32_t container) = 0;
};
