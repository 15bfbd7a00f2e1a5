#include "velkor/support/SmpCommand.h"

#include <algorithm>
#include <cstring>

void SmpCommand::initSMPCommand(uint8_t function, uint32_t requestSize) {
  request_ = Buffer();
  if (requestSize != 0) {
    request_.Alloc(requestSize, false);
    request_.Clear();
    request_.getData()[0] = 0x40;
    if (requestSize > 1) request_.getData()[1] = function;
  }
  uint32_t responseSize = 0;
  switch (function) {
    case 0x00:
      responseSize = 32;
      break;
    case 0x01:
      responseSize = 64;
      break;
    case 0x10:
      responseSize = 124;
      if (requestSize > 2) request_.getData()[2] = 124;
      break;
    case 0x11:
      responseSize = 32;
      break;
    default:
      return;
  }
  response_ = Buffer();
  response_.Alloc(responseSize, false);
  response_.Clear();
}

void SmpCommand::setphyID(uint8_t id) {
  if (request_.getLength() > 9) request_.getData()[9] = id;
}

void SmpCommand::createSMPCommand(uint32_t requestLength, uint32_t responseLength,
                                  const unsigned char* requestBytes) {
  if (requestLength != 0) {
    const uint32_t size = std::min(requestLength, kMaxFrame);
    request_ = Buffer();
    request_.Alloc(size, false);
    request_.Clear();
    if (requestBytes != nullptr) memcpy(request_.getData(), requestBytes, size);
  }
  if (responseLength != 0) {
    response_ = Buffer();
    response_.Alloc(std::min(responseLength, kMaxFrame), false);
    response_.Clear();
  }
}

SATACommand::SATACommand(const _ATARegistersNonExtended& regs) : taskFile_(regs) {}

SATACommand::SATACommand(const _ATARegistersExtended& regs) { setATAExtRegs(regs); }

SATACommand::SATACommand(const SATACommand& other)
    : taskFile_(other.taskFile_),
      previousExtra_(other.previousExtra_),
      extended_(other.extended_),
      protocol_(other.protocol_),
      direction_(other.direction_),
      transferLengthLocation_(other.transferLengthLocation_) {
  memcpy(previous_, other.previous_, sizeof previous_);
}

void SATACommand::setATARegs(const _ATARegistersNonExtended& regs) {
  taskFile_ = regs;
  extended_ = 0;
}

void SATACommand::setATAExtRegs(const _ATARegistersExtended& regs) {
  taskFile_ = regs.current;
  memcpy(previous_, regs.previous, sizeof previous_);
  previousExtra_ = regs.previousExtra;
  extended_ = 1;
}

void SATACommand::initDownloadMicroCode(uint8_t subcommand) {
  taskFile_ = {};
  memset(previous_, 0, sizeof previous_);
  previousExtra_ = 0;
  extended_ = 0;
  taskFile_.features = subcommand;
  const uint64_t length = writeData_.getLength();
  if (length >= 1 && length <= kMaxMicrocodeBytes) {
    const uint64_t blocks = (length + kBlockSize - 1) / kBlockSize;
    taskFile_.sectorCount = static_cast<uint8_t>(blocks & 0xFF);
    taskFile_.lbaLow = static_cast<uint8_t>(blocks >> 8);
  }
  taskFile_.command = 0x92;
  protocol_ = 5;
  direction_ = 1;
  transferLengthLocation_ = 2;
}
