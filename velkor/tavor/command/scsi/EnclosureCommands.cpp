#include "velkor/tavor/command/scsi/EnclosureCommands.h"

#include <cstring>
#include <vector>

#include "velkor/tavor/command/scsi/BigEndian.h"
#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/Timer.h"

using Interface::SysMod::Command::TRANSFER_IN;
using Interface::SysMod::Command::TRANSFER_OUT;
using namespace scsi_be;

namespace {

template <class T>
void hostOrder(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// Appends a numbered version; an empty version is skipped.
void appendVersion(std::string& text, uint16_t& count, const std::string& version) {
  if (version.empty()) return;
  ++count;
  if (count > 1) text += ", ";
  text += "(" + std::to_string(count) + ") " + version;
}

// Polls TEST UNIT READY, pausing between tries; true once the device is ready.
bool waitForReady(SCSIDevice& device, unsigned pauseMs, unsigned tries) {
  for (unsigned i = 0; i < tries; ++i) {
    TestUnitReady tur;
    if (tur(device)) return true;
    Common::Synchronization::Sleep(pauseMs);
  }
  return false;
}

}  // namespace

bool ReadEnclosureConfigurationDiagnosticPage::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[6] = {0x1C, 0x01, 0x01, 0x04, 0x0C, 0x00};
  if (!send(device, cdb, 6, TRANSFER_IN, page_.bytes, sizeof page_.bytes)) return false;
  hostOrder(page_.bytes + 2, get16(page_.bytes + 2));
  hostOrder(page_.bytes + 4, get32(page_.bytes + 4));
  return true;
}

std::string ReadEnclosureConfigurationDiagnosticPage::getSEPRevisionLevel() const {
  return Conversion::hexToVersion(page_.bytes + 44, 4);
}

bool ReadEnclosureSubcomponentVersions::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[10] = {0x3C, 0x01, 0xD0, 0, 0, 0, 0, 0, 0xA4, 0};
  if (!send(device, cdb, 10, TRANSFER_IN, data_.bytes, sizeof data_.bytes)) return false;
  hostOrder(data_.bytes + 2, get16(data_.bytes + 2));
  return true;
}

bool ReadEnclosureSubcomponentVersions::getEnclosureSubcomponentVersions() {
  for (int i = 0; i < 20; ++i) {
    const uint8_t* entry = data_.bytes + 4 + 8 * i;
    if (entry[0] != 0x10) break;
    if (entry[2] > 6) continue;
    appendVersion(versions[entry[2]], counts_[entry[2]], Conversion::hexToVersion(entry + 4, 4));
  }
  return true;
}

bool ReadEnclosureSubcomponentVersions2::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[6] = {0x1C, 0x01, 0x07, 0x04, 0x08, 0x00};
  if (!send(device, cdb, 6, TRANSFER_IN, page_.bytes, sizeof page_.bytes)) return false;
  hostOrder(page_.bytes + 2, get16(page_.bytes + 2));
  hostOrder(page_.bytes + 4, get32(page_.bytes + 4));
  return true;
}

bool ReadEnclosureSubcomponentVersions2::getEnclosureSubcomponentVersions(
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& configuration) {
  static const uint8_t kRevisionOffset[22] = {0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 4, 0, 4, 0, 0, 0, 4, 0, 4, 4, 0, 0};
  const std::size_t kPage = sizeof page_.bytes, kConfig = sizeof configuration.bytes;
  // A byte of the descriptor list, positions counted from byte 8; nothing
  // outside the page is read.
  auto at = [&](std::size_t position, bool& inside) -> uint8_t {
    inside = 8 + position < kPage;
    return inside ? page_.bytes[8 + position] : 0;
  };
  const std::size_t headers = 12u + configuration.bytes[11];
  std::size_t start = 0, previousCount = 0, previousLength = 0;
  for (std::size_t t = 0; t < 22; ++t) {
    const std::size_t header = headers + 4 * t;
    if (header + 1 >= kConfig) break;
    const std::size_t n = configuration.bytes[header + 1];
    const std::size_t overall = start + (previousLength + 4) * previousCount;
    bool inside = true;
    const std::size_t f = at(overall + 3, inside);
    if (!inside) break;
    start = overall + f + 4;
    const std::size_t g = at(start + 3, inside);
    const std::size_t r = kRevisionOffset[t];
    if (r > 0 && (f > 0 || g > 0)) {
      std::size_t read = (f > 0 ? overall : start) + r;
      for (std::size_t k = 0; k < n; ++k) {
        if (8 + read + 4 > kPage) break;
        appendVersion(versions[t], counts_[t], Conversion::hexToVersion(page_.bytes + 8 + read, 4));
        if (f > 0) break;
        read += g + 4;
      }
    }
    previousCount = n;
    previousLength = g;
  }
  if (versions[6].empty())
    versions[6] = versions[12];
  else if (versions[12].empty())
    versions[12] = versions[6];
  return true;
}

