#include "emulator/hba/HbaLibrary.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "emulator/hba/Command.h"
#include "emulator/hba/Family.h"
#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/Family.h"
#include "emulator/machine/Machine.h"
#include "platform/Os.h"

namespace emulator::hba {

namespace {

using nlohmann::json;

// The request's fixed head: type, command, controller id at 4, data size at
// 28 and the data's address at 32.
constexpr size_t kRequestHead = 40;

// HBA controllers live in the description as "family": "hba"; the library
// needs no device entries of its own. The instance holds the machine's run
// state: the session and the runner of the command table (its counts of the
// fault plan's entries and its frame log).
class HbaFamily : public Family {
 public:
  void populate(Machine&, Vfs&) override {}
  Session session;
  LibraryRunner runner{commandTable(), familySpec()};
};

uint32_t answer(Variant variant, void* request) {
  auto* os = dynamic_cast<EmulatedOs*>(&platform::os());
  if (os == nullptr || request == nullptr) return kNotInitialized;
  const common::ByteView req(static_cast<const uint8_t*>(request), kRequestHead);
  uint8_t type = *req.u8(0), cmd = *req.u8(1);
  uint32_t ctrlId = *req.u32le(4), size = *req.u32le(28);
  const uint64_t address = *req.u64le(32);
  auto* data = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
  if (size != 0 && data == nullptr) return kBadRequest;
  Machine& m = os->machine();
  auto* family = dynamic_cast<HbaFamily*>(m.family("hba"));
  if (family == nullptr) return kNotInitialized;
  // Command types above 8 never reach the library's dispatcher (not counted).
  if (type > 8) return kBadCommandType;
  uint32_t status = kOk;
  m.transaction([&]() -> long {
    const char* name = variant == kIt ? "it" : "ir3";
    const json* ctrl = nullptr;
    size_t index = std::numeric_limits<size_t>::max();
    const json& ctrls = m.description().value("controllers", json::array());
    for (size_t i = 0; i < ctrls.size(); ++i) {
      const json& c = ctrls[i];
      if (c.value("family", std::string()) == "hba" &&
          c.value("variant", std::string("it")) == name &&
          c.value("libId", -1) == static_cast<int>(ctrlId)) {
        ctrl = &c;
        index = i;
      }
    }
    Command command{m, family->session, variant, cmd, ctrlId, ctrl, data, size};
    Request record{name, type, cmd, ctrlId, 0};
    core::Outcome outcome =
        family->runner.run(m, index, keyOf(type, cmd, variant), command, {}, record);
    // A planned errno: the library cannot reach the controller.
    status = outcome.error != 0 ? kBadRequest : outcome.status;
    return 0;
  });
  return status;
}

}  // namespace

std::unique_ptr<Family> makeFamily() { return std::make_unique<HbaFamily>(); }

const LibraryRunner* runnerOf(Machine& m) {
  auto* family = dynamic_cast<HbaFamily*>(m.family("hba"));
  return family == nullptr ? nullptr : &family->runner;
}

}  // namespace emulator::hba

extern "C" uint32_t emulatedHbaLibraryIT(void* request) {
  return emulator::hba::answer(emulator::hba::kIt, request);
}
extern "C" uint32_t emulatedHbaLibraryIR3(void* request) {
  return emulator::hba::answer(emulator::hba::kIr3, request);
}
