// A fixture machine for the event and task tests: the healthy adapter with
// its description changed per test, opened with or without its event
// thread. Waits on other threads are bounded spins (no sleeps).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "emulator/machine/Clock.h"
#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "velkor/fsa/adapter/AdapterEvents.h"
#include "velkor/fsa/transport/HandleTable.h"

namespace fsa_events {

using fsa_emulated::json;

class EventMachine : public ::testing::Test {
 protected:
  // The adapter's description after `change`, on a new machine.
  void load(const std::function<void(json& adapter)>& change = {}) {
    json d = fsa_emulated::healthy();
    if (change) change(d["controllers"][0]);
    if (h_ != nullptr) FsaCloseAdapter(h_);
    h_ = nullptr;
    guard_.reset();
    machine_.reset();
    machine_ = std::make_unique<testsupport::TempMachine>(d.dump());
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  }
  FSA_STATUS open(int access, bool eventThread) {
    return FsaOpenAdapter2A("kel0", nullptr, 20884, access, 1, nullptr, nullptr, &h_, nullptr, eventThread ? 0 : 1);
  }
  void TearDown() override {
    if (h_ != nullptr) FsaCloseAdapter(h_);
    h_ = nullptr;
  }
  FSAAPI_CONTEXT* context() { return UtilGetContextFromHandle(h_); }
  uint64_t count(const char* name) { return guard_->os().machine().counters().opcodeCount("fsa", name); }
  int64_t nowMs() { return guard_->os().machine().clock().realtime() / 1000000; }

  std::unique_ptr<testsupport::TempMachine> machine_;
  std::unique_ptr<testsupport::EmulatedOsGuard> guard_;
  FsaHandle h_ = nullptr;
};

// Spins (yielding) until done() or a bound of tries: another thread's work
// is awaited without sleeping and without an unbounded loop.
inline bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 2000000; ++i) {
    if (done()) return true;
    std::this_thread::yield();
  }
  return done();
}

inline json notify(uint32_t type, std::vector<uint32_t> words = {0, 0, 0}) {
  return json{{"kind", "notify"}, {"type", type}, {"words", words}};
}

}  // namespace fsa_events