bool ReadExpanderAsicRevision::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[10] = {0x3C, 0x01, 0xD0, 0, 0, 0, 0, 0, 0x18, 0};
  if (!send(device, cdb, 10, TRANSFER_IN, data_.bytes, sizeof data_.bytes)) return false;
  hostOrder(data_.bytes + 20, get32(data_.bytes + 20));
  return true;
}

bool ReadSEPSubComponentNVRAM::sendCommand(SCSIDevice& device) {
  uint8_t cdb[10] = {0x3C, 0x01, id_};
  cdb[6] = static_cast<uint8_t>(length_ >> 16);
  cdb[7] = static_cast<uint8_t>(length_ >> 8);
  cdb[8] = static_cast<uint8_t>(length_);
  return send(device, cdb, 10, TRANSFER_IN, buffer_, length_);
}

bool ReadSwitchConfiguration::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[10] = {0x3C, 0x01, 0x01, 0, 0, 0, 0, 0x01, 0x60, 0};
  if (!send(device, cdb, 10, TRANSFER_IN, page_.bytes, sizeof page_.bytes)) return false;
  hostOrder(page_.bytes + 2, get16(page_.bytes + 2));
  hostOrder(page_.bytes + 16, get16(page_.bytes + 16));
  return true;
}

bool WriteSwitchConfiguration::sendCommand(SCSIDevice& device) {
  uint16_t a = 0, b = 0;
  std::memcpy(&a, page_.bytes + 2, 2);
  std::memcpy(&b, page_.bytes + 16, 2);
  put16(page_.bytes + 2, a);
  put16(page_.bytes + 16, b);
  const uint8_t cdb[10] = {0x3B, 0x01, 0x01, 0, 0, 0, 0, 0x01, 0x60, 0};
  if (!send(device, cdb, 10, TRANSFER_OUT, page_.bytes, sizeof page_.bytes)) return false;
  ready_ = waitForReady(device, kPollMs, kPolls);
  return ready_;
}

bool ReadSEPZoning::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[10] = {0x26, 0, 0, 0, 0, 0, 0x11, 0, 0x02, 0};
  return send(device, cdb, 10, TRANSFER_IN, buffer_.bytes, sizeof buffer_.bytes);
}

bool WriteSEPZoning::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[10] = {0x27, 0, static_cast<uint8_t>(enable_ ? 0x02 : 0x00), 0, 0, 0, 0x10, 0, 0, 0};
  return send(device, cdb, 10, TRANSFER_OUT, nullptr, 0);  // an out transfer with no buffer
}

bool ReadSEPConfigurationMode::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[10] = {0x26, 0, 0, 0, 0, 0, 0x11, 0, 0x04, 0};
  return send(device, cdb, 10, TRANSFER_IN, buffer_.bytes, sizeof buffer_.bytes);
}

bool WriteSEPConfigurationMode::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[10] = {0x27, 0, mode_, 0, 0, 0, 0x10, 0, 0, 0};
  return send(device, cdb, 10, TRANSFER_OUT, nullptr, 0);
}

bool ReadChassisSerialNumber::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[6] = {0x08, 0x00, 0x00, 0x93, 0x20, 0x00};
  return send(device, cdb, 6, TRANSFER_IN, page_.bytes, sizeof page_.bytes);
}

bool WriteChassisSerialNumber::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[6] = {0x0A, 0xE0, 0x00, 0x93, 0x20, 0x00};
  if (!send(device, cdb, 6, TRANSFER_OUT, page_.bytes, sizeof page_.bytes)) return false;
  Common::Synchronization::Sleep(kPollMs);
  ready_ = waitForReady(device, kPollMs, kPolls);
  Common::Synchronization::Sleep(kPollMs);
  return ready_;
}

bool ReadAutoRevNumber::sendCommand(SCSIDevice& device) {
  uint8_t image[256] = {};
  for (unsigned offset = 0; offset < 256; offset += 4) {
    std::vector<uint8_t> requestPage(512, 0);
    requestPage[0] = 0x90;
    requestPage[1] = 0x02;
    requestPage[2] = 0xAC;
    requestPage[3] = static_cast<uint8_t>(offset);
    const uint8_t write[6] = {0x0A, 0xE0, 0x00, 0x90, 0x08, 0x00};
    if (!send(device, write, 6, TRANSFER_OUT, requestPage.data(), 512)) return false;
    uint8_t response[8] = {};
    const uint8_t read[6] = {0x08, 0x00, 0x00, 0x90, 0x08, 0x00};
    if (!send(device, read, 6, TRANSFER_IN, response, 8)) return false;
    std::memcpy(image + offset, response + 3, 4);
  }
  const uint8_t* s = static_cast<const uint8_t*>(std::memchr(image, 0x73, sizeof image));
  if (s == nullptr || s + 3 >= image + sizeof image) return false;  // no revision in the image
  record_.revision = s[3];
  return true;
}
