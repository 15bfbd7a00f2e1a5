#include "velkor/tavor/command/bmic/BmicCommand.h"

#include <cstdio>
#include <cstring>

#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/Timer.h"

namespace {
constexpr uint8_t kCheckCondition = 0x02;
constexpr uint32_t kSenseSize = 32;
}  // namespace

BmicCommand::BmicCommand() { std::memset(&request_, 0, sizeof request_); }

bool BmicCommand::transientCondition(const uint8_t* sense) const {
  if (request_.scsiStatus != kCheckCondition) return false;
  const uint8_t key = sense[2] & 0x0F;
  const uint8_t asc = sense[12];
  return key == 0x06 || (key == 0x02 && asc == 0x04) || (key == 0x05 && asc == 0x04);
}

bool BmicCommand::operator()(BMICDevice& device) {
  setStatus(true, 0, 0, 0, 0, 0, 0);
  uint8_t sense[kSenseSize] = {};
  request_.senseBuffer = sense;
  request_.senseLength = kSenseSize;
  request_.timeout = timeout_;
  PreProcessCommand();

  bool result = false;
  unsigned attempts = 0;
  bool retry = false;
  while (attempts == 0 || (retry && attempts <= maxRetries_)) {
    // Each attempt reads its own sense: a stale unit attention of an earlier
    // try must not make a clean answer look transient.
    std::memset(sense, 0, sizeof sense);
    request_.lowLevelStatus = 0;
    request_.commandStatus = 0;
    request_.scsiStatus = 0;
    result = sendCommand(device);
    ++attempts;
    retry = false;
    if (transientCondition(sense)) {
      if (maxRetries_ != 0) {
        Common::DebugLogger::Log(1, "BMIC COMMAND RETRY");
        Common::Synchronization::Sleep(kRetryPauseMs);
      }
      retry = true;
    }
  }
  PostProcessCommand();

  const auto& r = request_;
  uint8_t senseKey = 0, asc = 0, ascq = 0;
  if (r.senseLength > 1) {
    senseKey = sense[2] & 0x0F;
    asc = sense[12];
    ascq = sense[13];
  }
  request_.senseBuffer = nullptr;  // the sense area lived for this run only
  request_.senseLength = 0;
  if (r.lowLevelStatus != 0) {
    setStatus(false, static_cast<int32_t>(r.lowLevelStatus), 0, 0, 0, 0, 0);
    return false;
  }
  if (r.commandStatus == 0 && r.scsiStatus == 0) {
    // A command whose own send step failed without any device status did not
    // complete: its record must not read as a success.
    if (!result) markIncomplete();
    return result;
  }
  setStatus(true, 0, r.commandStatus, r.scsiStatus, senseKey, asc, ascq);
  // An underrun or overrun still carries all the data, but only with GOOD status.
  return r.scsiStatus == 0 && (r.commandStatus == 2 || r.commandStatus == 3);
}

ConcreteBMICDevice::ConcreteBMICDevice(const std::string& handle, const uint16_t& maxLogicalUnits,
                                       const uint16_t& maxPhysicalUnits)
    : handle_(handle), maxLogicalUnits_(maxLogicalUnits), maxPhysicalUnits_(maxPhysicalUnits) {}

bool ConcreteBMICDevice::sendBMICCommand(BmicCommand& command) const {
  Common::Synchronization::Timer timer;
  const bool ok = Interface::CommandMod::ProcessBMICCommand(handle_, command.Request(),
                                                            command.PassThrough(), command.NoCache());
  const bool result = ok && command.Request().scsiStatus == 0;
  if (Interface::CommandMod::profilingEnabled()) {
    char seconds[153];
    std::snprintf(seconds, sizeof seconds, "%f", static_cast<double>(timer.elapsedSeconds()));
    Common::DebugLogger::Log(16, "BMIC Opcode 0x%02X took %s seconds", command.Request().command,
                             seconds);
  }
  return result;
}

uint32_t ConcreteBMICDevice::readSizeFromCacheFor(const uint8_t& opcode) { return sizes_[opcode]; }

void ConcreteBMICDevice::WriteSizeToCacheFor(const uint8_t& opcode, const uint32_t& size) {
  sizes_[opcode] = size;
}
