// An emulated first-family adapter for the library's tests: the fixture
// machines of tests/e2e/machines, opened read-only through the real node,
// with the emulator's command counters at hand.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "emulator/machine/Counters.h"
#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/Machine.h"
#include "tests/support/TempMachine.h"
#include "velkor/fsa/adapter/OpenAdapter.h"
#include "velkor/fsa/containers/ContainerInfo.h"

namespace fsa_emulated {

using nlohmann::json;

inline json fixture(const std::string& name) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../../../e2e/machines/" + name + "/machine.json");
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}
inline json healthy() { return fixture("velkor-fsa-healthy"); }

class EmulatedAdapter : public ::testing::Test {
 protected:
  // Loads the fixture after `change` and opens its adapter (read-only unless
  // access says otherwise).
  void open(const std::function<void(json& adapter, json& machine)>& change = {}, int access = 0) {
    json d = healthy();
    if (change) change(d["controllers"][0], d);
    guard_.reset();  // the previous machine's Os goes back before the next comes
    machine_.reset();
    machine_ = std::make_unique<testsupport::TempMachine>(d.dump());
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
    ASSERT_EQ(FsaOpenAdapter2A("kel0", nullptr, 20884, access, 1, nullptr, nullptr, &h_, nullptr, 1), 1);
  }
  void TearDown() override {
    if (h_ != nullptr) FsaCloseAdapter(h_);
  }
  uint64_t count_(const char* name) { return guard_->os().machine().counters().opcodeCount("fsa", name); }

  std::unique_ptr<testsupport::TempMachine> machine_;
  std::unique_ptr<testsupport::EmulatedOsGuard> guard_;
  FsaHandle h_ = nullptr;
};

inline FSA_STORAGE_DEVICE at(uint32_t bus, uint32_t target, uint32_t lun = 0) {
  FSA_STORAGE_DEVICE d;
  d.busNumber = bus;
  d.target = target;
  d.lun = lun;
  return d;
}

inline FSA_CONTAINER_INFO_EXTND* containerRecord(uint32_t number) {
  static FSA_CONTAINER_INFO_EXTND record;
  FsaInitContainerInfo(&record);
  record.container.number = number;
  return &record;
}


}  // namespace fsa_emulated
