#include "velkor/tavor/command/ata/ATACommand.h"

#include <cstdio>
#include <cstring>

#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/command/cache/Profiling.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/Timer.h"

using namespace ata_register;
using Interface::SysMod::Command::TRANSFER_IN;
using Interface::SysMod::Command::TRANSFER_NONE;

bool ConcreteATADevice::sendATACommand(ATACommand& command) const {
  Common::Synchronization::Timer timer;
  const bool result = Interface::CommandMod::ProcessATACommand(
      handle_, command.Request(), command.PassThrough(), command.NoCache());
  if (Interface::CommandMod::profilingEnabled()) {
    char seconds[153];
    std::snprintf(seconds, sizeof seconds, "%f", static_cast<double>(timer.elapsedSeconds()));
    Common::DebugLogger::Log(1, "ATA Command took %s seconds", seconds);
  }
  return result;
}

ATACommand::ATACommand() { std::memset(&request_, 0, sizeof request_); }

void ATACommand::setFeatures(uint16_t v) {
  request_.registers[FEATURES_HIGH] = static_cast<uint8_t>(v >> 8);
  request_.registers[FEATURES_LOW] = static_cast<uint8_t>(v);
}

void ATACommand::setCount(uint16_t v) {
  request_.registers[COUNT_HIGH] = static_cast<uint8_t>(v >> 8);
  request_.registers[COUNT_LOW] = static_cast<uint8_t>(v);
}

void ATACommand::setLba(uint64_t v) {
  request_.registers[LBA_7_0] = static_cast<uint8_t>(v);
  request_.registers[LBA_15_8] = static_cast<uint8_t>(v >> 8);
  request_.registers[LBA_23_16] = static_cast<uint8_t>(v >> 16);
  request_.registers[LBA_31_24] = static_cast<uint8_t>(v >> 24);
  request_.registers[LBA_39_32] = static_cast<uint8_t>(v >> 32);
  request_.registers[LBA_47_40] = static_cast<uint8_t>(v >> 40);
}

bool ATACommand::operator()(ATADevice& device) {
  std::memset(returned_, 0, sizeof returned_);
  request_.timeout = timeout_;
  const bool result = sendCommand(device);
  if (result) PostProcessCommand();
  std::memcpy(returned_, request_.registers + RETURNED, kReturnedRegisters);
  return result;
}

std::string ATACommand::ResultRegisters() const {
  std::string text;
  char pair[3];
  for (std::size_t i = 0; i < kReturnedRegisters; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", returned_[i]);
    if (i != 0) text += ' ';
    text += pair;
  }
  return text;
}

void SwapBytes(uint8_t* buffer, std::size_t length) {
  for (std::size_t i = 0; i + 1 < length; i += 2) std::swap(buffer[i], buffer[i + 1]);
}

ATAIdentify::ATAIdentify() : buffer_(512, 0) {
  PassThrough(true);
  request_.direction = TRANSFER_IN;
  request_.registers[COMMAND] = 0xEC;
  request_.dataBuffer = buffer_.data();
  request_.dataLength = 512;
}

void ATAIdentify::PostProcessCommand() {
  uint8_t* b = buffer_.data();
  SwapBytes(b + 20, 20);  // serial number
  SwapBytes(b + 54, 40);  // model number
  SwapBytes(b + 46, 8);   // firmware revision
  SwapBytes(b + 216, 8);  // world wide name
  uint64_t sectors = 0;
  for (int i = 7; i >= 0; --i) sectors = sectors << 8 | b[200 + i];
  std::memcpy(b + 200, &sectors, 8);
}

ATAReadLogExt::ATAReadLogExt(uint8_t logAddress, uint8_t page, uint8_t pageCount, uint8_t* buffer,
                             const uint16_t& length) {
  PassThrough(true);
  request_.direction = TRANSFER_IN;
  request_.registers[COMMAND] = 0x2F;
  request_.registers[COUNT_LOW] = pageCount;
  request_.registers[LBA_7_0] = logAddress;
  request_.registers[LBA_15_8] = page;
  request_.dataBuffer = buffer;
  request_.dataLength = length;
}

ATANonDataCommand::ATANonDataCommand(uint8_t command, uint16_t features, uint16_t count,
                                     uint64_t lba) {
  PassThrough(true);
  request_.direction = TRANSFER_NONE;
  request_.registers[COMMAND] = command;
  setFeatures(features);
  setCount(count);
  setLba(lba);
}

ATAGetSanitizeStatus::ATAGetSanitizeStatus() : ATANonDataCommand(0xB4, 0x0000, 0, 0) {
  NoCache(true);
}

bool ATAGetSanitizeStatus::isFixedFormat() const {
  const uint8_t code = senseCode();
  return code == 0x70 || code == 0x71;
}

ATAClearFailedSanitize::ATAClearFailedSanitize() : ATANonDataCommand(0xB4, 0x0000, 0x0001, 0) {
  NoCache(true);
}
