// A controller's data object and its Adapter facade over an emulated machine
// with one third-family RAID controller, and what the firmware received.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/support/TempMachine.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace ctlrdata_test {

// One direct command as the firmware received it.
struct Sent {
  uint32_t opcode = 0;
  std::vector<uint8_t> mailbox;
  uint16_t flags = 0;  // 0x10 from the controller, 0x08 to it
  uint32_t length = 0;
  std::vector<uint8_t> dataOut;
  uint8_t status = 0;
};

inline std::vector<Sent> sent() {
  std::vector<Sent> out;
  for (const auto& f : emulator::zorvath::frameLog()) {
    if (f.frameCommand != 5) continue;
    Sent s;
    s.opcode = f.opcode;
    s.mailbox.assign(f.mailbox, f.mailbox + 12);
    const uint8_t* frame = f.packet.data() + 20;
    s.flags = static_cast<uint16_t>((frame[16] | (frame[17] << 8)) & 0x18);
    s.length = static_cast<uint32_t>(frame[20] | (frame[21] << 8) | (frame[22] << 16) |
                                     (uint32_t{frame[23]} << 24));
    s.dataOut = f.dataOut;
    s.status = f.status;
    out.push_back(std::move(s));
  }
  return out;
}

inline std::vector<Sent> sentWith(uint32_t opcode) {
  std::vector<Sent> out;
  for (Sent& s : sent())
    if (s.opcode == opcode) out.push_back(std::move(s));
  return out;
}

inline std::vector<uint8_t> mailbox(std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
  std::vector<uint8_t> m(12, 0);
  for (auto [i, v] : bytes) m[i] = v;
  return m;
}

inline std::string hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  char buf[4];
  for (uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02x ", b);
    out += buf;
  }
  return out;
}

// Bytes as hex text with single spaces between them ("0a 1b").
inline std::string spacedHex(const uint8_t* p, size_t n) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", p[i]);
    out += buf;
  }
  return out;
}
inline std::string spacedHex(const std::vector<uint8_t>& v) {
  return spacedHex(v.data(), v.size());
}

// The frames of one opcode that the firmware received, in order.
inline std::vector<const emulator::zorvath::ReceivedFrame*> framesWith(uint32_t opcode) {
  std::vector<const emulator::zorvath::ReceivedFrame*> out;
  for (const auto& f : emulator::zorvath::frameLog())
    if (f.opcode == opcode) out.push_back(&f);
  return out;
}

// A third-family controller on host 2: `extra` members merged into it.
inline nlohmann::json controllerWith(const nlohmann::json& extra) {
  nlohmann::json ctrl = {{"family", "zorvath"}, {"host", 2}, {"pci", "0000:3b:00.0"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) ctrl[it.key()] = it.value();
  return ctrl;
}

// A machine of one controller: `extra` members are merged into the
// controller, `faults` (the machine's injected faults) added when not null.
inline std::string machineWith(const nlohmann::json& extra,
                               const nlohmann::json& faults = nullptr) {
  nlohmann::json m = {{"controllers", {controllerWith(extra)}}};
  if (!faults.is_null()) m["faults"] = faults;
  return m.dump();
}

// An emulated machine and the first controller discovered on it.
class EmulatedController : public ::testing::Test {
 protected:
  // The machine of `description`, in place of the previous one.
  void openMachine(const std::string& description) {
    releaseController();
    machine_ = std::make_unique<testsupport::TempMachine>(description);
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
  }
  // Discovers the machine's controllers and makes the first.
  void openFirstController() {
    tolmar::ControllerMgmt::getInstance(255);
    ids_.reset(tolmar::LinuxControllerMgmt::getInstance()->discoverCtrlIds());
    ASSERT_TRUE(ids_);
    ASSERT_GE(ids_->getCount(), 1);
    ctrl_.reset(tolmar::LinuxControllerMgmt::getInstance()->createController(ids_->get(0)));
    ASSERT_TRUE(ctrl_);
  }
  void openController(const std::string& description) {
    openMachine(description);
    openFirstController();
  }
  void TearDown() override { releaseController(); }
  // The controller and the discovered ids; the machine stays.
  void closeController() {
    ctrl_.reset();
    if (ids_)
      for (uint16_t i = 0; i < ids_->getCount(); ++i) delete ids_->get(i);
    ids_.reset();
  }
  // Everything of the previous machine, the guard last.
  void releaseController() {
    closeController();
    guard_.reset();
    machine_.reset();
  }

  std::unique_ptr<testsupport::TempMachine> machine_;
  std::unique_ptr<testsupport::EmulatedOsGuard> guard_;
  std::unique_ptr<tolmar::ArrayList<tolmar::ControllerId*>> ids_;
  std::unique_ptr<tolmar::Controller> ctrl_;
};

// The controller's data object and its facade, with an empty frame log.
class EmulatedAdapter : public EmulatedController {
 protected:
  void openAdapter(const std::string& description) {
    releaseAdapter();
    openController(description);
    if (ctrl_) freshAdapter();
  }
  // A new controller data object (empty caches) on the same controller.
  void freshAdapter() {
    adapter_.reset();
    data_ = new tolmar::AdapterDataKfx(ctrl_.get(), nullptr);
    adapter_ = std::make_unique<tolmar::Adapter>(data_, ctrl_.get());
    emulator::zorvath::clearFrameLog();
  }
  void releaseAdapter() {
    adapter_.reset();
    data_ = nullptr;
  }
  void TearDown() override {
    releaseAdapter();
    EmulatedController::TearDown();
  }
  tolmar::Adapter& a() { return *adapter_; }

  tolmar::AdapterDataKfx* data_ = nullptr;  // owned by the facade
  std::unique_ptr<tolmar::Adapter> adapter_;
};

class ControllerData : public EmulatedAdapter {
 protected:
  void load(const nlohmann::json& extra, const nlohmann::json& faults = nullptr) {
    openAdapter(machineWith(extra, faults));
  }
  // Replaces the controller's description (the firmware sees it at once).
  void redescribe(const nlohmann::json& extra) { machine_->setDescription(machineWith(extra)); }
  nlohmann::json controller() const {
    return nlohmann::json::parse(machine_->description())["controllers"][0];
  }
};

}  // namespace ctlrdata_test
