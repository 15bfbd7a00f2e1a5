// A first-family machine for the child build: the healthy adapter of the
// end-to-end fixtures, changed per test through its JSON description, built
// by a system whose progress markers are recorded.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempMachine.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/system/VelkSystem.h"
#include "velkor/support/StorDebug.h"

namespace testsupport {

// One adapter reporting its configuration: six disks and a global spare on
// bus 0 (targets 0 to 6), an SES-2 processor (target 32), a mirror of
// targets 3 and 4 with target 5 as its spare, and RAID 5 over targets 0 to 2.
inline nlohmann::json childrenMachine() {
  std::ifstream in(std::string(FSA_FIXTURE_DIR) + "/children.json");
  return nlohmann::json::parse(in);
}

class FsaChildrenMachine {
 public:
  explicit FsaChildrenMachine(const nlohmann::json& description) : machine_(description.dump()) {
    std::filesystem::create_directories(machine_.path() / "root/var/log");
    guard_ = std::make_unique<EmulatedOsGuard>(machine_.directory());
    disableDebugLog = 0;
    doStorDebugInitialization(KESTLIB_TYPE_VELK);
  }
  ~FsaChildrenMachine() { doStorDebugCleanup(KESTLIB_TYPE_VELK); }

  // Builds the system with every controller's children (read type 5), or
  // only controller `single` when given.
  std::unique_ptr<VelkSystem> build(Ret& ret, const unsigned long* single = nullptr) {
    auto system = std::make_unique<VelkSystem>();
    system->setKestlibObject(reinterpret_cast<Kestlib*>(0x1));
    system->setFsaEventThreadDisabled(true);
    system->setProgressSink([this](int value, int code) { markers.emplace_back(code, value); });
    const auto all = static_cast<EnumGetSystemConfigType>(5);
    if (single != nullptr) {
      system->buildChildrenForSingleAdapter(nullptr, *single, ret, all);
    } else {
      system->buildChildren(nullptr, ret, all);
    }
    return system;
  }

  std::string errors() const { return file("velkerror.txt"); }
  std::string file(const char* name) const {
    std::ifstream in(machine_.path() / "root/var/log" / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // (code, value) of every progress marker, in order.
  std::vector<std::pair<int, int>> markers;

 private:
  TempMachine machine_;
  std::unique_ptr<EmulatedOsGuard> guard_;
};

}  // namespace testsupport
