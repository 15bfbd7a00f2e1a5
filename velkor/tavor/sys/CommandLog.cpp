#include "velkor/tavor/sys/CommandLog.h"

#include <cstdio>
#include <string>

#include "velkor/tavor/common/DebugLogger.h"

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

namespace {

constexpr int kBmicLevel = 0x10;
constexpr int kScsiLevel = 0x20;
constexpr int kCsmiLevel = 0x40;

std::string hex8(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

std::string hex32(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

std::string bytes(const uint8_t* data, uint32_t count) {
  std::string text;
  if (data == nullptr) return text;
  for (uint32_t i = 0; i < count; ++i) text += hex8(data[i]);
  return text;
}

const char* dir(EnTransferType direction) {
  switch (direction) {
    case TRANSFER_IN: return "In";
    case TRANSFER_OUT: return "Out";
    case TRANSFER_IN_OUT: return "InOut";
    case TRANSFER_NONE: return "None";
    default: return "";
  }
}

const char* outcome(bool result) { return result ? "OK" : "Failed"; }

void write(int level, const std::string& line) {
  Common::DebugLogger::LogMessage(level, line.c_str(), true, true);
}

}  // namespace

bool CheckCommandLogActive() { return Common::DebugLogger::QueryIsLoggable(); }

void BeginLogBMICCommand(const BMICRequest* r) {
  std::string line = "BMIC(" + hex8(r->command) + "," + hex32(r->blockNumber) + ") Dir:" +
                     dir(r->direction) + ",DBS:";
  line += r->blockCount != 0 ? "(Blocks)" + std::to_string(r->blockCount)
                             : std::to_string(r->dataLength);
  write(kBmicLevel, line);
}

void EndLogBMICCommand(bool result, const BMICRequest* r, uint32_t /*lowLevelStatus*/) {
  write(kBmicLevel, "BMIC(" + hex8(r->command) + ") Status:" + outcome(result));
}

void BeginLogSCSICommand(const SCSIRequest* r) {
  write(kScsiLevel, "SCSI(" + bytes(r->cdb, r->cdbLength) + ")");
}

void EndLogSCSICommand(bool result, const SCSIRequest* r) {
  write(kScsiLevel, "SCSI(" + bytes(r->cdb, r->cdbLength) + ") Status:" + outcome(result) +
                        ",bStatus:" + std::to_string(r->scsiStatus) + ",LLCode:0x" +
                        hex32(r->lowLevelStatus));
}

void BeginLogPTSCSICommand(EnTransferType direction, const uint8_t* cdb, uint32_t cdbLength,
                           uint32_t dataSize, uint32_t senseSize) {
  write(kScsiLevel, "SCSIPT(" + bytes(cdb, cdbLength) + ") Dir:" + dir(direction) +
                        ",DBS:" + std::to_string(dataSize) + ",SBS:" + std::to_string(senseSize));
}

void EndLogPTSCSICommand(bool result, const uint8_t* cdb, uint32_t cdbLength, uint32_t dataSize,
                         uint32_t lowLevelCode) {
  std::string line = "SCSIPT(" + bytes(cdb, cdbLength) + ") Status:" + outcome(result);
  if (!result) line += ",LLCode:0x" + hex32(lowLevelCode);
  write(kScsiLevel, line + ",DBS:" + std::to_string(dataSize));
}

void BeginLogPTCSMICommand(uint8_t phyIdentifier, const uint8_t* sasAddress,
                           EnTransferType direction, const uint8_t* cdb, uint32_t cdbLength,
                           uint32_t dataLength, uint32_t senseSize) {
  write(kCsmiLevel, "CSMIPT(" + bytes(cdb, cdbLength) + ") Address:" + hex8(phyIdentifier) + "," +
                        bytes(sasAddress, 8) + ",Dir:" + dir(direction) + ",DBS:" +
                        std::to_string(dataLength) + ",SBS:" + std::to_string(senseSize));
}

void EndLogPTCSMICommand(bool result, const uint8_t* cdb, uint32_t cdbLength, uint32_t dataLength,
                         uint8_t scsiStatus, uint32_t lowLevelCode) {
  write(kCsmiLevel, "CSMIPT(" + bytes(cdb, cdbLength) + "),Status:" + outcome(result) + ",DBS:" +
                        std::to_string(dataLength) + ",bStatus:" + std::to_string(scsiStatus) +
                        ",LLCode:" + hex32(lowLevelCode));
}

}  // namespace SysMod
}  // namespace Core
