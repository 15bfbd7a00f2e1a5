// The BMIC command templates: one class per addressing form (controller,
// physical drive, logical drive) and direction (sense, set, no transfer),
// each instantiated with a trait that names the opcode, the buffer size and
// its byte order. The templates size read buffers from what the controller
// says it has, once per opcode and controller.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/command/bmic/BmicTraits.h"
#include "velkor/tavor/command/cache/CommandCache.h"

namespace bmic_templates {

using Interface::SysMod::Command::EnTransferType;
using Interface::SysMod::Command::TRANSFER_IN;
using Interface::SysMod::Command::TRANSFER_NONE;
using Interface::SysMod::Command::TRANSFER_OUT;

// The largest transfer the 16-bit length of the command block can carry.
inline constexpr uint32_t kMaxTransfer = 0xFFFF;

// The length the controller reports at the trait's offset, 0 when the
// answer does not reach it.
inline uint32_t reportedLength(const std::vector<uint8_t>& buffer, uint32_t offset) {
  if (static_cast<uint64_t>(offset) + 4 > buffer.size()) return 0;
  return static_cast<uint32_t>(buffer[offset]) | static_cast<uint32_t>(buffer[offset + 1]) << 8 |
         static_cast<uint32_t>(buffer[offset + 2]) << 16 |
         static_cast<uint32_t>(buffer[offset + 3]) << 24;
}

}  // namespace bmic_templates

// Shared by the controller and logical-drive forms: the buffer, its
// direction and block count, and the sizing of a read.
template <class Trait>
class BmicBufferCommand : public BmicCommand {
 public:
  using EnTransferTypeAlias = Interface::SysMod::Command::EnTransferType;

  // Key and encryption buffers do not outlive the command.
  ~BmicBufferCommand() override {
    if (Interface::CommandMod::isUncachedBMICOpcode(Trait::opcode) && Trait::opcode != 0x20) {
      volatile uint8_t* p = buffer_.data();
      for (std::size_t i = 0; i < buffer_.size(); ++i) p[i] = 0;
    }
  }

  uint8_t* data() { return buffer_.data(); }
  const uint8_t* data() const { return buffer_.data(); }
  std::size_t capacity() const { return buffer_.size(); }
  uint32_t blockCount() const { return blockCount_; }
  void setBlockCount(uint32_t count) { blockCount_ = count; }
  EnTransferTypeAlias transferType() const { return transferType_; }

 protected:
  BmicBufferCommand(Interface::SysMod::Command::EnTransferType type, const void* initial,
                    std::size_t initialLength)
      : buffer_(std::max<std::size_t>(Trait::size, initial != nullptr ? initialLength : 0), 0),
        transferType_(type) {
    // A set command holds a copy of the caller's whole buffer (a
    // configuration read at a learnt size may be longer than the default).
    if (initial != nullptr) std::memcpy(buffer_.data(), initial, initialLength);
  }

  void pointAtBuffer() {
    if (transferType_ == bmic_templates::TRANSFER_NONE) {
      request_.dataBuffer = nullptr;
      request_.dataLength = 0;
    } else {
      request_.dataBuffer = buffer_.data();
      request_.dataLength = static_cast<uint32_t>(buffer_.size());
    }
  }

