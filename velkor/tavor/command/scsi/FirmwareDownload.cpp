#include "velkor/tavor/command/scsi/FirmwareDownload.h"

#include <cctype>

#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/ProcessMutex.h"
#include "velkor/tavor/common/Timer.h"

using Interface::SysMod::Command::TRANSFER_NONE;
using Interface::SysMod::Command::TRANSFER_OUT;

namespace {

void put24(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v >> 16);
  at[1] = static_cast<uint8_t>(v >> 8);
  at[2] = static_cast<uint8_t>(v);
}

constexpr uint32_t kMax24 = 0xFFFFFF;

// Sends the image in chunks through `sendAt` (buffer, length, offset); false
// at the first failed chunk.
template <class Send>
bool chunked(unsigned char* image, uint32_t length, uint32_t chunk, Send sendAt) {
  uint32_t offset = 0;
  while (length - offset >= chunk) {
    if (!sendAt(image + offset, chunk, offset)) return false;
    offset += chunk;
  }
  if (offset == length) return true;
  return sendAt(image + offset, length - offset, offset);
}

Common::Synchronization::ProcessMutex& flashMutex() {
  static Common::Synchronization::ProcessMutex mutex;
  return mutex;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool lineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

SCSIWriteBuffer::SCSIWriteBuffer(unsigned char mode, unsigned char* buffer, const unsigned int& length,
                                 unsigned char bufferId) {
  cdb_[0] = 0x3B;
  cdb_[1] = mode;
  cdb_[2] = bufferId;
  request_.cdb = cdb_;
  request_.cdbLength = 10;
  setIOBuffer(buffer, length, 0);
}

void SCSIWriteBuffer::setIOBuffer(unsigned char* buffer, const unsigned int& length, unsigned int offset) {
  request_.dataBuffer = buffer;
  request_.dataLength = length;
  put24(cdb_ + 3, offset);
  put24(cdb_ + 6, length);
  request_.direction = buffer != nullptr || length != 0 ? TRANSFER_OUT : TRANSFER_NONE;
}

bool SCSIWriteBuffer::sendCommand(SCSIDevice& device) {
  request_.cdb = cdb_;
  request_.cdbLength = 10;
  return ScsiCommand::sendCommand(device);
}

FlashPhysicalDriveFirmware::FlashPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image,
                                                       const unsigned int& length, const unsigned int& chunk,
                                                       unsigned char bufferId)
    : SCSIWriteBuffer(static_cast<unsigned char>(type), image, length, bufferId),
      type_(type), image_(image), length_(length), chunk_(chunk) {}

bool FlashPhysicalDriveFirmware::sendCommand(SCSIDevice& device) {
  if (length_ > kMax24) return false;  // the block's fields carry 24 bits
  switch (type_) {
    case MODE_DOWNLOAD_ACTIVATE:
    case MODE_DOWNLOAD_SAVE:
    case MODE_ACTIVATE:
      return SCSIWriteBuffer::sendCommand(device);
    case MODE_VENDOR:
    case MODE_OFFSETS_ACTIVATE:
    case MODE_OFFSETS_SAVE:
    case MODE_DEFERRED:
      if (chunk_ == 0) return false;
      return chunked(image_, length_, chunk_, [&](unsigned char* p, uint32_t n, uint32_t offset) {
        setIOBuffer(p, n, offset);
        return SCSIWriteBuffer::sendCommand(device);
      });
  }
  return false;
}

FlashSESFirmware::FlashSESFirmware(const EnFlashType& type, unsigned char* image, const unsigned int& length,
                                   const unsigned int& chunk, const unsigned char& bufferId)
    : SCSIWriteBuffer(static_cast<unsigned char>(type), image, length, bufferId),
      type_(type), image_(image), length_(length), chunk_(chunk) {}

void FlashSESFirmware::lock() { flashMutex().Lock(); }
void FlashSESFirmware::unlock() { flashMutex().Unlock(); }

bool FlashSESFirmware::trySendCommand(SCSIDevice& device) {
  uint8_t unitAttentions = 0;
  unsigned queueFull = 0;
  for (;;) {
    if (SCSIWriteBuffer::sendCommand(device)) return true;
    const uint8_t* sense = request_.senseBuffer;
    const uint8_t key = sense != nullptr && request_.senseLength > 2 ? sense[2] & 0x0F : 0;
    if (request_.lowLevelStatus == 0 && key == 0x06) {
      ++unitAttentions;
      Common::DebugLogger::LogCommand("Unit Attention %d Retrying Command\n", unitAttentions);
    } else if (request_.lowLevelStatus == 0 && request_.scsiStatus == 0x28) {
      ++queueFull;
      Common::DebugLogger::LogCommand("Queue Full %u Retrying Command\n", queueFull);
      Common::Synchronization::Sleep(kChunkPauseMs);
    } else {
      break;
    }
    if (unitAttentions > kMaxUnitAttentions || queueFull > kMaxQueueFull) break;
  }
  additionalStatus_ = 0;
  if (request_.senseBuffer != nullptr && request_.senseLength >= 7)
    for (int i = 3; i <= 6; ++i) additionalStatus_ = additionalStatus_ << 8 | request_.senseBuffer[i];
  return false;
}

