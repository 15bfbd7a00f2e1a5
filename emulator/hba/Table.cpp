// The emulated HBA controller library's command table and its handlers.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "emulator/hba/Command.h"
#include "emulator/hba/ConfigPages.h"
#include "emulator/machine/Machine.h"

namespace emulator::hba {

namespace {

using nlohmann::json;

const json& listOf(const json& object, const char* key) {
  static const json empty = json::array();
  auto it = object.find(key);
  return it != object.end() && it->is_array() ? *it : empty;
}

const json& settingsOf(const Machine& m) {
  static const json none = json::object();
  auto it = m.description().find("hba");
  return it != m.description().end() && it->is_object() ? *it : none;
}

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

// Every request but the initialisation needs a started library; requests
// for one controller need a controller of the variant with that id.
bool ready(const Command& c, core::Reply& r, bool needsController) {
  if (!c.started()) {
    r.status = kNotInitialized;
    return false;
  }
  if (needsController && c.ctrl == nullptr) {
    r.status = kInvalidController;
    return false;
  }
  return true;
}

void hInitialise(Command& c, core::Reply& r) {
  for (const json& f : listOf(settingsOf(c.m), "initFails"))
    if (f == c.variantName()) {
      r.status = kNotInitialized;
      return;
    }
  c.started() = true;
}

void hLeave(Command& c, core::Reply& r) {
  if (ready(c, r, false)) c.started() = false;
}

void hVersion(Command& c, core::Reply& r) {
  if (!ready(c, r, false)) return;
  const json& versions = settingsOf(c.m).value("versions", json::object());
  auto text = versions.find(c.variantName());
  if (text == versions.end() || !text->is_string()) {
    r.status = kBadRequest;
    return;
  }
  // Command 12 (the IT library's) answers in the IT form, 4 in the IR3 form.
  std::vector<uint8_t> answer = versionAnswer(c.cmd == 12, text->get<std::string>());
  c.reply(answer.data(), answer.size());
}

void hControllerList(Command& c, core::Reply& r) {
  if (!ready(c, r, false)) return;
  std::vector<const json*> mine;
  for (const json& ctrl : listOf(c.m.description(), "controllers"))
    if (ctrl.value("family", std::string()) == "hba" &&
        ctrl.value("variant", std::string("it")) == c.variantName())
      mine.push_back(&ctrl);
  uint8_t list[260] = {};
  common::ByteWriter out(list, sizeof list);
  size_t n = std::min<size_t>(mine.size(), 64);
  out.u16le(0, static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i)
    out.u32le(4 + 4 * i, static_cast<uint32_t>(mine[i]->value("libId", static_cast<int>(i))));
  c.reply(list, sizeof list);
}

void hPciInformation(Command& c, core::Reply& r) {
  if (!ready(c, r, true)) return;
  uint8_t pci[112] = {};
  unsigned domain = 0, bus = 0, dev = 0, fn = 0;
  std::sscanf(c.ctrl->value("pci", std::string("0000:00:00.0")).c_str(), "%x:%x:%x.%x", &domain,
              &bus, &dev, &fn);
  common::ByteWriter out(pci, sizeof pci);
  out.u32le(0, bus);
  out.u8(4, static_cast<uint8_t>(dev));
  out.u8(5, static_cast<uint8_t>(fn));
  out.u32le(80, domain);
  // The library fills the record before it gives a (recoverable) status.
  c.reply(pci, sizeof pci);
  r.status = static_cast<uint32_t>(c.ctrl->value("pciStatus", 0));
}

void hControllerInformation(Command& c, core::Reply& r) {
  if (!ready(c, r, true)) return;
  std::vector<uint8_t> info = infoRecord(c.ctrl->value("info", json::object()));
  c.reply(info.data(), info.size());
  r.status = static_cast<uint32_t>(c.ctrl->value("infoStatus", 0));
}

void hPassThrough(Command& c, core::Reply& r) {
  if (!ready(c, r, true)) return;
  r.status = answerPassThrough(*c.ctrl, c.data, c.size);
}

// Any other request: refused once the library is started and the controller found.
void hOther(Command& c, core::Reply& r) {
  if (ready(c, r, true)) r.status = kBadRequest;
}

std::string countName(const core::Key& key) {
  return std::string(key.levels[2] == kIt ? "it" : "ir3") + ":" + std::to_string(key.levels[0]) +
         "/" + std::to_string(key.levels[1]);
}

}  // namespace

void Command::reply(const void* src, std::size_t n) const {
  if (data == nullptr) return;
  std::memcpy(data, src, std::min<std::size_t>(n, size));
}

core::Key keyOf(std::uint8_t type, std::uint8_t cmd, Variant variant) {
  return core::Key{type, cmd, variant};
}

const Table& commandTable() {
  using core::Effect;
  using core::kAny;
  using core::Part;
  const Effect session = Effect::changes({Part::Session});
  static const Table table({
      {{0, 0, kAny}, "initialise the library", session, hInitialise},
      {{0, 9, kAny}, "leave the library", session, hLeave},
      {{0, 3, kAny}, "list the controllers", Effect::reads(), hControllerList},
      {{0, 12, kAny}, "read the library version (IT form)", Effect::reads(), hVersion},
      {{0, 4, kAny}, "read the library version (IR3 form)", Effect::reads(), hVersion},
      {{1, 11, kAny}, "read the PCI information", Effect::reads(), hPciInformation},
      {{1, 0, kAny}, "read the controller information", Effect::reads(), hControllerInformation},
      {{6, 3, kAny}, "pass a direct command through", Effect::reads(), hPassThrough},
      {{kAny}, "refuse another request", Effect::reads(), hOther},
  });
  return table;
}

core::FamilySpec familySpec() {
  core::FamilySpec spec;
  spec.family = "hba";
  spec.invalidCommand = kBadRequest;
  spec.unreadable = kBadRequest;
  spec.countName = countName;
  return spec;
}

}  // namespace emulator::hba
