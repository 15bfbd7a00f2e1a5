// Parameter objects: one per command, built by the caller around one
// Controller::processCommand. The firmware-interface kinds build the 64-byte
// firmware frame at construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/ByteView.h"

namespace tolmar {

class ControllerId;

// Parameter kinds (getKind).
enum : uint32_t {
  kParamDcmd = 0,
  kParamDcdb = 1,
  kParamDriver = 2,
  kParamStp = 3,
  kParamDravlib = 4,
  kParamSmp = 5,
  kParamNvme = 6,
};

// Frame flags.
enum : uint16_t {
  kFrameFlagBase = 0x0001,
  kFrameFlagSge64 = 0x0002,
  kFrameFlagSense64 = 0x0004,
  kFrameFlagWrite = 0x0008,
  kFrameFlagRead = 0x0010,
};

inline constexpr size_t kFrameSize = 64;

// The firmware frame: 64 bytes at a 256-byte aligned address, cleared at
// construction. Setters write little-endian and ignore an offset at or beyond
// 64 or one that is not a multiple of the value's width.
class KfxFrame {
 public:
  KfxFrame();
  KfxFrame(const KfxFrame&) = delete;
  KfxFrame& operator=(const KfxFrame&) = delete;

  uint8_t* getAddress() const { return frame_; }
  // The frame's 64 bytes, for reading and writing its fields.
  common::ByteView view() const { return common::ByteView(frame_, kFrameSize); }
  common::ByteWriter writer() const { return common::ByteWriter(frame_, kFrameSize); }
  void setByte(uint8_t offset, uint8_t value);
  void setWord(uint8_t offset, uint16_t value);
  void setDword(uint8_t offset, uint32_t value);
  void setQword(uint8_t offset, uint64_t value);

 private:
  std::unique_ptr<uint8_t[]> raw_;
  uint8_t* frame_;
};

class DpParams {
 public:
  explicit DpParams(void* buffer) : buffer_(buffer) {}
  virtual ~DpParams() = default;
  DpParams(const DpParams&) = delete;
  DpParams& operator=(const DpParams&) = delete;

  virtual uint32_t getKind() const = 0;
  void* getBuffer() const { return buffer_; }
  void setBuffer(void* buffer) { buffer_ = buffer; }
  ControllerId* getCtrlId() const { return ctrlId_; }
  void setCtrlId(ControllerId* id) { ctrlId_ = id; }

 private:
  void* buffer_;
  ControllerId* ctrlId_ = nullptr;
};

class KfxDpParams : public DpParams {
 public:
  KfxDpParams(uint32_t frameCommand, void* buffer);

  uint32_t getFrameCommand() const { return frameCommand_; }
  virtual void buildFrame() = 0;
  virtual uint32_t getDataLength() const = 0;
  virtual uint16_t getDirectionFlags() const = 0;
  virtual uint32_t getControlCode() const = 0;
  virtual uint16_t getTimeout() = 0;
  KfxFrame* getFrame() const { return frame_.get(); }

  // Called by the data provider with the frame as the firmware returned it.
  virtual void takeReply(common::ByteView /*frame*/) {}

 protected:
  void writeHeader(uint8_t status, uint8_t sgeCount, uint16_t flags, uint16_t timeout,
                   uint32_t length);

 private:
  uint32_t frameCommand_;
  std::unique_ptr<KfxFrame> frame_;
};

// Direct command (DCMD) to the firmware: opcode, 12-byte mailbox, one buffer.
class DcmdKfxDpParams : public KfxDpParams {
 public:
  DcmdKfxDpParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                  uint32_t dataLength, uint16_t timeout = 0, uint32_t controlCode = 0);
  DcmdKfxDpParams(uint32_t opcode, uint64_t mbox01, uint32_t mbox2, void* buffer,
                  uint32_t dataLength, uint16_t timeout, uint32_t controlCode);

  uint32_t getKind() const override { return kParamDcmd; }
  void buildFrame() override;
  uint32_t getDataLength() const override;
  uint16_t getDirectionFlags() const override;
  uint32_t getControlCode() const override { return controlCode_; }
  uint16_t getTimeout() override { return timeout_; }
  virtual void adjustMailbox();

  uint32_t getOpcode() const { return opcode_; }
  uint32_t getMbox0() const { return mbox_[0]; }
  uint32_t getMbox1() const { return mbox_[1]; }
  uint32_t getMbox2() const { return mbox_[2]; }
  // The mailbox words hold the controller's answer after the command.
  void takeReply(common::ByteView frame) override;

