#include "tolmar/processors/itutils/ConfigPageRecords.h"

#include "tolmar/controllers/Bytes.h"

namespace tolmar {

void DV_DCMD_INPUT_S::set(uint32_t dataTransferLength, uint32_t opcode, void* data) {
  bytes::put32(raw, 0, dataTransferLength);
  bytes::put32(raw, 4, opcode);
  raw[12] = 3;
  bytes::put64(raw, 28, bytes::addressOf(data));
}

void QV_SAS_CONFIG_PAGE::setRequest(uint8_t action, uint8_t pageType, uint8_t pageNumber,
                                    uint8_t extPageType, uint8_t pageLength) {
  bytes_[0] = action;
  bytes_[1] = 1;  // SGL flags
  bytes_[6] = extPageType;
  bytes_[21] = pageLength;
  bytes_[22] = pageNumber;
  bytes_[23] = pageType;
}

uint16_t QV_SAS_CONFIG_PAGE::extPageLength() const { return bytes::get16(bytes_, 4); }

}  // namespace tolmar