  // Steps shared by every form once the addressing is in the request. With
  // `probe` the first read of the opcode asks the controller for its length;
  // `alwaysResend` sends again after a probe even when the buffer was large
  // enough (the logical-drive forms).
  bool sizeAndSend(BMICDevice& device, bool probe, bool alwaysResend) {
    request_.direction = transferType_;
    request_.dataBuffer = nullptr;
    request_.dataLength = 0;
    if (transferType_ == bmic_templates::TRANSFER_IN) {
      bool probed = false;
      bool probeResult = false;
      uint32_t size = device.readSizeFromCacheFor(Trait::opcode);
      if (size == 0) {
        size = Trait::size;
        device.WriteSizeToCacheFor(Trait::opcode, size);
        if (probe && Trait::hasLengthField) {
          pointAtBuffer();
          request_.blockCount = blockCount_;
          probeResult = device.sendBMICCommand(*this);
          probed = true;
          const uint32_t reported = bmic_templates::reportedLength(buffer_, Trait::lengthOffset);
          if (probeResult && reported != 0) size = std::min(reported, bmic_templates::kMaxTransfer);
          // A probe that failed (a unit attention, say) taught nothing: the
          // next attempt asks again instead of settling for the default.
          device.WriteSizeToCacheFor(Trait::opcode, probeResult ? size : 0);
        }
      }
      // Only a trait that reports its length learns a size; another trait of
      // the same opcode (a power-mode read, a 4K block read) keeps its own.
      if (Trait::hasLengthField && buffer_.size() < size) {
        buffer_.assign(size, 0);  // a grown buffer starts clean
      } else if (probed && !alwaysResend) {
        return probeResult;
      }
    }
    pointAtBuffer();
    request_.blockCount = blockCount_;
    return device.sendBMICCommand(*this);
  }

  void convert(Interface::SysMod::Command::EnTransferType direction) {
    Trait::ProcessBuffer(buffer_.data(), buffer_.size(), direction);
  }

  std::vector<uint8_t> buffer_;
  uint32_t blockCount_ = 0;
  Interface::SysMod::Command::EnTransferType transferType_;
};

template <class Trait>
class ControllerCommand : public BmicBufferCommand<Trait> {
 public:
  uint32_t address() const { return address_; }
  uint8_t extension() const { return extension_; }
  void setAddress(uint32_t address) { address_ = address; }
  void setExtension(uint8_t extension) { extension_ = extension; }

 protected:
  using Base = BmicBufferCommand<Trait>;
  ControllerCommand(Interface::SysMod::Command::EnTransferType type, const void* initial = nullptr,
                    std::size_t length = 0)
      : Base(type, initial, length) {}

  // The LUN byte (command block byte 1) a named command places; 0 here.
  virtual uint8_t lunByte() const { return 0; }

  bool sendCommand(BMICDevice& device) override {
    this->request_.command = Trait::opcode;
    this->request_.blockNumber = address_;
    this->request_.driveNumber = static_cast<uint16_t>(extension_ << 8 | lunByte());
    return this->sizeAndSend(device, true, false);
  }

  uint32_t address_ = 0;
  uint8_t extension_ = 0;
};

template <class Trait>
class SenseControllerCommand : public ControllerCommand<Trait> {
 public:
  SenseControllerCommand() : ControllerCommand<Trait>(bmic_templates::TRANSFER_IN) {}

 protected:
  void PostProcessCommand() override { this->convert(bmic_templates::TRANSFER_IN); }
};

template <class Trait>
class SetControllerCommand : public ControllerCommand<Trait> {
 public:
  SetControllerCommand(const void* buffer, std::size_t length)
      : ControllerCommand<Trait>(bmic_templates::TRANSFER_OUT, buffer, length) {}

 protected:
  void PreProcessCommand() override { this->convert(bmic_templates::TRANSFER_OUT); }
};

template <class Trait>
class NoTransferControllerCommand : public ControllerCommand<Trait> {
 public:
  NoTransferControllerCommand() : ControllerCommand<Trait>(bmic_templates::TRANSFER_NONE) {}
};

// Physical drives: the index's low byte in the top byte of the address
// (command block byte 2), its high byte in the extension (byte 9).
template <class Trait, bool Identify = false>
class SensePhysicalDriveCommand : public SenseControllerCommand<Trait> {
 public:
  explicit SensePhysicalDriveCommand(uint16_t index) {
    this->address_ = static_cast<uint32_t>(index) << 24;
    this->extension_ = static_cast<uint8_t>(index >> 8);
  }
};

template <class Trait, bool Identify = false>
class SetPhysicalDriveCommand : public SetControllerCommand<Trait> {
 public:
  SetPhysicalDriveCommand(const void* buffer, std::size_t length, uint16_t index)
      : SetControllerCommand<Trait>(buffer, length) {
    this->address_ = static_cast<uint32_t>(index) << 24;
    this->extension_ = static_cast<uint8_t>(index >> 8);
  }
};

