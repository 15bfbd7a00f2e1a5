// A scripted second-line controller behind the real OS access layer: the
// command blocks arrive through the CISS pass-through ioctl of /dev/sg3; a
// test scripts CHECK CONDITION answers with fixed-format sense, and every
// other block is answered by the node's `scsi` function.
#pragma once

#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "platform/Os.h"
#include "tests/support/TempMachine.h"
#include "tests/velkor/tavor/sys/ScriptedTavorOs.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace testsupport {

struct ScriptedSense {
  uint8_t key = 0, asc = 0, ascq = 0;
};

class SenseScriptedOs : public ScriptedTavorOs {
 public:
  using ScriptedTavorOs::ScriptedTavorOs;
  std::deque<ScriptedSense> checkConditions;  // the next answers are these, in order

  int ioctl(int fd, unsigned long request, void* arg) override {
    const int rc = ScriptedTavorOs::ioctl(fd, request, arg);
    if (rc == 0 && (request == 0xC058420B || request == 0xC0604212) && !checkConditions.empty()) {
      auto* block = static_cast<uint8_t*>(arg);
      const ScriptedSense s = checkConditions.front();
      checkConditions.pop_front();
      block[28] = 2;
      std::memset(block + 44, 0, 32);
      block[44] = 0x70;
      block[46] = s.key;
      block[44 + 12] = s.asc;
      block[44 + 13] = s.ascq;
    }
    return rc;
  }
};

class ControllerMachine {
 public:
  ControllerMachine() : machine_("{}") {
    auto os = std::make_unique<SenseScriptedOs>(machine_.directory());
    os_ = os.get();
    previous_ = platform::setOs(std::move(os));
  }
  ~ControllerMachine() { platform::setOs(std::move(previous_)); }
  ControllerMachine(const ControllerMachine&) = delete;
  ControllerMachine& operator=(const ControllerMachine&) = delete;

  SenseScriptedOs& os() { return *os_; }
  ScriptedNode& node() { return os_->nodes["/dev/sg3"]; }

  // The controller's handle (protocol 0: the command status travels back).
  static std::string controllerHandle(const std::string& address = "CISS:0000000000000000") {
    Core::SysMod::HandleFields fields;
    fields[3] = "/sys/devices/pci0000:3a/0000:3a:00.0/0000:3b:00.0";
    fields[4] = "/dev/sg3";
    fields[20] = "0";
    fields[21] = address;
    fields[23] = "ARRAY_CONTROLLER";
    return Core::SysMod::toDeviceInfo(fields);
  }

  // The command blocks that reached the node, in hex.
  std::vector<std::string> blocks() const {
    std::vector<std::string> out;
    for (const auto& r : os_->received) {
      std::string text;
      const char* digits = "0123456789ABCDEF";
      for (std::size_t i = 0; i < r.cdb.size(); ++i) {
        if (i != 0) text += ' ';
        text += digits[r.cdb[i] >> 4];
        text += digits[r.cdb[i] & 15];
      }
      out.push_back(text);
    }
    return out;
  }

 private:
  TempMachine machine_;
  SenseScriptedOs* os_;
  std::unique_ptr<platform::Os> previous_;
};

}  // namespace testsupport
