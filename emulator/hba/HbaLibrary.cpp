#include "emulator/hba/HbaLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "emulator/hba/ConfigPages.h"
#include "emulator/hba/Family.h"
#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/Family.h"
#include "emulator/machine/Machine.h"
#include "platform/Os.h"

namespace emulator::hba {

namespace {

using nlohmann::json;

// A list member of an object, or an empty list (never a copy).
const json& listOf(const json& object, const char* key) {
  static const json empty = json::array();
  auto it = object.find(key);
  return it != object.end() && it->is_array() ? *it : empty;
}

// Library statuses.
constexpr uint32_t kOk = 0;
constexpr uint32_t kNotInitialized = 0x8001;
constexpr uint32_t kInvalidController = 0x800a;
constexpr uint32_t kBadCommandType = 0x800E;
constexpr uint32_t kBadRequest = 0x8003;

// The request's fixed head: type, command, controller id at 4, data size at
// 28 and the data's address at 32.
constexpr size_t kRequestHead = 40;

// Which library variants a program started, for the machine's run.
struct Session {
  bool itStarted = false;
  bool ir3Started = false;
};

// HBA controllers live in the description as "family": "hba"; the library
// needs no device entries of its own. The instance holds the session.
class HbaFamily : public Family {
 public:
  void populate(Machine&, Vfs&) override {}
  Session session;
};

// The controller information record: PCI identity and product name.
std::vector<uint8_t> infoRecord(const json& info) {
  std::vector<uint8_t> r(2488, 0);
  const char* ids[] = {"vendorId", "deviceId", "subVendorId", "subDeviceId"};
  for (int i = 0; i < 4; ++i) {
    unsigned v = info.value(ids[i], 0u);
    r[2 * i] = static_cast<uint8_t>(v);
    r[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  std::string revision = info.value("revision", std::string());
  std::memcpy(r.data() + 10, revision.data(), std::min<size_t>(revision.size(), 2));
  std::string name = info.value("productName", std::string());
  std::memcpy(r.data() + 0x540, name.data(), std::min<size_t>(name.size(), 79));
  return r;
}

// The version answer of a library variant. IT: seven 4-byte text fields,
// filled three characters at a time from the text. IR3: the text "A.B" as
// B in bytes 0-6 and A in bytes 7-14.
std::vector<uint8_t> versionAnswer(bool it, const std::string& text) {
  if (it) {
    std::vector<uint8_t> answer(28, 0);
    for (size_t field = 0; field < 7 && 3 * field < text.size(); ++field)
      std::memcpy(answer.data() + 4 * field, text.data() + 3 * field,
                  std::min<size_t>(3, text.size() - 3 * field));
    return answer;
  }
  std::vector<uint8_t> answer(15, 0);
  size_t dot = text.find('.');
  std::string major = text.substr(0, dot),
              minor = dot == std::string::npos ? "" : text.substr(dot + 1);
  std::memcpy(answer.data() + 7, major.data(), std::min<size_t>(8, major.size()));
  std::memcpy(answer.data(), minor.data(), std::min<size_t>(7, minor.size()));
  return answer;
}

// Copies at most the request's data size.
void reply(uint8_t* data, uint32_t size, const void* src, size_t n) {
  if (data == nullptr) return;
  std::memcpy(data, src, std::min<size_t>(n, size));
}

uint32_t answer(const char* variant, void* request) {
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
  bool& started =
      std::string(variant) == "it" ? family->session.itStarted : family->session.ir3Started;
  uint32_t status = kOk;
  m.transaction([&]() -> long {
    const json& d = m.description();
    const json& settings = d.value("hba", json::object());
    if (type > 8) {
      status = kBadCommandType;
      return 0;
    }
    std::string opname =
        std::string(variant) + ":" + std::to_string(type) + "/" + std::to_string(cmd);
    m.countCommand("hba", opname);
    if (auto fault = m.takeFault("hba", opname); fault && fault->status) {
      status = static_cast<uint32_t>(*fault->status);
      return 0;
    }
    if (type == 0 && cmd == 0) {  // initialise
      const json& fails = settings.value("initFails", json::array());
      for (const json& f : fails)
        if (f == variant) {
          status = kNotInitialized;
          return 0;
        }
      started = true;
      return 0;
    }
    if (!started) {
      status = kNotInitialized;
      return 0;
    }
    if (type == 0 && cmd == 9) {  // leave
      started = false;
      return 0;
    }
    if (type == 0 && (cmd == 12 || cmd == 4)) {  // library version (IT: 12, IR3: 4)
      const json& versions = settings.value("versions", json::object());
      auto text = versions.find(variant);
      if (text == versions.end() || !text->is_string()) {
        status = kBadRequest;
        return 0;
      }
      std::vector<uint8_t> answer = versionAnswer(cmd == 12, text->get<std::string>());
      reply(data, size, answer.data(), answer.size());
      return 0;
    }
    std::vector<const json*> mine;
    for (const json& c : listOf(d, "controllers"))
      if (c.value("family", std::string()) == "hba" &&
          c.value("variant", std::string("it")) == variant)
        mine.push_back(&c);
    if (type == 0 && cmd == 3) {  // controller list
      uint8_t list[260] = {};
      common::ByteWriter out(list, sizeof list);
      size_t n = std::min<size_t>(mine.size(), 64);
      out.u16le(0, static_cast<uint16_t>(n));
      for (size_t i = 0; i < n; ++i)
        out.u32le(4 + 4 * i, static_cast<uint32_t>(mine[i]->value("libId", static_cast<int>(i))));
      reply(data, size, list, sizeof list);
      return 0;
    }
    const json* ctrl = nullptr;
    for (const json* c : mine)
      if (c->value("libId", -1) == static_cast<int>(ctrlId)) ctrl = c;
    if (ctrl == nullptr) {
      status = kInvalidController;
      return 0;
    }
    if (type == 1 && cmd == 11) {  // PCI information
      uint8_t pci[112] = {};
      unsigned domain = 0, bus = 0, dev = 0, fn = 0;
      std::sscanf(ctrl->value("pci", std::string("0000:00:00.0")).c_str(), "%x:%x:%x.%x", &domain,
                  &bus, &dev, &fn);
      common::ByteWriter out(pci, sizeof pci);
      out.u32le(0, bus);
      out.u8(4, static_cast<uint8_t>(dev));
      out.u8(5, static_cast<uint8_t>(fn));
      out.u32le(80, domain);
      reply(data, size, pci, sizeof pci);
      status = static_cast<uint32_t>(ctrl->value("pciStatus", 0));
      return 0;
    }
    if (type == 6 && cmd == 3) {  // direct-command pass-through: configuration pages
      status = answerPassThrough(*ctrl, data, size);
      return 0;
    }
    if (type == 1 && cmd == 0) {  // controller information
      std::vector<uint8_t> info = infoRecord(ctrl->value("info", json::object()));
      reply(data, size, info.data(), info.size());
      status = static_cast<uint32_t>(ctrl->value("infoStatus", 0));
      return 0;
    }
    status = kBadRequest;
    return 0;
  });
  return status;
}

}  // namespace

std::unique_ptr<Family> makeFamily() { return std::make_unique<HbaFamily>(); }

}  // namespace emulator::hba

extern "C" uint32_t emulatedHbaLibraryIT(void* request) {
  return emulator::hba::answer("it", request);
}
extern "C" uint32_t emulatedHbaLibraryIR3(void* request) {
  return emulator::hba::answer("ir3", request);
}
