#include "velkor/tavor/command/scsi/ScsiPageReaders.h"

#include <algorithm>
#include <cstring>
#include <vector>

using Interface::SysMod::Command::TRANSFER_IN;

namespace {

constexpr uint32_t kPage83Length = 157;
const uint8_t kPage83Cdb[6] = {0x12, 0x01, 0x83, 0x00, 0x9D, 0x00};

std::string hexText(const uint8_t* p, std::size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

// Calls `each` for every designator that lies wholly inside the page and
// the bytes received; a designator reaching past them ends the walk.
template <class F>
void walkDesignators(const std::vector<uint8_t>& page, F each) {
  const std::size_t end = std::min<std::size_t>(4 + page[3], page.size());
  std::size_t at = 4;
  while (at + 4 <= end) {
    const std::size_t length = page[at + 3];
    if (at + 4 + length > end) break;
    each(&page[at], length);
    at += 4 + length;
  }
}

}  // namespace

bool VPDPage83::sendCommand(SCSIDevice& device) {
  designators_.clear();
  std::vector<uint8_t> page(kPage83Length, 0);
  if (!send(device, kPage83Cdb, 6, TRANSFER_IN, page.data(), kPage83Length)) return false;
  if (page[1] != 0x83 || page[3] <= 7) return true;
  walkDesignators(page, [this](const uint8_t* d, std::size_t length) {
    DEVICE_IDENTIFICATION id;
    id.bCodeSet = d[0] & 0x0F;
    id.bProtocolIdentifier = d[0] >> 4;
    id.bIdentifierType = d[1] & 0x0F;
    id.bAssociation = (d[1] >> 4) & 0x03;
    id.bPIV = d[1] >> 7;
    id.bIdentifierLength = static_cast<uint8_t>(length);
    id.bIdentifier.assign(reinterpret_cast<const char*>(d + 4), length);
    id.bIdentifierHex = hexText(d + 4, length);
    designators_.push_back(id);
  });
  return true;
}

bool VolumeIdentification::sendCommand(SCSIDevice& device) {
  std::vector<uint8_t> page(kPage83Length, 0);
  if (send(device, kPage83Cdb, 6, TRANSFER_IN, page.data(), kPage83Length) && page[1] == 0x83 &&
      page[3] >= 28) {
    walkDesignators(page, [this](const uint8_t* d, std::size_t length) {
      const uint8_t type = d[1] & 0x0F;
      if (type == 3 && length == 16 && (d[4] >> 4) == 6) std::memcpy(record_.bytes, d + 4, 16);
      if (type == 0 && length == 4) std::memcpy(record_.bytes + 16, d + 4, 4);
    });
  }
  for (int i = 0; i < 16; ++i)
    if (record_.bytes[i] != 0) return true;
  return false;
}

bool ModeSense10::sendCommand(SCSIDevice& device) {
  header_.clear();
  pages_.clear();
  std::vector<uint8_t> data(kAllocation, 0);
  const uint8_t cdb[10] = {0x5A, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x00, 0x00};
  if (!send(device, cdb, 10, TRANSFER_IN, data.data(), kAllocation)) return false;
  // The answer cannot be longer than what was asked for.
  const std::size_t total = std::min<std::size_t>((data[0] << 8 | data[1]) + 2u, data.size());
  const std::size_t headerLength = (data[6] << 8 | data[7]) + 8u;
  if ((data[0] | data[1] | data[6] | data[7]) == 0 || headerLength >= total) return false;
  header_.assign(reinterpret_cast<const char*>(data.data()), headerLength);
  std::size_t at = headerLength;
  std::size_t remaining = total - headerLength;
  while (remaining >= 2) {
    const std::size_t pageLength = data[at + 1] + 2u;  // a page is at least its two header bytes
    if (pageLength > remaining) break;                 // a page reaching past the data ends the walk
    pages_[static_cast<uint8_t>(data[at] & 0x3F)] =
        std::string(reinterpret_cast<const char*>(&data[at]), pageLength);
    at += pageLength;
    remaining -= pageLength;
  }
  return true;
}
