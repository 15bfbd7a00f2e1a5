#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "common/ByteView.h"

#include <algorithm>
#include <cstring>

#include "velkor/tavor/command/scsi/BigEndian.h"

using Interface::SysMod::Command::TRANSFER_IN;
using Interface::SysMod::Command::TRANSFER_NONE;
using Interface::SysMod::Command::TRANSFER_OUT;
using Interface::SysMod::Command::TRANSFER_WRITE_MESSAGE;

using namespace scsi_be;

namespace {

// Rewrites a big-endian field of a byte image in host order.
template <class T>
void toHost(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

}  // namespace

bool TestUnitReady::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[6] = {0x00};
  return send(device, cdb, 6, TRANSFER_NONE, nullptr, 0);
}

bool InquiryCommand::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[6] = {0x12, static_cast<uint8_t>(vpd_ ? 1 : 0), page_, 0,
                          static_cast<uint8_t>(length_), 0};
  return send(device, cdb, 6, TRANSFER_IN, buffer_, length_);
}

bool SCSIRequestSense::sendCommand(SCSIDevice& device) {
  PassThrough(true);
  NoCache(true);
  const uint8_t cdb[6] = {0x03, 0, 0, 0, static_cast<uint8_t>(length_), 0};
  return send(device, cdb, 6, TRANSFER_IN, buffer_, length_);
}

bool SCSIModeSense::sendCommand(SCSIDevice& device) {
  uint8_t cdb[10] = {0x5A, 0x08, page_, subpage_};
  put16(cdb + 7, length_);
  return send(device, cdb, 10, TRANSFER_IN, buffer_, length_);
}

bool ModeSelect6::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[6] = {0x15, 0, 0, 0, length_, 0};
  return send(device, cdb, 6, TRANSFER_OUT, const_cast<unsigned char*>(buffer_), length_);
}

bool SCSIModeSelect::sendCommand(SCSIDevice& device) {
  uint8_t cdb[10] = {0x55, static_cast<uint8_t>((pf_ & 1) << 4 | (sp_ & 1))};
  put16(cdb + 7, length_);
  return send(device, cdb, 10, TRANSFER_OUT, buffer_, length_);
}

bool SCSILogSelect::sendCommand(SCSIDevice& device) {
  uint8_t cdb[10] = {0x4C, static_cast<uint8_t>((pcr_ & 1) << 1 | (sp_ & 1)),
                     static_cast<uint8_t>(pageControl_ << 6 | (pageCode_ & 0x3F)), subpage_};
  if (pageCode_ == 0 && subpage_ == 0) put16(cdb + 7, length_);
  return send(device, cdb, 10, TRANSFER_OUT, buffer_, length_);
}

bool LogSenseCommand::sendCommand(SCSIDevice& device) {
  uint8_t cdb[10] = {0x4D, 0, pageByte_, 0, 0, parameterHigh_, parameterLow_};
  put16(cdb + 7, allocation_);
  if (!send(device, cdb, 10, TRANSFER_IN, record_, length_)) return false;
  convert();
  return true;
}

void ReadPDLogPage::convert() {
  auto* b = static_cast<uint8_t*>(record_);
  toHost(b + 8, get32(b + 8));
  for (int at : {14, 16, 18}) toHost(b + at, get16(b + at));
}

void ReadWLLPage::convert() {
  auto* b = static_cast<uint8_t*>(record_);
  toHost(b + 21, get16(b + 21));
  toHost(b + 36, get64(b + 36));
  toHost(b + 44, get64(b + 44));
}

template <std::size_t N>
bool SupportedLogPagesCommand<N>::sendCommand(SCSIDevice& device) {
  const bool nvme = N == 512;
  const uint32_t length = nvme ? 512 : 260;
  std::vector<uint8_t> buffer(length, 0);
  uint8_t cdb[10] = {0x4D, 0, static_cast<uint8_t>(nvme ? 0x40 : 0x00)};
  put16(cdb + 7, nvme ? 0x0200 : 0x0100);
  if (!send(device, cdb, 10, TRANSFER_IN, buffer.data(), length)) return false;
  const uint32_t count = std::min<uint32_t>(buffer[3], length - 4);
  for (uint32_t i = 0; i < count; ++i) pages_.set(buffer[4 + i]);
  return true;
}
template class SupportedLogPagesCommand<256>;
template class SupportedLogPagesCommand<512>;

bool SCSIReadCapacity10::sendCommand(SCSIDevice& device) {
  uint8_t cdb[10] = {0x25};
  put32(cdb + 2, lba_);
  if (!send(device, cdb, 10, TRANSFER_IN, &record_, sizeof record_)) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(&record_);
  const uint32_t lba = get32(b), block = get32(b + 4);
  record_.lastLba = lba;
  record_.blockLength = block;
  return true;
}

