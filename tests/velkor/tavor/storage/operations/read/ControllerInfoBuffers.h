// Hand-filled controller sense buffers for the controller information read's
// publish functions, and a controller device to publish on.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "velkor/tavor/core/Lists.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace controller_info_test {

using Bytes = std::vector<uint8_t>;
using DevicePtr = Common::shared_ptr<Core::Device>;

inline void put8(Bytes& b, std::size_t at, uint8_t v) { b.at(at) = v; }
inline void put16(Bytes& b, std::size_t at, uint16_t v) {
  b.at(at) = static_cast<uint8_t>(v);
  b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
inline void put32(Bytes& b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
inline void putText(Bytes& b, std::size_t at, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) b.at(at + i) = static_cast<uint8_t>(text[i]);
}
inline void setBit(Bytes& b, std::size_t wordAt, unsigned bit) { b.at(wordAt + bit / 8) |= static_cast<uint8_t>(1u << (bit % 8)); }

// A 1024-byte IDENTIFY CONTROLLER whose flag words are valid (yet-more bit
// 20, fixed length `fixedLength`), with sense feature support when asked.
inline Bytes identify(uint32_t fixedLength = 1024, bool senseFeature = false) {
  Bytes b(1024, 0);
  setBit(b, 184, 20);
  put32(b, 240, fixedLength);
  if (senseFeature) setBit(b, 268, 31);
  return b;
}

struct Page {
  uint8_t code, subcode;
  std::vector<uint8_t> bytes;  // the page's bytes after its 4-byte header
};

// A 512-byte SENSE FEATURE buffer holding the pages back to back, its total
// length consistent with them.
inline Bytes senseFeature(std::initializer_list<Page> pages) {
  Bytes b(512, 0);
  std::size_t at = 4;
  for (const Page& p : pages) {
    b.at(at) = p.code;
    b.at(at + 1) = p.subcode;
    put16(b, at + 2, static_cast<uint16_t>(p.bytes.size()));
    for (std::size_t i = 0; i < p.bytes.size(); ++i) b.at(at + 4 + i) = p.bytes[i];
    at += 4 + p.bytes.size();
  }
  put16(b, 2, static_cast<uint16_t>(at));
  return b;
}

// A controller device in RAID mode, or in HBA mode.
inline DevicePtr controller(bool hbaMode = false) {
  auto* c = new Schema::ArrayController("h", false, 32, 128, "1");
  DevicePtr device(c);
  if (hbaMode) {
    Bytes id = identify();
    put8(id, 292, 1);
    c->InitializeSupport(id, Bytes(), false);
  }
  return device;
}

inline Schema::ArrayController& ac(const DevicePtr& d) { return dynamic_cast<Schema::ArrayController&>(*d); }

// The attribute's text, "-" when absent.
inline std::string shown(const Core::Device& d, const std::string& name) {
  return d.hasAttribute(name) ? d.getValueFor(name) : "-";
}

// A list attribute as its elements' texts joined by one blank; "-" when absent.
inline std::string listShown(const Core::Device& d, const std::string& name) {
  if (!d.hasAttribute(name)) return "-";
  const auto list = d.getPublicValueFor(name).value().value<Core::List<Core::AttributeValue>>();
  std::string out;
  for (const auto& v : list) out += (out.empty() ? "" : " ") + v.text();
  return out;
}

// The text after the value's last "_" ("TRUE" of "..._TRUE"); "-" when absent.
inline std::string ending(const Core::Device& d, const std::string& name) {
  if (!d.hasAttribute(name)) return "-";
  const std::string v = d.getValueFor(name);
  return v.substr(v.rfind('_') + 1);
}

// The bytes as upper-case hexadecimal pairs, each followed by a blank.
inline std::string hex(const Bytes& b) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t v : b) {
    out += kDigits[v >> 4];
    out += kDigits[v & 0xF];
    out += ' ';
  }
  return out;
}

inline void preset(Core::Device& d, const std::string& name, const std::string& value) {
  d.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

}  // namespace controller_info_test
