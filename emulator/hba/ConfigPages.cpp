#include "emulator/hba/ConfigPages.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "common/ByteView.h"
namespace emulator::hba {

namespace pages {
namespace {

using nlohmann::json;

// Library statuses of page requests.
constexpr uint32_t kOk = 0;
constexpr uint32_t kBadRequest = 0x8003;
constexpr uint32_t kNullPointer = 0x800B;
constexpr uint32_t kDataTooShort = 0x800C;
constexpr uint32_t kNotSupported = 0x800E;
constexpr uint32_t kPageNotAvailable = 0x8111;

constexpr uint32_t kInputSize = 36;
constexpr uint32_t kPageHead = 31;
constexpr uint32_t kOpcodeConfigPage = 0x07040000;
constexpr uint32_t kOpcodeExtMfgPage = 0x01400100;
constexpr uint8_t kTypeManufacturing = 9;
constexpr unsigned kMaxPhys = 62;

// The page a request names, with its 4-byte header, when the controller has
// it: manufacturing page 5 from "phys" (the PHY count at byte 4, 16 bytes per
// PHY after the first 16).
std::optional<std::vector<uint8_t>> pageOf(const json& ctrl, uint8_t type, uint8_t number,
                                           uint8_t extType) {
  (void)extType;  // no extended page is emulated
  if (type == kTypeManufacturing && number == 5) {
    auto phys = ctrl.find("phys");
    // The page length (in 4-byte units) must fit the header's length byte.
    if (phys == ctrl.end() || !phys->is_number_unsigned() || phys->get<unsigned>() > kMaxPhys)
      return std::nullopt;
    const auto count = phys->get<uint8_t>();
    std::vector<uint8_t> page(16 + 16 * size_t{count}, 0);
    page[1] = static_cast<uint8_t>(page.size() / 4);
    page[2] = number;
    page[3] = type;
    page[4] = count;
    return page;
  }
  return std::nullopt;
}

// One page record of `length` bytes.
uint32_t answerPage(const json& ctrl, uint8_t* record, uint32_t length) {
  if (record == nullptr) return kNullPointer;
  if (length < kPageHead + 1) return kDataTooShort;
  const uint8_t action = record[0];
  const bool extended = (record[23] & 0x0F) == 0x0F;
  auto page = pageOf(ctrl, record[23], record[22], record[6]);
  if (!page) return kPageNotAvailable;
  uint8_t* area = record + kPageHead;
  const uint32_t room = length - kPageHead;
  switch (action) {
    case 0:  // the header
      std::memcpy(area, page->data(), std::min<uint32_t>(4, room));
      return kOk;
    case 1:
    case 5:
    case 6: {  // reads: what was asked for, as far as the page and the record go
      const common::ByteView head(record, kPageHead);
      uint32_t units = extended ? head.u16le(4).value_or(0) : head.u8(21).value_or(0);
      if (units == 0) units = room / 4;
      const size_t n = std::min<size_t>({size_t{4} * units, page->size(), room});
      std::memcpy(area, page->data(), n);
      return kOk;
    }
    case 2:
    case 3:
    case 4:  // the emulated pages cannot be written
      return kNotSupported;
    default:
      return kOk;
  }
}

}  // namespace
}  // namespace pages

uint32_t answerPassThrough(const nlohmann::json& ctrl, uint8_t* input, uint32_t size) {
  using namespace pages;
  if (input == nullptr) return kNullPointer;
  if (size < kInputSize) return kDataTooShort;
  const common::ByteView request(input, size);
  const uint32_t opcode = request.u32le(4).value_or(0);
  if (opcode != kOpcodeConfigPage && opcode != kOpcodeExtMfgPage) return kBadRequest;
  const uint64_t address = request.u64le(28).value_or(0);
  return answerPage(ctrl, reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address)),
                    request.u32le(0).value_or(0));
}

}  // namespace emulator::hba
