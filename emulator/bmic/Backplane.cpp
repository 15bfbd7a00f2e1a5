#include "emulator/bmic/Backplane.h"

#include <algorithm>
#include <string>

#include "common/ByteView.h"
#include "emulator/machine/StrictObject.h"

namespace emulator::bmic {

namespace {

using nlohmann::json;

std::uint64_t backplaneNumber(StrictObject& o, const std::string& key, std::uint64_t max) {
  const json* v = o.find(key);
  if (v == nullptr) return 0;
  if (!v->is_number_unsigned() || v->get<std::uint64_t>() > max)
    StrictObject::fail(o.path(key), "expected a number from 0 to " + std::to_string(max));
  return v->get<std::uint64_t>();
}

std::string backplaneText(StrictObject& o, const std::string& key, std::size_t width) {
  const json* v = o.find(key);
  if (v == nullptr) return {};
  if (!v->is_string() || v->get<std::string>().size() > width)
    StrictObject::fail(o.path(key), "expected a text of at most " + std::to_string(width) + " characters");
  return v->get<std::string>();
}

// A NUL-terminated text in a fixed-width field (filled with NULs).
void putNulText(std::vector<std::uint8_t>& b, std::size_t at, std::size_t width, const std::string& t) {
  for (std::size_t i = 0; i < width && at + i < b.size(); ++i)
    b[at + i] = i < t.size() ? static_cast<std::uint8_t>(t[i]) : 0;
}

}  // namespace

void backplaneFromJson(StrictObject& b, StorageBox& box) {
  if (const json* types = b.find("sepTypes")) {
    if (!types->is_array() || types->size() > 16) StrictObject::fail(b.path("sepTypes"), "expected at most 16 types");
    for (const json& t : *types) {
      if (!t.is_number_unsigned() || t.get<std::uint64_t>() > 0xFF)
        StrictObject::fail(b.path("sepTypes"), "expected types from 0 to 255");
      box.sepTypes.push_back(static_cast<std::uint8_t>(t.get<std::uint64_t>()));
    }
  }
  if (b.find("sepCount") != nullptr) box.sepCount = static_cast<std::uint8_t>(backplaneNumber(b, "sepCount", 0xFF));
  if (const json* h = b.find("hollin")) {
    StrictObject o(*h, b.path("hollin"));
    StorageBox::Hollin hollin;
    hollin.application = static_cast<std::uint8_t>(backplaneNumber(o, "application", 0xFF));
    hollin.bootloader = static_cast<std::uint8_t>(backplaneNumber(o, "bootloader", 0xFF));
    hollin.type = static_cast<std::uint8_t>(backplaneNumber(o, "type", 0xFF));
    hollin.inBootloader = static_cast<std::uint8_t>(backplaneNumber(o, "inBootloader", 0xFF));
    hollin.product = backplaneText(o, "product", 16);
    o.done();
    box.hollin = hollin;
  }
  if (const json* u = b.find("ubm")) {
    StrictObject o(*u, b.path("ubm"));
    StorageBox::Ubm ubm;
    ubm.major = static_cast<std::uint8_t>(backplaneNumber(o, "major", 0xFF));
    ubm.minor = static_cast<std::uint8_t>(backplaneNumber(o, "minor", 0xFF));
    ubm.vendor = static_cast<std::uint16_t>(backplaneNumber(o, "vendor", 0xFFFF));
    ubm.code = static_cast<std::uint32_t>(backplaneNumber(o, "code", 0xFFFFFFFFu));
    ubm.part = backplaneText(o, "part", 32);
    ubm.product = backplaneText(o, "product", 32);
    o.done();
    box.ubm = ubm;
  }
}

void putBackplane(std::vector<std::uint8_t>& reply, const StorageBox& box) {
  common::ByteWriter out(reply.data(), reply.size());
  if (box.sepCount) out.u8(324, *box.sepCount);
  for (std::size_t n = 0; n < box.sepTypes.size(); ++n) out.u8(325 + n, box.sepTypes[n]);
  if (box.hollin) {
    out.u8(1190, box.hollin->application);
    out.u8(1191, box.hollin->bootloader);
    out.u8(1192, box.hollin->type);
    out.u8(1193, box.hollin->inBootloader);
    putNulText(reply, 1194, 16, box.hollin->product);
  }
  if (box.ubm) {
    out.u8(1276, box.ubm->major);
    out.u8(1277, box.ubm->minor);
    out.u16le(1278, box.ubm->vendor);
    out.u32le(1280, box.ubm->code);
    putNulText(reply, 1284, 32, box.ubm->part);
    putNulText(reply, 1316, 32, box.ubm->product);
  }
}

}  // namespace emulator::bmic
