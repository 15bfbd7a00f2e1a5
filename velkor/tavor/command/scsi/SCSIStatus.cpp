#include "velkor/tavor/command/scsi/SCSIStatus.h"

#include <vector>

const char* const SCSIStatus::DEFAULT_SUCCESS = "ATTR_VALUE_STATUS_SUCCESS";
const char* const SCSIStatus::DEFAULT_FAILURE = "ATTR_VALUE_STATUS_FAILURE";
const char* const SCSIStatus::DEFAULT_COMMUNICATION_ERROR = "ATTR_VALUE_STATUS_COMMUNICATION_ERROR";

namespace {

struct ScsiStatusEntry {
  uint16_t commandStatus;
  uint8_t scsiStatus, senseKey, asc, ascq;
  const char* text;
};

struct LowLevelEntry {
  int32_t lowLevelStatus;
  const char* text;
};

constexpr uint16_t kAnyCommandStatus = 0xFFFF;
constexpr uint8_t kAnyByte = 0xFF;

// Built on first use with the initial entries first.
std::vector<ScsiStatusEntry>& statusTable() {
  static std::vector<ScsiStatusEntry> table = {
      {0, 0, 0, 0, 0, SCSIStatus::DEFAULT_SUCCESS},
      {2, kAnyByte, kAnyByte, kAnyByte, kAnyByte, SCSIStatus::DEFAULT_SUCCESS},
      {3, kAnyByte, kAnyByte, kAnyByte, kAnyByte, SCSIStatus::DEFAULT_SUCCESS},
      {4, kAnyByte, kAnyByte, kAnyByte, kAnyByte, SCSIStatus::DEFAULT_FAILURE},
  };
  return table;
}

std::vector<LowLevelEntry>& lowLevelTable() {
  static std::vector<LowLevelEntry> table = {
      {0, SCSIStatus::DEFAULT_SUCCESS},
      {16, SCSIStatus::DEFAULT_COMMUNICATION_ERROR},
      {11, SCSIStatus::DEFAULT_COMMUNICATION_ERROR},
  };
  return table;
}

bool byteMatches(uint8_t entry, uint8_t value) { return entry == kAnyByte || entry == value; }

}  // namespace

void SCSIStatus::setStatus(bool delivered, int32_t lowLevel, uint16_t command, uint8_t scsi,
                           uint8_t senseKey, uint8_t asc, uint8_t ascq) {
  delivered_ = delivered;
  lowLevelStatus_ = lowLevel;
  commandStatus_ = command;
  scsiStatus_ = scsi;
  senseKey_ = senseKey;
  asc_ = asc;
  ascq_ = ascq;
  incomplete_ = false;
}

const char* SCSIStatus::findStatusText() const {
  for (const auto& e : statusTable()) {
    if ((e.commandStatus == kAnyCommandStatus || e.commandStatus == commandStatus_) &&
        byteMatches(e.scsiStatus, scsiStatus_) && byteMatches(e.senseKey, senseKey_) &&
        byteMatches(e.asc, asc_) && byteMatches(e.ascq, ascq_)) {
      return e.text;
    }
  }
  return nullptr;
}

bool SCSIStatus::hasStatusDescription() const {
  return !delivered_ || incomplete_ || findStatusText() != nullptr;
}

const char* SCSIStatus::statusDescription() const {
  if (delivered_ && incomplete_) return DEFAULT_FAILURE;
  if (delivered_) {
    const char* text = findStatusText();
    return text != nullptr ? text : DEFAULT_FAILURE;
  }
  for (const auto& e : lowLevelTable()) {
    if (e.lowLevelStatus == lowLevelStatus_) return e.text;
  }
  return DEFAULT_COMMUNICATION_ERROR;
}

void SCSIStatus::AddStatusDescription(const uint16_t& commandStatus, const uint8_t& scsiStatus,
                                      const uint8_t& senseKey, const uint8_t& asc,
                                      const uint8_t& ascq, const char* text) {
  auto& table = statusTable();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->commandStatus == commandStatus && it->scsiStatus == scsiStatus &&
        it->senseKey == senseKey && it->asc == asc && it->ascq == ascq) {
      table.erase(it);
      break;
    }
  }
  table.push_back({commandStatus, scsiStatus, senseKey, asc, ascq, text});
}

void SCSIStatus::RemoveStatusDescription(const uint16_t& commandStatus, const uint8_t& scsiStatus,
                                         const uint8_t& senseKey, const uint8_t& asc,
                                         const uint8_t& ascq) {
  auto& table = statusTable();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->commandStatus == commandStatus && it->scsiStatus == scsiStatus &&
        it->senseKey == senseKey && it->asc == asc && it->ascq == ascq) {
      table.erase(it);
      return;
    }
  }
}

void SCSIStatus::AddStatusDescription(const int32_t& lowLevelStatus, const char* text) {
  RemoveStatusDescription(lowLevelStatus);
  lowLevelTable().push_back({lowLevelStatus, text});
}

void SCSIStatus::RemoveStatusDescription(const int32_t& lowLevelStatus) {
  auto& table = lowLevelTable();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->lowLevelStatus == lowLevelStatus) {
      table.erase(it);
      return;
    }
  }
}