bool FlashSESFirmware::sendSRecords(SCSIDevice& device) {
  const char* text = reinterpret_cast<const char*>(image_);
  uint32_t q = 0, n = length_;
  for (int i = 0; i < 2 && n != 0 && lineEnd(text[q]); ++i) ++q, --n;
  while (n != 0) {
    const uint32_t start = q;
    uint32_t chunk = 0;
    do {
      // A record: 'S', its type, two digits of byte count, then the count in
      // pairs of digits; it must lie wholly inside the image.
      if (n < 4 || text[q] != 'S') return false;
      const int high = hexDigit(text[q + 2]), low = hexDigit(text[q + 3]);
      if (high < 0 || low < 0) return false;
      const uint32_t record = 2u * static_cast<uint32_t>(high << 4 | low) + 4;
      if (record > n) return false;
      chunk += record;
      q += record;
      n -= record;
      for (int i = 0; i < 2 && n != 0 && lineEnd(text[q]); ++i) ++chunk, ++q, --n;
    } while (n != 0 && chunk <= kSRecordChunk);
    setIOBuffer(image_ + start, chunk, start);
    if (!trySendCommand(device)) return true;  // the failed chunk's status is the answer
  }
  return true;
}

bool FlashSESFirmware::sendCommand(SCSIDevice& device) {
  if (length_ > kMax24) return false;
  switch (type_) {
    case MODE_DOWNLOAD_SAVE:
    case MODE_ACTIVATE:
      trySendCommand(device);
      return true;
    case SRECORD_OFFSETS_SAVE:
    case SRECORD_DEFERRED:
      return image_ != nullptr && sendSRecords(device);
    case MODE_VENDOR:
    case MODE_OFFSETS_SAVE:
    case MODE_DEFERRED: {
      if (chunk_ == 0) return false;
      bool last = true;
      chunked(image_, length_, chunk_, [&](unsigned char* p, uint32_t n, uint32_t offset) {
        setIOBuffer(p, n, offset);
        lock();
        last = trySendCommand(device);
        unlock();
        if (last && n == chunk_) Common::Synchronization::Sleep(kChunkPauseMs);  // not after the remainder
        return last;
      });
      return true;
    }
  }
  return false;  // an unknown flash type sends nothing and is no success
}

SCSIATADownloadMicrocode::SCSIATADownloadMicrocode(unsigned char subcommand, unsigned char* buffer,
                                                   const unsigned int& length) {
  cdb_[0] = 0x85;
  cdb_[1] = 0x0A;
  cdb_[2] = 0x06;
  cdb_[4] = subcommand;
  cdb_[14] = 0x92;
  request_.cdb = cdb_;
  request_.cdbLength = 16;
  request_.direction = TRANSFER_OUT;
  setIOBuffer(buffer, length, 0);
}

void SCSIATADownloadMicrocode::setIOBuffer(unsigned char* buffer, const unsigned int& length, unsigned int offset) {
  request_.dataBuffer = buffer;
  request_.dataLength = length;
  const uint32_t blocks = length / 512, at = offset / 512;
  cdb_[6] = static_cast<uint8_t>(blocks);
  cdb_[8] = static_cast<uint8_t>(blocks >> 8);
  cdb_[10] = static_cast<uint8_t>(at);
  cdb_[12] = static_cast<uint8_t>(at >> 8);
}

bool SCSIATADownloadMicrocode::sendCommand(SCSIDevice& device) {
  request_.cdb = cdb_;
  request_.cdbLength = 16;
  request_.direction = TRANSFER_OUT;
  return ScsiCommand::sendCommand(device);
}

FlashATAPhysicalDriveFirmware::FlashATAPhysicalDriveFirmware(unsigned char* image, const unsigned int& length,
                                                             const unsigned int& chunk)
    : FlashATAPhysicalDriveFirmware(OFFSETS_SAVE, image, length, chunk) {}

FlashATAPhysicalDriveFirmware::FlashATAPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image,
                                                             const unsigned int& length, const unsigned int& chunk)
    : SCSIATADownloadMicrocode(static_cast<unsigned char>(type), image, length),
      type_(type), image_(image), length_(length), chunk_(chunk) {}

bool FlashATAPhysicalDriveFirmware::sendCommand(SCSIDevice& device) {
  // Counts and offsets travel in 512-byte units of 16 bits.
  if (length_ % 512 != 0 || length_ / 512 > 0xFFFF) return false;
  switch (type_) {
    case DOWNLOAD_SAVE:
    case ACTIVATE:
      return SCSIATADownloadMicrocode::sendCommand(device);
    case OFFSETS_SAVE:
    case DEFERRED:
      if (chunk_ == 0 || chunk_ % 512 != 0) return false;
      return chunked(image_, length_, chunk_, [&](unsigned char* p, uint32_t n, uint32_t offset) {
        setIOBuffer(p, n, offset);
        return SCSIATADownloadMicrocode::sendCommand(device);
      });
  }
  return false;
}
