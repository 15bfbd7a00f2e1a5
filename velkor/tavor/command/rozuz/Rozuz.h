// The drive-flash request an array controller executes for a deferred drive
// firmware update: a header of offsets, lengths and CRCs, a status block, a
// request block describing the drive and the update, the instructions the
// controller carries out against the drive, and the image. Little-endian
// throughout; the command blocks inside the instructions are big-endian.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

class Rozuz {
 public:
  static constexpr uint32_t kSignature = 0x436C4272;
  static constexpr uint32_t kHeaderLength = 48, kStatusOffset = 48, kStatusLength = 44,
                            kRequestOffset = 92, kRequestBlockLength = 112, kInstructionSize = 40;
  // The CDB fields of WRITE BUFFER carry 24 bits.
  static constexpr uint32_t kMaxImage = 0xFFFFFF;

  class InstructionInterface {
   public:
    virtual ~InstructionInterface() = default;
    virtual const uint8_t* getInstruction() = 0;
    virtual uint8_t getInstructionSize() const = 0;
    virtual void reset();

    uint8_t kind = 0;
    uint8_t param1 = 0;
    uint16_t controlFlags = 0;
    uint32_t dataOffset = 0;
    uint32_t dataLength = 0;
    uint16_t param16 = 0;
    uint16_t param18 = 0;

   protected:
    void writeCommon(common::ByteWriter record) const;
  };

  class ScsiInstruction : public InstructionInterface {
   public:
    ScsiInstruction() { kind = 'S'; }
    const uint8_t* getInstruction() override;
    uint8_t getInstructionSize() const override { return cdbLength_ != 0 ? 40 : 0; }
    void setCdb(const uint8_t* cdb, uint8_t length);
    uint32_t scsiFlags = 0;
    uint8_t param20[3] = {};

   private:
    uint8_t cdb_[16] = {};
    uint8_t cdbLength_ = 0;
    uint8_t record_[40] = {};
  };

  class CtrlInstruction : public InstructionInterface {
   public:
    CtrlInstruction() { kind = 'C'; }
    const uint8_t* getInstruction() override;
    uint8_t getInstructionSize() const override { return code_ != 0 ? 40 : 0; }
    void setCmd(uint8_t code);
    void purgeParams();

   protected:
    void addParam(const uint8_t* bytes, uint8_t length);

   private:
    uint8_t commandLength_ = 0;
    uint8_t code_ = 0;
    uint8_t params_[15] = {};
    uint8_t paramLength_ = 0;
    uint8_t record_[40] = {};
  };

  class RequestSenseInstruction : public ScsiInstruction {
   public:
    RequestSenseInstruction(uint8_t allocation, bool descriptor);
  };
  class TestUnitReadyInstruction : public ScsiInstruction {
   public:
    TestUnitReadyInstruction();
  };
  class StartStopUnitInstruction : public ScsiInstruction {
   public:
    StartStopUnitInstruction();
  };
  class WriteBufferInstruction : public ScsiInstruction {
   public:
    // One chunk at the buffer offset; the offset and the data offset grow by it.
    WriteBufferInstruction(uint8_t mode, uint32_t chunk, uint32_t& bufferOffset, uint32_t& dataOffset);
  };
  class CtrlSleepInstruction : public CtrlInstruction {
   public:
    explicit CtrlSleepInstruction(uint16_t milliseconds);
  };
  class CtrlBusDeviceResetInstruction : public CtrlInstruction {
   public:
    CtrlBusDeviceResetInstruction() { setCmd(2); }
  };

  Rozuz() = default;
  virtual ~Rozuz() = default;
  Rozuz(const Rozuz&) = delete;
  Rozuz& operator=(const Rozuz&) = delete;

  // Builds the whole request. False (and an empty request) when the image
  // cannot be carried: 16 MiB or more, or a chunk size of 0 where chunks are used.
  virtual bool build(Common::shared_ptr<Core::Device> drive, const uint8_t* image, uint32_t length,
                     int mode, bool option, uint32_t chunk);
  const uint8_t* get() const { return buffer_.empty() ? nullptr : buffer_.data(); }
  uint32_t size() const { return static_cast<uint32_t>(buffer_.size()); }
  void reset();
  void clear();
  void addInstruction(std::unique_ptr<InstructionInterface> instruction);

  std::string getNonEmptyAttr(const std::string& name) const;

  // The text rendering of a request buffer (or of the status read back).
  static std::string dump(const uint8_t* buffer, uint32_t length);
  std::string dump() const { return dump(get(), size()); }
  static std::string dumpBuffer(const uint8_t* buffer, uint32_t length);
  // Fills the field, then copies the text's first characters to its start
  // (to its end with rightAlign when the text fits).
  static void copyData(uint8_t* destination, const std::string& text, uint32_t width, uint8_t fill,
                       bool rightAlign);

 protected:
  virtual void buildDDFFHeader();
  virtual void buildDDFFStatus();
  virtual void buildDDFFRequest(bool option);
  virtual bool buildInstructions(uint32_t length, int mode, bool option, uint32_t chunk);
  virtual std::string getDeviceModel() const { return ""; }
  virtual std::string getDeviceFirmwareVersion() const { return ""; }
  virtual std::string getDeviceSerialNumber() const { return ""; }
  virtual std::string getUpdateEngine() const { return ""; }
  virtual std::string getTargetFirmwareVersion() const { return getDeviceFirmwareVersion(); }
  virtual std::string getComponentName() const;

  void put32(uint32_t at, uint32_t value);
  uint32_t get32(uint32_t at) const;

  Common::shared_ptr<Core::Device> drive_;
  std::vector<std::unique_ptr<InstructionInterface>> instructions_;
  std::vector<uint8_t> buffer_;
  uint32_t dataOffset_ = 0;
  uint32_t imageBase_ = 0;
};
