// The records that carry a configuration-page request of an HBA controller
// through the HBA controller library: the library request (command type 6,
// command 3) points to a direct-command input record, which points to the
// page record, a 31-byte request head followed by the page data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tolmar/controllers/DpParams.h"

namespace tolmar {

enum : uint8_t {
  DV_PASSTHRU_CMD_TYPE = 6,
  DV_SEND_DCMD_PASSTHRU = 3,
};

// The direct command that reads and writes configuration pages.
constexpr uint32_t kConfigPageOpcode = 0x07040000;

// Configuration actions.
enum : uint8_t {
  kPageActionHeader = 0,
  kPageActionReadNvram = 6,
};
// Page types.
constexpr uint8_t kPageTypeManufacturing = 9;
constexpr uint8_t kPageTypeExtended = 0x0F;

// The direct-command input record (36 bytes, packed).
struct DV_DCMD_INPUT_S {
  static constexpr size_t kSize = 36;
  uint8_t raw[kSize] = {};

  // Data length, opcode, mailbox byte 0 = 3 and the data address.
  void set(uint32_t dataTransferLength, uint32_t opcode, void* data);
};

// A configuration-page record: the request head and room for the page.
class QV_SAS_CONFIG_PAGE {
 public:
  static constexpr size_t kHeadSize = 31;

  // A zeroed record with `dataRoom` bytes after the head.
  explicit QV_SAS_CONFIG_PAGE(size_t dataRoom) : bytes_(kHeadSize + dataRoom, 0) {}

  // Sets the head for a request of a standard or extended page.
  void setRequest(uint8_t action, uint8_t pageType, uint8_t pageNumber, uint8_t extPageType,
                  uint8_t pageLength);

  uint8_t* bytes() { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  uint16_t extPageLength() const;
  const uint8_t* pageData() const { return bytes_.data() + kHeadSize; }
  size_t pageRoom() const { return bytes_.size() - kHeadSize; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace tolmar
