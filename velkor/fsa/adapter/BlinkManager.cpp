#include "velkor/fsa/adapter/BlinkManager.h"

#include <random>
#include <system_error>

#include "velkor/fsa/adapter/AdapterEvents.h"
#include "velkor/fsa/adapter/FsaEvent.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/DriveSlice.h"
#include "velkor/fsa/devices/DeviceProbe.h"
#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/devices/StorageDevice.h"
#include "velkor/fsa/transport/OsServices.h"
#include "velkor/fsa/transport/Trace.h"

namespace {

constexpr uint32_t kBlinkBlockCountControl = 6;
constexpr unsigned kBlinkBlockCountBytes = 24;
constexpr unsigned kBlinkBlockBytes = 512;

}  // namespace

FSA_BLINK_MANAGER::~FSA_BLINK_MANAGER() {
  {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    for (auto& e : entries_) e->secondsLeft = 0;
  }
  JoinWorkers();
}

void FSA_BLINK_MANAGER::JoinWorkers() {
  std::list<std::thread> joining;
  {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    joining.swap(workers_);
  }
  for (std::thread& t : joining) t.join();
}

FSA_BLINK_MANAGER::Entry* FSA_BLINK_MANAGER::locate(const FSA_STORAGE_DEVICE& device) const {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  for (const auto& e : entries_)
    if (same(e->device, device)) return e.get();
  return nullptr;
}

void FSA_BLINK_MANAGER::unlink(Entry* entry) {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  entries_.remove_if([entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
}

bool FSA_BLINK_MANAGER::IsDriveBlinking(const FSA_STORAGE_DEVICE& device) const { return locate(device) != nullptr; }

int FSA_BLINK_MANAGER::WorkerCount() const {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  return workerCount_;
}

int FSA_BLINK_MANAGER::BlinkDrive(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE& device, uint32_t seconds) {
  FsaApiEntryExit trace("FSA_BLINK_MANAGER::BlinkDrive");
  if (context_ == nullptr) context_ = context;
  FSA_STORAGE_DEVICE_INFO info;
  const FSA_STATUS exists = FsaGetStorageDeviceInfo(context->handle, false, &device, &info);
  if (exists != 1) FsaRaise(exists);
  std::lock_guard<std::recursive_mutex> g(mutex_);
  if (Entry* e = locate(device)) {
    e->secondsLeft = seconds;
    return 1;
  }
  if (seconds == 0) return 1;
  auto entry = std::make_unique<Entry>();
  entry->secondsLeft = seconds;
  entry->device = device;
  Entry* raw = entry.get();
  entries_.push_front(std::move(entry));
  ++workerCount_;
  try {
    workers_.emplace_back(&FSA_BLINK_MANAGER::worker, this, raw);
  } catch (const std::system_error&) {
    --workerCount_;
    unlink(raw);
    FsaRaise(FSA_STS_UX_THREAD_CREATE);
  }
  return 1;
}

void FSA_BLINK_MANAGER::worker(Entry* entry) {
  FsaApiEntryExit trace("FAB_WorkerRoutine");
  FSAAPI_CONTEXT* context = context_;
  uint32_t count = 0;
  int32_t slice = -1;
  try {
    const int32_t id = SCSI_GetInternalID(context, &entry->device);
    slice = CT_GetSliceFromDriveHandle(context, static_cast<uint32_t>(id), 1);
    uint8_t answer[kBlinkBlockCountBytes] = {};
    if (SCSI_sendfib(context, static_cast<uint32_t>(id), kBlinkBlockCountControl, answer, sizeof answer, 0) == 1)
      count = fsaBytes(answer, sizeof answer).u32(0);
  } catch (const FsaRaised&) {
    count = 0;
  }
  // A fixed sequence per worker: which blocks are read does not matter,
  // only that the drive is busy.
  std::minstd_rand blocks;
  while (count != 0) {
    for (unsigned i = 0; i < kReadsPerTick; ++i) {
      faos_Sleep(kReadPauseMs);
      std::this_thread::yield();
      uint8_t data[kBlinkBlockBytes];
      try {
        CT_ReadData(context, data, sizeof data, static_cast<uint32_t>(slice), static_cast<uint32_t>(blocks() % count));
      } catch (const FsaRaised&) {
      }
    }
    std::lock_guard<std::recursive_mutex> g(mutex_);
    if (entry->secondsLeft != kForever && entry->secondsLeft != 0) --entry->secondsLeft;
    if (entry->secondsLeft == 0) break;
  }
  // However the worker ends, its drive no longer blinks.
  std::lock_guard<std::recursive_mutex> g(mutex_);
  unlink(entry);
  --workerCount_;
}

FSA_BLINK_MANAGER& fsaBlinkManager(FSAAPI_CONTEXT& context) {
  FsaEventState& state = fsaEventState(context);
  if (!state.blink) state.blink = std::make_unique<FSA_BLINK_MANAGER>();
  return *state.blink;
}