 protected:
  // Length and direction of the opcode table for this object's values.
  uint32_t tableDataLength() const;
  uint16_t tableDirectionFlags() const;
  uint32_t givenLength() const { return dataLength_; }

  // Frame command 5 builders share this.
  DcmdKfxDpParams(int, uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                  void* buffer, uint32_t dataLength, uint16_t timeout, uint32_t controlCode);

 private:
  uint32_t opcode_;
  uint32_t mbox_[3];
  uint32_t dataLength_;
  uint16_t timeout_;
  uint32_t controlCode_;
};

// A direct command with its own length and direction tables for the
// manufacturing and OEM opcodes.
class DcmdKfxDpPrvParams : public DcmdKfxDpParams {
 public:
  DcmdKfxDpPrvParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                     uint32_t dataLength, uint16_t timeout = 0, uint32_t controlCode = 0);
  DcmdKfxDpPrvParams(uint32_t opcode, uint64_t mbox01, uint32_t mbox2, void* buffer,
                     uint32_t dataLength, uint16_t timeout, uint32_t controlCode);

  uint32_t getDataLength() const override;
  uint16_t getDirectionFlags() const override;

 private:
  void overwriteLengths();
};

// A command answered by the driver itself (opcodes 0xF0xxxxxx).
class DriverKfxDPParams : public DcmdKfxDpParams {
 public:
  DriverKfxDPParams(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                    uint32_t dataLength, uint16_t timeout = 0, uint32_t controlCode = 0);
  DriverKfxDPParams(uint32_t opcode, uint64_t mbox01, uint32_t mbox2, void* buffer,
                    uint32_t dataLength, uint16_t timeout, uint32_t controlCode);

  uint32_t getKind() const override { return kParamDriver; }
  void buildFrame() override;
  uint32_t getDataLength() const override;
  uint16_t getDirectionFlags() const override;
  uint32_t getControlCode() const override { return getOpcode() & 0xFFFF0000u; }
  uint16_t getTimeout() override { return 180; }
  void adjustMailbox() override {}
};

// SCSI command block to a drive (frame command 4) or a virtual drive (3).
class DcdbKfxDpParams : public KfxDpParams {
 public:
  DcdbKfxDpParams(uint32_t frameCommand, uint8_t targetId, uint8_t lun, uint8_t cdbLength,
                  const uint8_t* cdb, uint32_t dataLength, void* buffer, uint8_t direction,
                  uint8_t senseLength, uint64_t senseAddress, uint16_t timeout,
                  uint32_t controlCode);

  uint32_t getKind() const override { return kParamDcdb; }
  void buildFrame() override;
  uint32_t getDataLength() const override { return dataLength_; }
  uint16_t getDirectionFlags() const override { return flags_; }
  uint32_t getControlCode() const override { return controlCode_; }
  uint16_t getTimeout() override { return timeout_; }
  uint8_t getSenseLength() const { return senseLength_; }
  uint64_t getSenseAddress() const { return senseAddress_; }
  uint8_t getCdbLength() const { return cdbLength_; }
  uint8_t getTargetId() const { return targetId_; }
  uint8_t getLun() const { return lun_; }
  // The command block as given (getCdbLength bytes).
  common::ByteView cdb() const { return common::ByteView(cdb_, cdbLength_); }

 private:
  uint8_t targetId_, lun_, senseLength_;
  uint64_t senseAddress_;
  uint32_t dataLength_;
  uint16_t flags_;
  uint8_t cdbLength_;
  uint8_t cdb_[16] = {};
  uint16_t timeout_;
  uint32_t controlCode_;
};

// SATA pass-through with a command FIS of at most 20 bytes.
class StpKfxDpParams : public KfxDpParams {
 public:
  StpKfxDpParams(uint32_t frameCommand, uint8_t targetId, uint8_t extra1, const uint8_t* fis,
                 uint32_t fisLength, uint64_t responseBuffer, uint32_t dataLength, void* buffer,
                 uint8_t direction, uint32_t stpFlags, uint8_t extra2, uint64_t extra3,
                 uint16_t timeout, uint32_t controlCode);

  uint32_t getKind() const override { return kParamStp; }
  void buildFrame() override;
  uint32_t getDataLength() const override { return dataLength_; }
  uint16_t getDirectionFlags() const override { return flags_; }
  uint32_t getControlCode() const override { return controlCode_; }
  uint16_t getTimeout() override { return timeout_; }
  uint32_t getFisLength() const { return fisLength_; }
  uint64_t getResponseBuffer() const { return responseBuffer_; }
  uint32_t getStpFlags() const { return stpFlags_; }
  // The command FIS as given (getFisLength bytes).
  common::ByteView fis() const { return common::ByteView(fis_, fisLength_); }

