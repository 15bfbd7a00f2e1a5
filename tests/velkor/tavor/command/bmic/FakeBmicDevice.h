// A BMIC device that answers from a script and records the command block of
// every transfer, as the OS access layer would build it.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/sys/Command.h"

namespace testsupport {

struct BmicAnswer {
  uint8_t scsiStatus = 0;
  uint16_t commandStatus = 0;
  uint8_t senseKey = 0, asc = 0, ascq = 0;
  uint32_t lowLevelStatus = 0;
  bool delivered = true;
  // Fills the data the controller returns.
  std::function<void(uint8_t* data, uint32_t length)> fill;
};

inline std::string hexBytes(const uint8_t* p, std::size_t n) {
  std::ostringstream out;
  const char* digits = "0123456789ABCDEF";
  for (std::size_t i = 0; i < n; ++i) {
    if (i != 0) out << ' ';
    out << digits[p[i] >> 4] << digits[p[i] & 15];
  }
  return out.str();
}

class FakeBmicDevice : public BMICDevice {
 public:
  FakeBmicDevice(uint16_t logical = 32, uint16_t physical = 128)
      : logical_(logical), physical_(physical) {}

  mutable std::deque<BmicAnswer> script;  // the next answers; when empty, `standing` answers
  BmicAnswer standing;
  mutable std::vector<std::string> blocks;  // one command block per transfer, in hex
  mutable std::vector<uint32_t> lengths;    // the data length of each transfer
  std::map<uint8_t, uint32_t> sizes;

  uint16_t maxLogicalUnits() const override { return logical_; }
  uint16_t maxPhysicalUnits() const override { return physical_; }
  uint32_t readSizeFromCacheFor(const uint8_t& opcode) override { return sizes[opcode]; }
  void WriteSizeToCacheFor(const uint8_t& opcode, const uint32_t& size) override {
    sizes[opcode] = size;
  }

  bool sendBMICCommand(BmicCommand& command) const override {
    auto& r = command.Request();
    unsigned char block[10] = {};
    Interface::SysMod::Command::BuildBMICCommandBlock(r, block);
    blocks.push_back(hexBytes(block, 10));
    lengths.push_back(r.dataLength);
    BmicAnswer a = standing;
    if (!script.empty()) {
      a = script.front();
      script.pop_front();
    }
    r.lowLevelStatus = a.lowLevelStatus;
    if (!a.delivered) return false;
    r.scsiStatus = a.scsiStatus;
    r.commandStatus = a.commandStatus;
    if (r.senseBuffer != nullptr && r.senseLength >= 14 && a.scsiStatus == 2) {
      r.senseBuffer[0] = 0x70;
      r.senseBuffer[2] = a.senseKey;
      r.senseBuffer[12] = a.asc;
      r.senseBuffer[13] = a.ascq;
    }
    if (a.fill && r.dataBuffer != nullptr) a.fill(r.dataBuffer, r.dataLength);
    return a.scsiStatus == 0;
  }

 private:
  uint16_t logical_, physical_;
};

inline BmicAnswer checkCondition(uint8_t key, uint8_t asc, uint8_t ascq = 0) {
  BmicAnswer a;
  a.scsiStatus = 2;
  a.senseKey = key;
  a.asc = asc;
  a.ascq = ascq;
  return a;
}

}  // namespace testsupport
