// The status record shared by the SCSI-based commands: transport status,
// controller path status, SCSI status and sense data of the last run.
#pragma once

#include <cstdint>

#include "common/ByteView.h"
#include "velkor/tavor/sys/CommandStatus.h"

class SCSIStatus : public CommandStatus {
 public:
  static const char* const DEFAULT_SUCCESS;
  static const char* const DEFAULT_FAILURE;
  static const char* const DEFAULT_COMMUNICATION_ERROR;

  int32_t i32LowLevelStatus() const override { return lowLevelStatus_; }
  uint16_t wCommandStatus() const override { return commandStatus_; }
  uint16_t wProtocolStatus() const override { return scsiStatus_; }
  bool hasStatusDescription() const override;
  const char* statusDescription() const override;

  uint8_t bScsiStatus() const { return scsiStatus_; }
  uint8_t bSenseKey() const { return senseKey_; }
  uint8_t bASC() const { return asc_; }
  uint8_t bASCQ() const { return ascq_; }
  uint16_t wSenseKeyInfo() const {
    return common::ByteView(senseKeySpecific_, sizeof senseKeySpecific_).u16be(1).value_or(0);
  }
  bool delivered() const { return delivered_; }

  // FFFFh in the command status and FFh in an 8-bit field match any value.
  static void AddStatusDescription(const uint16_t& commandStatus, const uint8_t& scsiStatus,
                                   const uint8_t& senseKey, const uint8_t& asc, const uint8_t& ascq,
                                   const char* text);
  static void RemoveStatusDescription(const uint16_t& commandStatus, const uint8_t& scsiStatus,
                                      const uint8_t& senseKey, const uint8_t& asc,
                                      const uint8_t& ascq);
  static void AddStatusDescription(const int32_t& lowLevelStatus, const char* text);
  static void RemoveStatusDescription(const int32_t& lowLevelStatus);

 protected:
  // Filled by the commands after every run.
  void setStatus(bool delivered, int32_t lowLevel, uint16_t command, uint8_t scsi, uint8_t senseKey,
                 uint8_t asc, uint8_t ascq);
  // The command reached the device with clean statuses but its own check of
  // the answer failed (or nothing was sent): it reads as a failure.
  void markIncomplete() { incomplete_ = true; }

  bool delivered_ = false;
  int32_t lowLevelStatus_ = 0;
  uint16_t commandStatus_ = 0;
  uint8_t scsiStatus_ = 0;
  uint8_t senseKey_ = 0;
  uint8_t asc_ = 0;
  uint8_t ascq_ = 0;
  uint8_t senseKeySpecific_[3] = {};
  bool incomplete_ = false;

 private:
  const char* findStatusText() const;
};
