// The records a controller answered during this run, kept so that a second
// read of an unchanged record is not sent again (see CommandEffects.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tolmar {

class DpParams;

class RecordCache {
 public:
  // Whether the command's kind is kept here (direct commands and SCSI
  // command blocks; other pass-through frames carry more than one buffer).
  static bool keeps(const DpParams* params);
  // The command's identity: kind, opcode or command block, mailbox, target
  // and lengths, taken before it is sent.
  static std::string keyOf(const DpParams* params);
  // Fills the command's buffers from the answer kept under `key` and gives
  // its status; false when none is kept.
  bool answer(const std::string& key, DpParams* params, int32_t* status) const;
  // Keeps under `key` the answer the command's buffers now hold with its
  // status: a success or the firmware's refusal (a record that is not there
  // stays not there for the run). A delivery failure and a busy controller
  // are not kept: that read is sent again.
  void keep(const std::string& key, const DpParams* params, int32_t status = 0);
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::vector<uint8_t> data;
    std::vector<uint8_t> sense;
    uint32_t mbox[3] = {};
    int32_t status = 0;
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace tolmar