// Logical drives: the drive number in the LUN word (bytes 1 and 9), address 0.
template <class Trait>
class LogicalDriveCommand : public BmicBufferCommand<Trait> {
 public:
  uint16_t logicalDrive() const { return static_cast<uint16_t>(logicalDrive_); }

 protected:
  using Base = BmicBufferCommand<Trait>;
  LogicalDriveCommand(Interface::SysMod::Command::EnTransferType type, uint16_t drive,
                      uint32_t blockCount, const void* initial = nullptr, std::size_t length = 0)
      : Base(type, initial, length), logicalDrive_(drive) {
    this->blockCount_ = blockCount;
  }

  bool sendCommand(BMICDevice& device) override {
    this->request_.command = Trait::opcode;
    this->request_.blockNumber = 0;
    this->request_.driveNumber = static_cast<uint16_t>(logicalDrive_);
    const bool large = device.maxLogicalUnits() > 32 || device.maxPhysicalUnits() > 128;
    return this->sizeAndSend(device, large, true);
  }

  uint32_t logicalDrive_;
};

template <class Trait>
class SenseLogicalDriveCommand : public LogicalDriveCommand<Trait> {
 public:
  explicit SenseLogicalDriveCommand(uint16_t drive, uint32_t blockCount = 0)
      : LogicalDriveCommand<Trait>(bmic_templates::TRANSFER_IN, drive, blockCount) {}

 protected:
  void PostProcessCommand() override { this->convert(bmic_templates::TRANSFER_IN); }
};

template <class Trait>
class SetLogicalDriveCommand : public LogicalDriveCommand<Trait> {
 public:
  SetLogicalDriveCommand(const void* buffer, std::size_t length, uint16_t drive,
                         uint32_t blockCount = 0)
      : LogicalDriveCommand<Trait>(bmic_templates::TRANSFER_OUT, drive, blockCount, buffer,
                                   length) {}

 protected:
  void PreProcessCommand() override { this->convert(bmic_templates::TRANSFER_OUT); }
};

template <class Trait>
class NoTransferLogicalDriveCommand : public LogicalDriveCommand<Trait> {
 public:
  explicit NoTransferLogicalDriveCommand(uint16_t drive)
      : LogicalDriveCommand<Trait>(bmic_templates::TRANSFER_NONE, drive, 0) {}
};

// The first block of a logical drive, read or written with block count 1.
template <uint32_t BlockSize>
class ReadLogicalDriveCommand : public SenseLogicalDriveCommand<ReadLogicalDriveTrait<BlockSize>> {
 public:
  explicit ReadLogicalDriveCommand(uint16_t drive)
      : SenseLogicalDriveCommand<ReadLogicalDriveTrait<BlockSize>>(drive, 1) {
    this->SetNumMaxRetries(0);
  }
};

template <uint32_t BlockSize>
class WriteLogicalDriveCommand : public SetLogicalDriveCommand<WriteLogicalDriveTrait<BlockSize>> {
 public:
  WriteLogicalDriveCommand(const void* block, uint16_t drive)
      : SetLogicalDriveCommand<WriteLogicalDriveTrait<BlockSize>>(block, BlockSize, drive, 1) {}
};

// Sense commands whose address word carries a sub-operation code.
template <class Trait, uint32_t SubOperation>
class SenseSubOperationCommand : public SenseControllerCommand<Trait> {
 public:
  SenseSubOperationCommand() { this->address_ = SubOperation; }
};
template <class Trait, uint32_t Code>
using SenseEncryptionClass = SenseSubOperationCommand<Trait, Code>;
template <class Trait, uint32_t Code>
using SenseOFAClass = SenseSubOperationCommand<Trait, Code>;
template <class Trait, uint32_t Code>
using SenseBPDiscoveryProtocolClass = SenseSubOperationCommand<Trait, Code>;
