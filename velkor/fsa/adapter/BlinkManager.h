// Makes drives' activity lights flicker so that an administrator can find
// them: one worker thread per blinking drive reads three random 512-byte
// blocks per tick (about a second, on the platform clock) for a number of
// ticks. Every worker is joined by the manager; a worker that ends, for
// whatever reason, takes its drive out of the list.
//
// Offers: FSA_BLINK_MANAGER, fsaBlinkManager.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/transport/FsaStatus.h"

class FSAAPI_CONTEXT;

class FSA_BLINK_MANAGER {
 public:
  FSA_BLINK_MANAGER() = default;
  // Ends every worker at its next tick and joins it.
  ~FSA_BLINK_MANAGER();
  FSA_BLINK_MANAGER(const FSA_BLINK_MANAGER&) = delete;
  FSA_BLINK_MANAGER& operator=(const FSA_BLINK_MANAGER&) = delete;

  // seconds: ticks to run; 0 stops a blinking drive; 0xFFFFFFFF until
  // stopped. Raises the existence check's status, or 493.
  int BlinkDrive(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE& device, uint32_t seconds);
  bool IsDriveBlinking(const FSA_STORAGE_DEVICE& device) const;
  int WorkerCount() const;
  // Joins every worker; each ends when its ticks run out (callers use it
  // only for drives blinking for a limited time, or after stopping them).
  void JoinWorkers();

  static constexpr uint32_t kForever = 0xFFFFFFFFu;
  static constexpr unsigned kReadsPerTick = 3;
  static constexpr unsigned kReadPauseMs = 333;

 private:
  struct Entry {
    uint32_t secondsLeft = 0;
    FSA_STORAGE_DEVICE device;
  };
  static bool same(const FSA_STORAGE_DEVICE& a, const FSA_STORAGE_DEVICE& b) {
    return a.busNumber == b.busNumber && a.target == b.target && a.lun == b.lun;
  }
  Entry* locate(const FSA_STORAGE_DEVICE& device) const;
  void unlink(Entry* entry);
  void worker(Entry* entry);

  mutable std::recursive_mutex mutex_;
  std::list<std::unique_ptr<Entry>> entries_;  // newest first
  std::list<std::thread> workers_;
  int workerCount_ = 0;
  FSAAPI_CONTEXT* context_ = nullptr;
};

// The open adapter's manager (made on first use).
FSA_BLINK_MANAGER& fsaBlinkManager(FSAAPI_CONTEXT& context);
