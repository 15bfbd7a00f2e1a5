#include "velkor/tavor/storage/operations/helpers/EraseState.h"

#include "common/ByteView.h"

#include "velkor/tavor/storage/operations/helpers/Sanitize.h"

namespace erase_state {

namespace {

// Fields of the erase-state record; a field past its end reads 0.
uint32_t le32At(const std::vector<uint8_t>& b, std::size_t at) { return common::ByteView(b).u32le(at).value_or(0); }
uint16_t le16At(const std::vector<uint8_t>& b, std::size_t at) { return common::ByteView(b).u16le(at).value_or(0); }

struct WordArray {
  std::size_t offset = 0;
  std::size_t count = 0;
};

// The array whose offset lies at `offsetField` and count at `countField`,
// when it lies whole inside the buffer.
bool arrayAt(const std::vector<uint8_t>& b, std::size_t offsetField, std::size_t countField, WordArray& out) {
  if (b.size() < 20 || le32At(b, 16) == 0) return false;
  out.offset = le32At(b, offsetField);
  out.count = le16At(b, countField);
  return out.offset >= 20 && out.offset + 2 * out.count <= b.size();
}

}  // namespace

bool physicalWord(const std::vector<uint8_t>& buffer, uint16_t drive, uint16_t& word) {
  WordArray pd;
  if (!arrayAt(buffer, 0, 8, pd) || drive >= pd.count) return false;
  word = le16At(buffer, pd.offset + 2u * drive);
  return true;
}

bool startRequest(std::vector<uint8_t>& buffer, uint16_t drive, uint16_t eraseWord) {
  WordArray pd;
  if (!arrayAt(buffer, 0, 8, pd) || drive >= pd.count) return false;
  for (std::size_t i = 0; i < 2 * pd.count; ++i) buffer[pd.offset + i] = 0;
  WordArray ld;
  if (arrayAt(buffer, 4, 10, ld))
    for (std::size_t i = 0; i < 2 * ld.count; ++i) buffer[ld.offset + i] = 0;
  const uint16_t request = static_cast<uint16_t>(eraseWord | erase_word::kStartRequest);
  buffer[pd.offset + 2u * drive] = static_cast<uint8_t>(request);
  buffer[pd.offset + 2u * drive + 1] = static_cast<uint8_t>(request >> 8);
  return true;
}

}  // namespace erase_state
