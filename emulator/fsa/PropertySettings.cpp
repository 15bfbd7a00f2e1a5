// VM 26: the dynamic adapter properties changed one at a time. The request
// is the whole 480-byte record: the marked properties (mask at bytes 4-11)
// take their fields from it; the adapter reports them afterwards. The
// answer is the record with container status 0 at 0 and the result at 40
// (218 done, 219 a property this firmware does not keep).
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <string>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/Wire.h"
#include "emulator/machine/Machine.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Part;
using core::Reply;
using nlohmann::json;

constexpr std::uint32_t kVmSetDynAdapterProps = 26;
constexpr std::size_t kPropsSize = 480;
constexpr std::uint32_t kPropsDone = 218;
constexpr std::uint32_t kPropsUnknown = 219;

std::string propertyByteText(std::uint8_t b) {
  char t[4];
  std::snprintf(t, sizeof t, "%02x", b);
  return t;
}

// One property change applied to the description's record.
class PropertyWriter {
 public:
  PropertyWriter(Command& c, common::ByteView request)
      : old_(c.adapter.dynamicProperties), req_(request),
        dp_(c.m.mutableDescription()["controllers"][c.index]["dynamicProperties"]) {
    if (!dp_.is_object()) dp_ = json::object();
  }
  std::uint32_t u32(std::size_t o) const { return le32(req_, o); }
  std::uint8_t u8(std::size_t o) const { return req_.u8(o).value_or(0); }
  void number(const char* key, std::uint64_t v) { dp_[key] = v; }
  // Bytes kept only as raw bytes of the record: the bits in mask come from
  // the request, the others stay as the adapter has them.
  void rawBits(std::size_t o, std::uint8_t mask) {
    const std::uint8_t now = rawByte(o);
    const auto next = static_cast<std::uint8_t>((now & ~mask) | (u8(o) & mask));
    char key[16];
    std::snprintf(key, sizeof key, "0x%zX", o);
    if (!dp_["raw"].is_object()) dp_["raw"] = json::object();
    dp_["raw"][key] = propertyByteText(next);
  }
  void rawBytes(std::size_t o, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) rawBits(o + i, 0xFF);
  }
  void powerBits(std::uint16_t mask) {
    const std::uint16_t next =
        static_cast<std::uint16_t>((old_.powerManagement & ~mask) | (le16(req_, 92) & mask));
    dp_["powerManagement"] = next;
  }
  void report(unsigned id) {
    std::array<std::uint8_t, 7> v = old_.validity;
    if (id / 8 < v.size()) v[id / 8] |= static_cast<std::uint8_t>(1u << (id % 8));
    dp_["validity"] = v;
  }

 private:
  std::uint8_t rawByte(std::size_t o) const {
    std::uint8_t b = 0;
    for (const auto& [offset, bytes] : old_.raw)
      if (o >= offset && o < offset + bytes.size()) b = bytes[o - offset];
    return b;
  }
  const DynamicProperties& old_;
  common::ByteView req_;
  json& dp_;
};

// false: a property this firmware does not keep.
bool applyProperty(PropertyWriter& w, unsigned id) {
  switch (id) {
    case 0: w.number("taskPriority", w.u32(44)); break;
    case 3: w.number("cachePolicy", w.u8(52)); break;
    case 10: w.number("performanceMode", w.u32(88)); break;
    case 11: w.rawBits(48, 0x10); break;
    case 13: w.powerBits(0x18); break;
    case 14:
      w.number("stayAwakeStart", w.u32(96));
      w.number("stayAwakeEnd", w.u32(100));
      break;
    case 15:
      w.number("spinupInternal", w.u32(104));
      w.number("spinupExternal", w.u32(108));
      break;
    case 16: w.rawBytes(112, 4); break;
    case 17: w.rawBytes(116, 4); break;
    case 18:
      w.number("stayAwakeStart", w.u32(96));
      w.number("stayAwakeEnd", w.u32(100));
      w.powerBits(0x1FE0);
      break;
    case 19: w.rawBits(48, 0x20); break;
    case 21: w.rawBytes(54, 2); break;
    case 22: w.rawBytes(58, 2); break;
    case 23: w.rawBytes(120, 1); break;
    case 24: w.rawBits(48, 0x40); break;
    case 25: w.number("functionalMode", w.u8(121)); break;
    case 26: {
      std::uint64_t wwn = 0;
      for (int i = 7; i >= 0; --i) wwn = wwn << 8 | w.u8(124 + static_cast<std::size_t>(i));
      w.number("bootDeviceWwn", wwn);
      break;
    }
    case 32: w.rawBits(48, 0x80); break;
    case 35: w.rawBits(49, 0x01); break;
    case 38: w.number("driveCount", w.u8(82)); break;
    case 39: w.number("historyLevel", w.u8(185)); break;
    case 40: w.number("linkRate", w.u8(184)); break;
    case 42: w.rawBits(49, 0x20); break;
    case 43: w.rawBits(49, 0x40); break;
    case 44: w.rawBits(49, 0x80); break;
    case 45: w.rawBits(50, 0x03); break;
    case 46: w.rawBytes(200, 4); break;
    case 47: w.number("fairnessMode", w.u8(208)); w.rawBytes(212, 8); break;
    case 49: w.rawBits(50, 0x04); break;
    case 50: w.rawBits(50, 0x18); break;
    case 51: w.rawBytes(220, 4); break;
    case 53: w.rawBits(50, 0xC0); break;
    default: return false;
  }
  w.report(id);
  return true;
}

void setDynamicProperties(Command& c, Reply& r) {
  r.data.assign(kPropsSize, 0);
  common::ByteWriter d(r.data);
  d.bytes(0, c.request().within(0, kPropsSize));
  put32(d, 0, 0);
  if (c.dataSize < kPropsSize) {
    put32(d, 40, kPropsUnknown);
    return;
  }
  std::uint64_t mask = 0;
  for (int i = 7; i >= 0; --i) mask = mask << 8 | c.data[4 + i];
  // Every marked property must be one this firmware keeps before any changes.
  for (unsigned id = 0; id < 64; ++id) {
    if (((mask >> id) & 1u) == 0) continue;
    switch (id) {
      case 0: case 3: case 10: case 11: case 13: case 14: case 15: case 16: case 17: case 18: case 19:
      case 21: case 22: case 23: case 24: case 25: case 26: case 32: case 35: case 38: case 39: case 40:
      case 42: case 43: case 44: case 45: case 46: case 47: case 49: case 50: case 51: case 53:
        break;
      default:
        put32(d, 40, kPropsUnknown);
        return;
    }
  }
  PropertyWriter w(c, c.request());
  for (unsigned id = 0; id < 64; ++id)
    if ((mask >> id) & 1u) applyProperty(w, id);
  put32(d, 40, kPropsDone);
}

}  // namespace

Rows propertySettingRows() {
  return {{{kFibContainerCommand, kVmSetDynAdapterProps}, "change dynamic adapter properties",
           Effect::changes({Part::Settings}), setDynamicProperties}};
}

}  // namespace emulator::fsa