 private:
  uint8_t targetId_, extra1_, extra2_;
  uint64_t extra3_;
  uint32_t dataLength_;
  uint16_t flags_;
  uint32_t fisLength_;
  uint64_t responseBuffer_;
  uint8_t fis_[20] = {};
  uint16_t timeout_;
  uint32_t controlCode_;
  uint32_t stpFlags_;
};

// SAS management protocol request and response.
class SMPKfxDpParams : public KfxDpParams {
 public:
  SMPKfxDpParams(uint32_t frameCommand, uint64_t sasAddress, uint8_t direction, void* requestBuffer,
                 void* responseBuffer, uint32_t requestLength, uint32_t responseLength,
                 uint8_t function, uint8_t frameType, uint8_t extra, uint16_t timeout,
                 uint32_t controlCode, uint8_t phyNumber, uint8_t phyValid);

  uint32_t getKind() const override { return kParamSmp; }
  void buildFrame() override;
  uint32_t getDataLength() const override { return responseLength_; }
  uint16_t getDirectionFlags() const override { return flags_; }
  uint32_t getControlCode() const override { return controlCode_; }
  uint16_t getTimeout() override {
    timeout_ = 180;
    return 180;
  }
  uint32_t getRequestLength() const { return requestLength_; }
  uint32_t getResponseLength() const { return responseLength_; }
  void* getRequestBuffer() const { return getBuffer(); }
  void* getResponseBuffer() const { return responseBuffer_; }

 private:
  uint16_t timeout_;
  uint64_t sasAddress_;
  uint32_t requestLength_, responseLength_;
  void* responseBuffer_;
  uint32_t controlCode_;
  uint8_t function_, frameType_, extra_;
  uint8_t phyNumber_, phyValid_;
  uint16_t flags_;
};

// NVMe command pass-through.
class NvmeKfxDpParams : public KfxDpParams {
 public:
  NvmeKfxDpParams(uint32_t frameCommand, uint8_t deviceId, uint8_t commandLength,
                  const void* commandBuffer, uint32_t dataLength, void* buffer, uint8_t direction,
                  uint16_t value16, uint8_t extra1, uint64_t extra2, uint16_t timeout,
                  uint32_t controlCode);

  uint32_t getKind() const override { return kParamNvme; }
  void buildFrame() override;
  uint32_t getDataLength() const override { return dataLength_; }
  uint16_t getDirectionFlags() const override { return flags_; }
  uint32_t getControlCode() const override { return controlCode_; }
  uint16_t getTimeout() override { return timeout_; }
  uint32_t getCommandLength() const { return commandLength_; }
  const void* getCommandBuffer() const { return commandBuffer_; }

 private:
  uint8_t deviceId_, extra1_;
  uint64_t extra2_;
  uint32_t commandLength_;
  uint32_t dataLength_;
  uint16_t value16_;
  uint16_t flags_;
  const void* commandBuffer_;
  uint16_t timeout_;
  uint32_t controlCode_;
};

// The HBA library's 40-byte request record.
struct DravlibRequest {
  uint8_t raw[40] = {};

  uint8_t cmdType() const { return raw[0]; }
  uint8_t cmd() const { return raw[1]; }
  uint32_t ctrlId() const;
  uint32_t dataSize() const;
  void* data() const;
  void setCmdType(uint8_t v) { raw[0] = v; }
  void setCmd(uint8_t v) { raw[1] = v; }
  void setByte2(uint8_t v) { raw[2] = v; }
  void setCtrlId(uint32_t id);
  void setData(void* data, uint32_t size);
};

enum : uint8_t {
  DV_SYSTEM_CMD_TYPE = 0,
  DV_CTRL_CMD_TYPE = 1,
};
enum : uint8_t {
  DV_SYS_INIT = 0,
  DV_GET_CTRL_LIST = 3,
  DV_SYS_LEAVE = 9,
  DV_GET_CTRL_INFO = 0,
  DV_GET_PCI_INFO = 11,
};
// Library statuses.
enum : uint32_t {
  kDvOk = 0,
  kDvInvalidController = 0x800a,
  kDvBadCommandType = 0x800E,
  kDvRecoverable = 0x8135,
  kDvTampered = 0x8161,
};

// Carries one DravlibRequest to the HBA-library data provider.
class DravlibItDpParams : public DpParams {
 public:
  explicit DravlibItDpParams(DravlibRequest* request) : DpParams(nullptr), request_(request) {}
  uint32_t getKind() const override { return kParamDravlib; }
  DravlibRequest* getRequest() const { return request_; }

 private:
  DravlibRequest* request_;
};

}  // namespace tolmar
