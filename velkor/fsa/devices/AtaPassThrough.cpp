#include "velkor/fsa/devices/AtaPassThrough.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/ByteView.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr uint32_t kDirectionIn = 0x40;
constexpr uint32_t kDirectionOut = 0x80;
constexpr uint32_t kSensePresent = 0x80;
constexpr uint8_t kSat16 = 0x85;
constexpr uint8_t kSat12 = 0xA1;

void ataPut32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Whether the command only reads from the drive.
bool readsOnly(const FSA_ATA_TASK_FILE& tf) {
  const bool wide = tf.extended != 0;
  const uint8_t command = tf.reg[wide ? 11 : 6];
  const uint8_t features = tf.reg[0];
  switch (command) {
    case 0xEC:  // IDENTIFY DEVICE
    case 0xA1:  // IDENTIFY PACKET DEVICE
    case 0xE5:  // CHECK POWER MODE
    case 0x2F:  // READ LOG EXT
    case 0x47:  // READ LOG DMA EXT
    case 0x20:  // READ SECTORS
    case 0x24:  // READ SECTORS EXT
    case 0x25:  // READ DMA EXT
    case 0xC8:  // READ DMA
    case 0x60:  // READ FPDMA QUEUED
      return true;
    case 0xB0:  // SMART: the reads only
      return features == 0xD0 || features == 0xD1 || features == 0xD5 || features == 0xDA;
    default:
      return false;
  }
}

void returnRegisters(const uint8_t* reply, FSA_ATA_TASK_FILE* tf) {
  if (tf->extended != 0) {
    tf->reg[0] = reply[23];
    tf->reg[3] = reply[24];
    tf->reg[2] = reply[25];
    tf->reg[5] = reply[26];
    tf->reg[4] = reply[27];
    tf->reg[7] = reply[28];
    tf->reg[6] = reply[29];
    tf->reg[9] = reply[30];
    tf->reg[8] = reply[31];
    tf->reg[10] = reply[32];
  } else {
    tf->reg[0] = reply[23];
    tf->reg[1] = reply[25];
    tf->reg[2] = reply[27];
    tf->reg[3] = reply[29];
    tf->reg[4] = reply[31];
    tf->reg[5] = reply[32];
  }
}

}  // namespace

std::array<uint8_t, 16> FsaAtaCommandBlock(const FSA_ATA_TASK_FILE& tf, uint32_t protocol, bool dataIn,
                                           uint32_t transferLength) {
  std::array<uint8_t, 16> b{};
  const auto proto = static_cast<uint8_t>((protocol & 0xF) << 1);
  b[2] = static_cast<uint8_t>((transferLength & 0x3) | 0x04 | (dataIn ? 0x08 : 0));
  const auto& r = tf.reg;
  if (tf.extended != 0) {
    b[0] = kSat16;
    b[1] = static_cast<uint8_t>(proto | 0x01);
    const uint8_t rest[] = {r[1], r[0], r[3], r[2], r[5], r[4], r[7], r[6], r[9], r[8], r[10], r[11], r[12]};
    std::copy(std::begin(rest), std::end(rest), b.begin() + 3);
  } else {
    b[0] = kSat12;
    b[1] = static_cast<uint8_t>(proto | (2 << 5));
    const uint8_t rest[] = {r[0], r[1], r[2], r[3], r[4], r[5], r[6], 0, r[7]};
    std::copy(std::begin(rest), std::end(rest), b.begin() + 3);
  }
  return b;
}

FSA_STATUS FsaSendATACommand(FsaHandle handle, const FSA_STORAGE_DEVICE* drive, FSA_ATA_TASK_FILE* tf,
                             uint32_t protocol, uint32_t transferType, uint32_t transferLength, uint8_t* data,
                             uint32_t* dataLength, uint32_t* senseLength, uint8_t* sense, uint32_t senseBufferLength,
                             uint32_t* completion, uint32_t* statusWord) {
  return FsaRunPublic("FsaSendATACommand", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (drive == nullptr || tf == nullptr || drive->busNumber >= c.busCount) return fsa_status::kBadParameter;
    if (!readsOnly(*tf) && !kFsaWriteAccess.allows(c.accessMode)) return kFsaWriteAccess.refusal;
    const uint32_t n = dataLength != nullptr ? *dataLength : 0;
    uint32_t direction = 0;
    switch (transferType) {
      case kAtaNoData:
        if (transferLength != 0) return fsa_status::kBadParameter;
        break;
      case kAtaDataIn:
        direction = kDirectionIn;
        break;
      case kAtaDataOut:
        if (n != 0 && data == nullptr) return fsa_status::kBadParameter;
        direction = kDirectionOut;
        break;
      default:
        return fsa_status::kBadParameter;
    }
    // The reply puts read data 16 bytes further than the request's data
    // area: the buffer holds the reply's 68 + N bytes, and the reply must
    // come back in one FIB.
    const uint32_t size = kAtaReplyData + n;
    if (size > kFsaLargeTransferPiece) return fsa_status::kBadParameter;
    std::vector<uint8_t> request(size, 0);
    ataPut32(&request[4], drive->busNumber);
    ataPut32(&request[8], drive->target);
    ataPut32(&request[12], drive->lun);
    ataPut32(&request[20], direction);
    ataPut32(&request[24], n);
    if (tf->extended != 0) tf->extended = 1;
    const std::array<uint8_t, 16> block = FsaAtaCommandBlock(*tf, protocol, transferType == kAtaDataIn, transferLength);
    ataPut32(&request[32], tf->extended != 0 ? 16 : 12);
    std::copy(block.begin(), block.end(), request.begin() + 36);
    if (transferType == kAtaDataOut && n != 0) std::memcpy(&request[kAtaRequestHeader], data, n);

    std::vector<uint8_t> reply(size, 0);
    unsigned replyLength = size;
    const FSA_STATUS sent = FsaInternalSendReceiveFibWithLargeTransfer(&c, kAtaPassThruInner, request.data(), size,
                                                                       reply.data(), &replyLength);
    if (sent != 1) return sent;
    const common::ByteView answer(reply);
    if (answer.u32le(0).value_or(0) != 0) return 6;
    uint32_t word = answer.u32le(4).value_or(0);
    if (completion != nullptr) *completion = answer.u32le(8).value_or(0);
    returnRegisters(reply.data(), tf);
    uint32_t senseBytes = 0;
    if ((word & kSensePresent) != 0) senseBytes = std::min({answer.u32le(16).value_or(0), senseBufferLength, 32u});
    if (senseLength != nullptr) *senseLength = senseBytes;
    if (sense != nullptr && senseBytes != 0) std::memcpy(sense, &reply[36], senseBytes);
    word &= ~kSensePresent;
    if (statusWord != nullptr) *statusWord = word;
    if (transferType == kAtaDataIn && n != 0) {
      const uint32_t got = std::min(n, answer.u32le(12).value_or(0));
      if (dataLength != nullptr) *dataLength = got;
      if (data != nullptr) std::memcpy(data, &reply[kAtaReplyData], got);
    }
    return 1;
  });
}
