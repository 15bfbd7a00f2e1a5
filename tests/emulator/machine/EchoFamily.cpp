#include "tests/emulator/machine/EchoFamily.h"

#include "emulator/Families.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/machine/Family.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/Vfs.h"

namespace echotest {
namespace {

nlohmann::json& controllerOf(emulator::Machine& m, size_t index) {
  return m.mutableDescription()["controllers"].at(index);
}

class EchoNode : public emulator::NodeHandler {
 public:
  explicit EchoNode(size_t index) : index_(index) {}

  int ioctl(emulator::Machine& m, unsigned long request, void* arg) override {
    auto* value = static_cast<std::uint32_t*>(arg);
    switch (request) {
      case kAddOne:
        m.countCommand("echo", "add-one");
        *value += 1;
        return 0;
      case kStore:
        m.countCommand("echo", "store");
        controllerOf(m, index_)["value"] = *value;
        return 0;
      case kLoad:
        m.countCommand("echo", "load");
        *value = m.description()["controllers"].at(index_).value("value", 0u);
        return 0;
      case kIncrement: {
        m.countCommand("echo", "increment");
        nlohmann::json& c = controllerOf(m, index_);
        c["value"] = c.value("value", 0u) + 1;
        return 0;
      }
      case kName:
        controllerOf(m, index_)["name"] = std::string(static_cast<const char*>(arg));
        return 0;
      case kSilentFailure:
        return -1;
      case kThrow:
        controllerOf(m, index_)["value"] = 999;
        throw std::runtime_error("firmware fault");
      case kCommand: {
        auto* cmd = static_cast<EchoCommand*>(arg);
        char opcode[16];
        std::snprintf(opcode, sizeof opcode, "0x%02x", cmd->opcode);
        m.countCommand("echo", opcode);
        const std::string answer = "echo reply " + std::to_string(cmd->opcode);
        size_t length = answer.size();
        cmd->status = 0;
        if (auto fault = m.takeFault("echo", opcode)) {
          if (fault->status) cmd->status = static_cast<std::uint32_t>(*fault->status);
          if (fault->truncate) length = std::min(length, *fault->truncate);
        }
        std::memset(cmd->reply, 0, sizeof cmd->reply);
        std::memcpy(cmd->reply, answer.data(), length);
        cmd->replyLength = static_cast<std::uint32_t>(length);
        return 0;
      }
      default:
        errno = ENOTTY;
        return -1;
    }
  }

 private:
  size_t index_;
};

class EchoFamily : public emulator::Family {
 public:
  void populate(emulator::Machine& m, emulator::Vfs& vfs) override {
    nodes_.clear();
    const nlohmann::json& d = m.description();
    if (!d.contains("controllers")) return;
    const nlohmann::json& controllers = d["controllers"];
    unsigned n = 0;
    for (size_t i = 0; i < controllers.size(); ++i) {
      if (controllers[i].value("family", "") != "echo") continue;
      if (controllers[i].contains("value") && !controllers[i]["value"].is_number_unsigned()) {
        throw std::invalid_argument(controllers[i]["value"].is_string()
                                        ? "\"value\" must be a number,\nnot a text"
                                        : "\"value\" must be a number");
      }
      if (n == 0) vfs.registerCharMajor(kEchoMajor, "echo");
      const std::string name = "echo" + std::to_string(n);
      char pci[32];
      std::snprintf(pci, sizeof pci, "0000:00:%02x.0", 0x10 + n);
      const std::string device = "/sys/devices/pci0000:00/" + std::string(pci);
      vfs.addFile(device + "/vendor", "0x1f2e\n");
      vfs.addSymlink("/sys/class/echo/" + name + "/device",
                     std::string("../../../devices/pci0000:00/") + pci);
      vfs.addGeneratedFile(
          "/sys/class/echo/" + name + "/value",
          [&m, i] {
            return std::to_string(m.description()["controllers"].at(i).value("value", 0u)) + "\n";
          },
          [&m, i](const std::string& text) {
            unsigned long v = 0;
            if (std::sscanf(text.c_str(), "%lu", &v) != 1) return EINVAL;
            m.mutableDescription()["controllers"].at(i)["value"] = v;
            return 0;
          });
      nodes_.push_back(std::make_unique<EchoNode>(i));
      vfs.addCharDevice("/dev/" + name, kEchoMajor, n, nodes_.back().get());
      vfs.addBlockDevice("/dev/echodisk" + std::to_string(n), kEchoDiskMajor, n,
                         nodes_.back().get());
      ++n;
    }
    // Numbers a program may mknod itself: the handler of the first controller.
    if (!nodes_.empty()) vfs.bindCharDevice(kEchoMajor, 100, nodes_.front().get());
  }

 private:
  std::vector<std::unique_ptr<EchoNode>> nodes_;
};

}  // namespace

emulator::FamilyList families() {
  emulator::FamilyList list = emulator::builtInFamilies();
  list.push_back({"echo", [] { return std::make_unique<EchoFamily>(); }});
  return list;
}

}  // namespace echotest
