// Sending one encryption sense (BMIC 1Eh with its sub-command in the address
// word) and reading its 512-byte answer in place: the answer is never
// copied out whole, and the command wipes its buffer when it goes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/ByteView.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations::controller_info::encryption {

// The answer of a sense that succeeded; a field past the bytes held reads 0.
class SenseAnswer {
 public:
  SenseAnswer(const uint8_t* data, std::size_t size) : view_(data, size) {}
  uint8_t u8(std::size_t at) const { return view_.u8(at).value_or(0); }
  uint16_t u16(std::size_t at) const { return view_.u16le(at).value_or(0); }
  uint32_t u32(std::size_t at) const { return view_.u32le(at).value_or(0); }
  const common::ByteView& view() const { return view_; }

 private:
  common::ByteView view_;
};

// Sends the sense with a return of its own; when it succeeds, hands its
// answer to `read` and says true.
template <class Trait, uint32_t SubCommand, class Read>
bool runEncryptionSense(Schema::ArrayController& controller, Read&& read) {
  SenseEncryptionClass<Trait, SubCommand> command;
  Core::OperationReturn own;
  if (!DeviceCommandReturn::executeCommand(command, controller, own) || !own) return false;
  read(SenseAnswer(command.data(), command.capacity()));
  return true;
}

}  // namespace Operations::controller_info::encryption
