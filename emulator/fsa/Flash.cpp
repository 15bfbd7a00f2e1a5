// The adapter's flash (device command 82, FlashNewCode, object id
// 0x10610299): the PCI ids, and images written in chunks and read back.
//
// The 236-byte request is {u32 offset, u32 length, u32 operation, 224
// bytes}. A begin operation opens an image of the given length; the write
// chunks must follow one another from offset 0 and stay inside it; the end
// request, once every byte arrived, stores the image as a side file
// ("fsa-<node>-flash-<n>.bin") as entry n of the adapter's "flash" list,
// where n counts the images this run wrote (the flash holds the images of
// the last update, in order). Read-backs go through the stored images in
// the same order: each read at offset 0 starts the next one, and after the
// last the first again, so a write followed by its read-back reads what was
// just written. A request out of order is answered with the
// invalid-request status.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "emulator/fsa/Command.h"
#include "emulator/fsa/DeviceAnswer.h"
#include "emulator/fsa/Wire.h"
#include "emulator/machine/Machine.h"
#include "emulator/machine/SideFiles.h"

namespace emulator::fsa {

namespace {

using core::Effect;
using core::Part;
using core::Reply;

constexpr std::uint32_t kCcFlashNewCode = 82;
constexpr std::uint32_t kFlashObject = 0x10610299;
constexpr std::size_t kRequestSize = 236;
constexpr std::size_t kChunkRoom = 224;
constexpr std::size_t kMaxImage = 21495808;

enum FlashOperation : std::uint32_t {
  kPciIds = 0x11,
  kBegin = 0x1205A,
  kBeginOneShot = 0x12,
  kBeginB = 0x1206D,
  kWrite = 0x12033,
  kEnd = 0x12066,
  kReadBack = 0x12078,
  kReadBackB = 0x120C8,
};

std::string transferKey(const Command& c) { return "fsa/" + std::to_string(c.adapter.node) + "/flash"; }

void answer(Command& c, Reply& r, std::uint32_t status, const std::uint8_t* request, const std::uint8_t* data,
            std::size_t length) {
  std::vector<std::uint8_t> out(request, request + kRequestSize);
  if (data != nullptr) std::copy_n(data, std::min(length, kChunkRoom), out.begin() + 12);
  deviceAnswer(c, r, status, out);
}

void pciIds(Command& c, Reply& r, const std::uint8_t* request) {
  std::vector<std::uint8_t> out(request, request + kRequestSize);
  const PciIds& p = c.adapter.pci;
  put32(out, 0, static_cast<std::uint32_t>(p.vendorId) | static_cast<std::uint32_t>(p.deviceId) << 16);
  put32(out, 4, static_cast<std::uint32_t>(p.subVendorId) | static_cast<std::uint32_t>(p.subDeviceId) << 16);
  deviceAnswer(c, r, kStOk, out);
}

void begin(Command& c, Reply& r, const std::uint8_t* request, std::uint32_t operation) {
  const std::uint32_t length = le32({request, kRequestSize}, 4);
  if (length == 0 || length > kMaxImage) return answer(c, r, kStInvalid, request, nullptr, 0);
  c.m.sideFiles().dropTransfer(transferKey(c));
  Session::FlashSession& f = c.session.flash[c.index];
  f.begin = operation;
  f.length = length;
  answer(c, r, kStOk, request, nullptr, 0);
}

void write(Command& c, Reply& r, const std::uint8_t* request) {
  Session::FlashSession& f = c.session.flash[c.index];
  const std::uint32_t offset = le32({request, kRequestSize}, 0), length = le32({request, kRequestSize}, 4);
  if (f.begin == 0 || length == 0 || length > kChunkRoom || std::size_t{offset} + length > f.length)
    return answer(c, r, kStInvalid, request, nullptr, 0);
  const std::vector<std::uint8_t> chunk(request + 12, request + 12 + length);
  if (!c.m.sideFiles().appendChunk(transferKey(c), offset, chunk, f.length))
    return answer(c, r, kStInvalid, request, nullptr, 0);
  answer(c, r, kStOk, request, nullptr, 0);
}

void end(Command& c, Reply& r, const std::uint8_t* request) {
  Session::FlashSession& f = c.session.flash[c.index];
  const std::string key = transferKey(c);
  if (f.begin == 0 || c.m.sideFiles().transferSize(key) != f.length) {
    c.m.sideFiles().dropTransfer(key);
    f.begin = 0;
    return answer(c, r, kStInvalid, request, nullptr, 0);
  }
  nlohmann::json& adapter = c.m.mutableDescription()["controllers"][c.index];
  const std::size_t place = std::min(f.written, c.adapter.flash.size());
  const std::string name = "fsa-" + std::to_string(c.adapter.node) + "-flash-" + std::to_string(place) + ".bin";
  c.m.sideFiles().commitTransfer(key, name);
  if (!adapter.contains("flash")) adapter["flash"] = nlohmann::json::array();
  const nlohmann::json entry = {{"begin", f.begin}, {"length", f.length}, {"file", name}};
  if (place < adapter["flash"].size()) {
    adapter["flash"][place] = entry;
  } else {
    adapter["flash"].push_back(entry);
  }
  f.begin = 0;
  ++f.written;
  answer(c, r, kStOk, request, nullptr, 0);
}

void readBack(Command& c, Reply& r, const std::uint8_t* request) {
  Session::FlashSession& f = c.session.flash[c.index];
  const std::uint32_t offset = le32({request, kRequestSize}, 0), length = le32({request, kRequestSize}, 4);
  if (c.adapter.flash.empty() || length > kChunkRoom) return answer(c, r, kStInvalid, request, nullptr, 0);
  if (offset == 0) f.readImage = f.reads++ % c.adapter.flash.size();
  if (f.readImage >= c.adapter.flash.size()) return answer(c, r, kStInvalid, request, nullptr, 0);
  const FlashImage& image = c.adapter.flash[f.readImage];
  const std::vector<std::uint8_t> bytes = c.m.readSideFile(image.file);
  if (std::size_t{offset} + length > bytes.size()) return answer(c, r, kStInvalid, request, nullptr, 0);
  answer(c, r, kStOk, request, bytes.data() + offset, length);
}

void flashNewCode(Command& c, Reply& r) {
  if (c.dataSize < kDeviceRequestHeader + kRequestSize || le32(c.request(), 12) != kFlashObject)
    return deviceAnswer(c, r, kStInvalid, {});
  const std::uint8_t* request = c.data + kDeviceRequestHeader;
  const std::uint32_t operation = le32({request, kRequestSize}, 8);
  switch (operation) {
    case kPciIds:
      return pciIds(c, r, request);
    case kBegin:
    case kBeginOneShot:
    case kBeginB:
      return begin(c, r, request, operation);
    case kWrite:
      return write(c, r, request);
    case kEnd:
      return end(c, r, request);
    case kReadBack:
    case kReadBackB:
      return readBack(c, r, request);
    default:
      return deviceAnswer(c, r, kStFailed, {});
  }
}

}  // namespace

Rows flashRows() {
  return {
      {{kFibContainerCommand, kVmIoctl, kCcFlashNewCode}, "read the PCI ids, write or read back the flash",
       Effect::changes({Part::Settings}), flashNewCode},
  };
}

}  // namespace emulator::fsa
