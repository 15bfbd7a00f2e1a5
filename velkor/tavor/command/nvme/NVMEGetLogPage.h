// Get Log Page of one whole-controller log (namespace FFFFFFFFh) into a
// buffer of its own, filled with 55h before the command is sent.
#pragma once

#include <cstdint>

#include "velkor/tavor/command/nvme/NVMECommand.h"
#include "velkor/tavor/common/CopyPtr.h"

// The SMART / Health Information log (identifier 02h), 512 bytes.
struct _NVM_GET_LOG_PAGE_SMART_HEALTH_INFORMATION_LOG_ENTRY {
  uint8_t bytes[512];
};

template <typename Log, uint32_t LogId>
class NVMEGetLogPage : public NVMECommand {
 public:
  NVMEGetLogPage() : buffer_(new Log) {
    auto* data = reinterpret_cast<unsigned char*>(buffer_.get());
    for (std::size_t i = 0; i < sizeof(Log); ++i) data[i] = 0x55;
    constexpr uint32_t dwords = sizeof(Log) / 4 - 1;
    request_.direction = Interface::SysMod::Command::TRANSFER_IN;
    request_.commandDwords[0] = 0x02;  // GET LOG PAGE
    request_.commandDwords[1] = 0xFFFFFFFFu;
    const uint64_t address = reinterpret_cast<uintptr_t>(data);
    request_.commandDwords[6] = static_cast<uint32_t>(address);
    request_.commandDwords[7] = static_cast<uint32_t>(address >> 32);
    request_.commandDwords[9] = sizeof(Log);  // data length of the admin block
    request_.commandDwords[10] = (dwords & 0xFFFu) << 16 | (LogId & 0xFFu);
    request_.dataBuffer = data;
    request_.dataLength = sizeof(Log);
  }
  const Common::copy_ptr<Log>& result() const { return buffer_; }

 private:
  Common::copy_ptr<Log> buffer_;
};