bool SCSIReadCapacity16::sendCommand(SCSIDevice& device) {
  uint8_t cdb[16] = {0x9E, 0x10};
  put64(cdb + 2, lba_);
  put32(cdb + 10, 32);
  if (!send(device, cdb, 16, TRANSFER_IN, &record_, sizeof record_)) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(&record_);
  const uint64_t lba = get64(b);
  const uint32_t block = get32(b + 8);
  record_.lastLba = lba;
  record_.blockLength = block;
  return true;
}

bool BlockTransferCommand::sendCommand(SCSIDevice& device) {
  if (blockSize_ == 0 || length_ % blockSize_ != 0) return false;
  const uint32_t blocks = length_ / blockSize_;
  if (sixteen_) {
    uint8_t cdb[16] = {static_cast<uint8_t>(write_ ? 0x8A : 0x88)};
    put64(cdb + 2, lba_);
    put32(cdb + 10, blocks);
    return send(device, cdb, 16, write_ ? TRANSFER_OUT : TRANSFER_IN, buffer_, length_);
  }
  if (lba_ > 0xFFFFFFFFull || blocks > 0xFFFF) return false;
  uint8_t cdb[10] = {static_cast<uint8_t>(write_ ? 0x2A : 0x28)};
  put32(cdb + 2, static_cast<uint32_t>(lba_));
  put16(cdb + 7, blocks);
  return send(device, cdb, 10, write_ ? TRANSFER_OUT : TRANSFER_IN, buffer_, length_);
}

bool SCSISanitize::sendCommand(SCSIDevice& device) {
  uint8_t cdb[10] = {0x48, static_cast<uint8_t>(0x80 | (ause_ & 1) << 5 | (serviceAction_ & 0x1F))};
  const uint8_t action = serviceAction_ & 0x1F;
  if (action == 0x02 || action == 0x03 || action == 0x1F)
    return send(device, cdb, 10, TRANSFER_NONE, nullptr, 0);
  const uint8_t list[8] = {0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
  std::memcpy(parameters_, list, sizeof list);
  put16(cdb + 7, sizeof parameters_);
  return send(device, cdb, 10, TRANSFER_OUT, parameters_, sizeof parameters_);
}

bool SCSIReportSupportedOpCodes::sendCommand(SCSIDevice& device) {
  PassThrough(true);
  NoCache(true);
  uint8_t cdb[12] = {0xA3, 0x0C, static_cast<uint8_t>(options_ & 7), opcode_, 0, serviceAction_};
  put32(cdb + 6, length_);
  return send(device, cdb, 12, TRANSFER_IN, buffer_, length_);
}

bool CISSScan::sendCommand(SCSIDevice& device) {
  const uint8_t cdb[16] = {0x02};
  return send(device, cdb, 16, TRANSFER_WRITE_MESSAGE, nullptr, 0);
}

bool ReadSOB::readInto(SCSIDevice& device, std::vector<uint8_t>& buffer) {
  const uint32_t length = static_cast<uint32_t>(buffer.size());
  uint8_t cdb[10] = {0x3C, 0x05};
  cdb[6] = static_cast<uint8_t>(length >> 16);
  cdb[7] = static_cast<uint8_t>(length >> 8);
  cdb[8] = static_cast<uint8_t>(length);
  if (!send(device, cdb, 10, TRANSFER_IN, buffer.data(), length)) return false;
  if (length >= 8 && buffer[4] == 0xA5 && buffer[5] == 0xA5 && buffer[6] == 0x5A &&
      buffer[7] == 0x5A) {
    const uint32_t version = get32(buffer.data());
    const std::size_t words = version <= 1 ? length / 4 : std::min<uint32_t>(length, 1024) / 4;
    for (std::size_t i = 0; i < words; ++i) toHost(buffer.data() + 4 * i, get32(buffer.data() + 4 * i));
  }
  return true;
}

bool ReadSOB::sendCommand(SCSIDevice& device) {
  buffer_.clear();
  std::vector<uint8_t> buffer(kFirstRead, 0);
  if (!readInto(device, buffer)) return false;
  uint32_t size = 0;
  size = common::ByteView(buffer).u32le(8).value_or(0);
  // A device that keeps changing its size, or names one that cannot hold
  // its own header or cannot be asked for, is not read further.
  for (int round = 0; round < kMaxRounds; ++round) {
    if (size < 12 || size > kMaxSize) return false;
    buffer.assign(size, 0);
    if (!readInto(device, buffer)) return false;
    uint32_t again = 0;
    again = common::ByteView(buffer).u32le(8).value_or(0);
    if (again == size) {
      buffer_ = std::move(buffer);
      return true;
    }
    size = again;
  }
  return false;
}
