// Firmware download: WRITE BUFFER for drives, tape drives and enclosure
// processors, and ATA DOWNLOAD MICROCODE for SATA drives, whole or in
// chunks. An image, flash type or chunk size that cannot be sent fails the
// command without sending anything.
#pragma once

#include <cstdint>

#include "velkor/tavor/command/scsi/ScsiCommand.h"

class SCSIWriteBuffer : public ScsiCommand {
 public:
  SCSIWriteBuffer(unsigned char mode, unsigned char* buffer, const unsigned int& length,
                  unsigned char bufferId);
  void setIOBuffer(unsigned char* buffer, const unsigned int& length, unsigned int offset);
  bool sendCommand(SCSIDevice& device) override;
  const uint8_t* cdb() const { return cdb_; }

 private:
  uint8_t cdb_[10] = {};
};

class FlashPhysicalDriveFirmware : public SCSIWriteBuffer {
 public:
  enum EnFlashType : uint32_t {
    MODE_VENDOR = 0x01, MODE_DOWNLOAD_ACTIVATE = 0x04, MODE_DOWNLOAD_SAVE = 0x05,
    MODE_OFFSETS_ACTIVATE = 0x06, MODE_OFFSETS_SAVE = 0x07, MODE_DEFERRED = 0x0E, MODE_ACTIVATE = 0x0F,
  };
  FlashPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image, const unsigned int& length,
                             const unsigned int& chunk, unsigned char bufferId);
  bool sendCommand(SCSIDevice& device) override;

 private:
  EnFlashType type_;
  unsigned char* image_;
  uint32_t length_, chunk_;
};

class FlashSESFirmware : public SCSIWriteBuffer {
 public:
  enum EnFlashType : uint32_t {
    MODE_VENDOR = 0x01, MODE_DOWNLOAD_SAVE = 0x05, MODE_OFFSETS_SAVE = 0x07, MODE_DEFERRED = 0x0E,
    MODE_ACTIVATE = 0x0F, SRECORD_OFFSETS_SAVE = 0x107, SRECORD_DEFERRED = 0x10E,
  };
  static constexpr unsigned kChunkPauseMs = 50;
  static constexpr unsigned kMaxUnitAttentions = 10;
  static constexpr unsigned kMaxQueueFull = 12000;
  static constexpr uint32_t kSRecordChunk = 0x2BFF;

  FlashSESFirmware(const EnFlashType& type, unsigned char* image, const unsigned int& length,
                   const unsigned int& chunk, const unsigned char& bufferId);
  bool sendCommand(SCSIDevice& device) override;
  // One chunk, again after unit attentions (at once) and full task sets
  // (after a pause), up to their limits.
  bool trySendCommand(SCSIDevice& device);
  static void lock();
  static void unlock();
  // The INFORMATION field of the last failed chunk's sense data.
  unsigned int addtionalStatus() const { return additionalStatus_; }

 private:
  bool sendSRecords(SCSIDevice& device);
  EnFlashType type_;
  unsigned char* image_;
  uint32_t length_, chunk_;
  uint32_t additionalStatus_ = 0;
};

class SCSIATADownloadMicrocode : public ScsiCommand {
 public:
  SCSIATADownloadMicrocode(unsigned char subcommand, unsigned char* buffer, const unsigned int& length);
  void setIOBuffer(unsigned char* buffer, const unsigned int& length, unsigned int offset);
  bool sendCommand(SCSIDevice& device) override;
  const uint8_t* cdb() const { return cdb_; }

 private:
  uint8_t cdb_[16] = {};
};

class FlashATAPhysicalDriveFirmware : public SCSIATADownloadMicrocode {
 public:
  enum EnFlashType : uint32_t { OFFSETS_SAVE = 0x03, DOWNLOAD_SAVE = 0x07, DEFERRED = 0x0E, ACTIVATE = 0x0F };
  FlashATAPhysicalDriveFirmware(unsigned char* image, const unsigned int& length, const unsigned int& chunk);
  FlashATAPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image, const unsigned int& length,
                                const unsigned int& chunk);
  bool sendCommand(SCSIDevice& device) override;

 private:
  EnFlashType type_;
  unsigned char* image_;
  uint32_t length_, chunk_;
};
