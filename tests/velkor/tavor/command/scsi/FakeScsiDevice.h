// A SCSI device that answers from a script and records every command block.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "velkor/tavor/command/scsi/ScsiCommand.h"

namespace testsupport {

struct ScsiAnswer {
  uint8_t scsiStatus = 0;
  uint16_t commandStatus = 0;
  uint32_t lowLevelStatus = 0;
  std::vector<uint8_t> sense;  // copied into the sense area when given
  std::vector<uint8_t> data;   // copied into the data buffer (at most its length)
};

struct SentBlock {
  std::string cdb;  // hex
  int direction;
  uint32_t length;
  std::vector<uint8_t> out;  // the data sent, for out transfers
};

inline std::string hexOf(const uint8_t* p, std::size_t n) {
  std::string s;
  const char* d = "0123456789ABCDEF";
  for (std::size_t i = 0; i < n; ++i) {
    if (i != 0) s += ' ';
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

class FakeScsiDevice : public SCSIDevice {
 public:
  mutable std::deque<ScsiAnswer> script;
  ScsiAnswer standing;
  // When set, answers every block in place of the script.
  std::function<ScsiAnswer(const std::vector<uint8_t>& cdb, uint32_t length)> answer;
  mutable std::vector<SentBlock> sent;

  bool sendSCSICommand(ScsiCommand& command) const override {
    auto* r = command.Request();
    SentBlock b{hexOf(r->cdb, r->cdbLength), static_cast<int>(r->direction), r->dataLength, {}};
    if (r->direction == 2 && r->dataBuffer != nullptr)
      b.out.assign(r->dataBuffer, r->dataBuffer + r->dataLength);
    sent.push_back(b);
    ScsiAnswer a = standing;
    if (answer) {
      a = answer(std::vector<uint8_t>(r->cdb, r->cdb + r->cdbLength), r->dataLength);
    } else if (!script.empty()) {
      a = script.front();
      script.pop_front();
    }
    r->lowLevelStatus = a.lowLevelStatus;
    if (a.lowLevelStatus != 0) return false;
    r->scsiStatus = a.scsiStatus;
    r->commandStatus = a.commandStatus;
    if (!a.sense.empty() && r->senseBuffer != nullptr)
      std::memcpy(r->senseBuffer, a.sense.data(), std::min<std::size_t>(a.sense.size(), r->senseLength));
    if (r->direction == 0 && r->dataBuffer != nullptr && !a.data.empty())
      std::memcpy(r->dataBuffer, a.data.data(), std::min<std::size_t>(a.data.size(), r->dataLength));
    return r->scsiStatus == 0;
  }
};

}  // namespace testsupport
