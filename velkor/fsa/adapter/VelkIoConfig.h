// The configuration cache of adapters that speak the logical/physical device
// command set: one record per physical device, per logical device and per
// segment, linked into a tree, kept per open adapter.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerLists.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

// kLogDevInfoSize (432, VELKIO_LOGDEV_INFO_S) comes from the container layer.
inline constexpr size_t kPhyDevInfoSize = 440;   // VELKIO_PHYDEV_INFO_S
inline constexpr size_t kSegmentInfoSize = 32;   // VELKIO_SEGMENT64_INFO_S
// Physical-device record bytes: the firmware's device type (1 to 4) and the
// spare flags (0x4: global hot spare).
inline constexpr size_t kPhyDevTypeByte = 4;
inline constexpr size_t kPhyDevSpareFlagsByte = 5;
inline constexpr uint8_t kPhyDevGlobalSpare = 0x4;
inline constexpr uint32_t kMaxPhysicalDevices = 1024;

inline constexpr unsigned kCtGetPhyDevList = 247;
inline constexpr unsigned kCtGetPhyDevInfo = 248;
inline constexpr unsigned kCtGetLogDevSegment64List = 249;

class FsaVelkIoSegmentInfo;

class FsaVelkIoPhyDevInfo {
 public:
  explicit FsaVelkIoPhyDevInfo(common::ByteView record);
  uint32_t handle() const;  // at 8
  void AppendSegment(FsaVelkIoSegmentInfo* segment) { segments.push_back(segment); }

  uint8_t record[kPhyDevInfoSize] = {};
  std::vector<FsaVelkIoSegmentInfo*> segments;  // not owned
};

class FsaVelkIoLogDevInfo {
 public:
  explicit FsaVelkIoLogDevInfo(common::ByteView record);
  uint32_t hLogDev() const;        // at 16
  uint32_t containerNum() const;   // at 20
  uint64_t uid() const;            // at 24
  uint32_t raidType() const;       // at 48
  int32_t hParentLogDev() const;   // at 52, -1 for a top-level device
  uint32_t numChildren() const;    // at 56
  void AppendSegment(std::unique_ptr<FsaVelkIoSegmentInfo> segment);
  void AddSecondLevel(FsaVelkIoLogDevInfo* child);

  uint8_t record[kLogDevInfoSize] = {};
  FsaVelkIoLogDevInfo* parent = nullptr;
  std::vector<std::unique_ptr<FsaVelkIoSegmentInfo>> segments;
  std::vector<FsaVelkIoLogDevInfo*> children;  // not owned
};

class FsaVelkIoAdapterConfig;

class FsaVelkIoSegmentInfo {
 public:
  FsaVelkIoSegmentInfo(FsaVelkIoAdapterConfig& cache, FsaVelkIoLogDevInfo* logDev,
                       common::ByteView record);
  uint32_t physicalHandle() const;  // at 0
  void FindPhyDevInfo(FsaVelkIoAdapterConfig& cache);

  uint8_t record[kSegmentInfoSize] = {};
  FsaVelkIoLogDevInfo* logDev = nullptr;
  FsaVelkIoPhyDevInfo* phyDev = nullptr;
};

class FsaVelkIoAdapterConfig {
 public:
  explicit FsaVelkIoAdapterConfig(FSAAPI_CONTEXT* context) : context_(context) {}

  FSA_STATUS GetConfig();
  FSA_STATUS GetPhyDevInfo();
  FSA_STATUS GetLogDevInfo();
  FSA_STATUS GetSegmentInfo(FsaVelkIoLogDevInfo* logDev);
  FSA_STATUS GetSingleLogDevInfo(uint32_t handle);
  FSA_STATUS GetSinglePhyDevInfo(uint32_t handle, unsigned position);
  uint32_t GetPhysicalDeviceCount();
  void DeleteAll();

  const std::vector<std::unique_ptr<FsaVelkIoPhyDevInfo>>& physical() const { return physical_; }
  const std::vector<std::unique_ptr<FsaVelkIoLogDevInfo>>& topLevel() const { return topLevel_; }
  const std::vector<std::unique_ptr<FsaVelkIoLogDevInfo>>& secondLevel() const { return secondLevel_; }

 private:
  void linkAndReadSegments(FSA_STATUS* result);
  void addLogical(std::unique_ptr<FsaVelkIoLogDevInfo> entry);
  void traceMissingHandle(const FsaVelkIoLogDevInfo& entry, const char* name);
  FSA_STATUS readIdList(uint32_t* count);

  FSAAPI_CONTEXT* context_;
  std::vector<uint32_t> idList_;
  std::vector<std::unique_ptr<FsaVelkIoPhyDevInfo>> physical_;
  std::vector<std::unique_ptr<FsaVelkIoLogDevInfo>> topLevel_;
  std::vector<std::unique_ptr<FsaVelkIoLogDevInfo>> secondLevel_;
};

// The firmware status of a VelkIo command as an FSA status: 218 (and 282 for
// single physical devices) 1, 219 12, 226 6, anything else 37.
FSA_STATUS velkIoStatus(uint32_t status, bool physical = false);

// Context entry points: 31 without the command set (supported options 2 bit 3).
FSA_STATUS GetVelkIoConfig(FSAAPI_CONTEXT* context);
FSA_STATUS GetSingleLogDevConfig(FSAAPI_CONTEXT* context, uint32_t handle);
FSA_STATUS GetSinglePhyDevConfig(FSAAPI_CONTEXT* context, uint32_t handle, unsigned position);
// The number of physical devices (at most 1024); 0 without the command set.
uint32_t GetPhysicalDeviceCount(FSAAPI_CONTEXT* context);
// The cache of a context, or null when none was made.
FsaVelkIoAdapterConfig* velkIoConfigOf(FSAAPI_CONTEXT* context);
