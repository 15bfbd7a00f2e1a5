// A scripted machine installed as the process's Os for one test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Os.h"
#include "tests/support/TempMachine.h"
#include "tests/velkor/tavor/sys/ScriptedTavorOs.h"

namespace testsupport {

class ScriptedMachine {
 public:
  explicit ScriptedMachine(const std::string& description = "{}") : machine_(description) {
    auto os = std::make_unique<ScriptedTavorOs>(machine_.directory());
    os_ = os.get();
    previous_ = platform::setOs(std::move(os));
  }
  ~ScriptedMachine() { platform::setOs(std::move(previous_)); }
  ScriptedMachine(const ScriptedMachine&) = delete;
  ScriptedMachine& operator=(const ScriptedMachine&) = delete;

  ScriptedTavorOs& os() { return *os_; }
  const TempMachine& machine() const { return machine_; }

 private:
  TempMachine machine_;
  ScriptedTavorOs* os_;
  std::unique_ptr<platform::Os> previous_;
};

}  // namespace testsupport
