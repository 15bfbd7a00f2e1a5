// The state of one open adapter handle.
//
// Offers:
//   FSA_ACCESS / FSA_ACC_...   the access modes of an open.
//   FSAAPI_CONTEXT             per-handle adapter state: access mode, adapter
//                              list, paused and busy flags, the adapter mutex,
//                              the open node (FAUX_COMM_CONTEXT), the FIB
//                              limits and option words the transport reads,
//                              and adapterState: the records of the layers
//                              above (general information, caches), owned by
//                              the context and freed with it.
//   FSA_PARTITION_LAYOUT_CACHE a buffer that lives for one public call.
//   FsaAdapterState            base of the layers' records.
//   setLargeFibs               the FIB size, size field and payload limits.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "velkor/fsa/transport/Mutex.h"

using FSA_ACCESS = int32_t;
inline constexpr FSA_ACCESS FSA_ACC_READ_ONLY = 0;
inline constexpr FSA_ACCESS FSA_ACC_READ_WRITE = 1;
inline constexpr FSA_ACCESS FSA_ACC_LL_READ_ONLY = 2;
inline constexpr FSA_ACCESS FSA_ACC_LL_READ_WRITE = 3;
inline constexpr FSA_ACCESS FSA_ACC_SNAPSHOT = 4;
inline constexpr FSA_ACCESS FSA_ACC_LL_SNAPSHOT = 5;
inline constexpr FSA_ACCESS FSA_ACC_UTILITY = 6;
inline constexpr FSA_ACCESS FSA_ACC_UNKNOWN = 7;
inline constexpr FSA_ACCESS FSA_KEL_CLUSTER_MANAGER = 8;
inline constexpr FSA_ACCESS FSA_KEL_LL_CLUSTER_MANAGER = 9;

// An adapter handle: a pointer-sized number, 4096 upward.
using FsaHandle = void*;
inline FsaHandle fsaHandleFromValue(uint64_t value) {
  return reinterpret_cast<FsaHandle>(static_cast<uintptr_t>(value));
}
inline uint64_t fsaHandleValue(FsaHandle handle) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
}

// The OS layer's view of an open adapter.
struct FAUX_COMM_CONTEXT {
  int fd = -1;                 // the open node
  std::string adapterName;     // short name, lower case ("kel0")
  int scsiHostNumber = -1;     // filled by the node check
  std::unique_ptr<CMutexHandle> aifMutex;
};

class FSA_PARTITION_LAYOUT_CACHE {
 public:
  FSA_PARTITION_LAYOUT_CACHE() : mutex_(faos_CreateMutex(nullptr)) {}
  // Frees the buffer under the cache's mutex.
  void FreePartitionLayoutCache();
  // The buffer of this call (empty when none was made).
  std::vector<uint8_t>& buffer() { return buffer_; }
  CMutexHandle* mutex() { return mutex_.get(); }

 private:
  std::unique_ptr<CMutexHandle> mutex_;
  std::vector<uint8_t> buffer_;
};

// Base of the records that the layers above keep per context.
class FsaAdapterState {
 public:
  virtual ~FsaAdapterState() = default;
};

struct FsaAdapterListEntry {
  FsaHandle handle = nullptr;
  uint32_t serial0 = 0;
  uint32_t serial1 = 0;
};

class FSAAPI_CONTEXT {
 public:
  FSAAPI_CONTEXT();
  virtual ~FSAAPI_CONTEXT();
  FSAAPI_CONTEXT(const FSAAPI_CONTEXT&) = delete;
  FSAAPI_CONTEXT& operator=(const FSAAPI_CONTEXT&) = delete;

  // Large FIBs: 2048 / 2016 / 1984 / 448, else 512 / 480 / 432 / 432.
  void setLargeFibs(bool large);

  FsaHandle handle = nullptr;
  FSA_ACCESS accessMode = FSA_ACC_READ_ONLY;
  uint32_t scsiMethod = 0;
  uint32_t clientBuild = 0;
  std::array<FsaAdapterListEntry, 16> adapterList{};
  uint32_t adapterListCount = 0;
  std::atomic<uint32_t> pausedFlag{0};
  std::array<uint32_t, 10> channelKinds{};
  std::unique_ptr<CMutexHandle> adapterMutex;  // "KavoWrapperMutex" + adapter name
  std::atomic<uint32_t> busyFlag{0};
  std::unique_ptr<FAUX_COMM_CONTEXT> comm;
  FSA_PARTITION_LAYOUT_CACHE partitionLayoutCache;
  uint32_t noHostDriver = 0;
  std::array<uint8_t, 340> raid6Options{};
  uint32_t optionFlags = 0;
  std::vector<uint8_t> connectorMap;  // empty: no map was read
  uint32_t jbodSupported = 0;
  uint32_t containerCount = 0;
  // Set when the firmware said its containers changed: the container
  // layer's cached table must be read again before it is used.
  std::atomic<bool> containerCacheStale{false};
  // Guards the container layer's cached table: the event thread reads it
  // (for the unique id of a container an event names) while the command
  // thread may be rebuilding it. Recursive: a rebuild may run under it.
  std::recursive_mutex containerCacheMutex;
  std::array<uint8_t, 480> dynamicAdapterProperties{};

  // What the open learns about the adapter that the transport reads.
  uint32_t fibSize = 512;                 // FIB size handed to the driver
  uint32_t fibSizeField = 480;            // the Size field of a full request
  uint32_t maxRequestPayload = 432;       // container command payload limit
  uint32_t enclosurePayloadLimit = 432;
  uint32_t adapterInfoOptions = 0;        // FIB 703 data offset 80
  uint32_t supplementFeatureBits = 0;     // FIB 706 data offset 36
  uint32_t supplementOptions2 = 0;        // FIB 706 data offset 144
  uint32_t supplementOptions3 = 0;        // FIB 706 data offset 196
  uint32_t adapterSerial = 0;
  uint32_t busCount = 0;
  uint32_t highestTarget = 0;

  // The records of the layers above (general information, caches).
  std::unique_ptr<FsaAdapterState> adapterState;
  // The container layer's lists and caches (velkor/fsa/containers).
  std::unique_ptr<FsaAdapterState> containerState;
  // The adapter layer's event channels, event thread, task callbacks and
  // blink workers. Declared last so that it goes first: its threads end
  // while the node and the caches they use still exist.
  std::unique_ptr<FsaAdapterState> eventState;
};

// Supplement feature bits the transport tests.
inline constexpr uint32_t kFsaFeatureMarkAnswerCapacity = 0x2000;   // bit 13
inline constexpr uint32_t kFsaFeatureLargeTransfer = 0x20000;       // bit 17
inline constexpr uint32_t kFsaFeatureWideDeviceHandles = 0x200000;  // bit 21
// Adapter information options bit: large FIBs.
inline constexpr uint32_t kFsaOptionLargeFibs = 0x8000;             // bit 15
