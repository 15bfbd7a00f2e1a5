#include "tolmar/controllers/KfxDataProvider.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/Os.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/ControllerId.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/controllers/Log.h"

namespace tolmar {

namespace {

// Writes an element (64-bit address, 32-bit length) into the packet's frame.
// The frame inside a program packet: the 128 bytes before the sense area.
constexpr size_t kPacketFrameLength = kPacketSenseOffset - kPacketFrameOffset;

common::ByteWriter packetFrame(std::vector<uint8_t>& packet) {
  if (packet.size() < kPacketSenseOffset) return common::ByteWriter(nullptr, 0);
  return common::ByteWriter(packet.data() + kPacketFrameOffset, kPacketFrameLength);
}

void putElement(common::ByteWriter frame, size_t off, const uint8_t* address, uint32_t length) {
  bytes::put64(frame, off, bytes::addressOf(address));
  bytes::put32(frame, off + 8, length);
}

void clearFlagBit0(common::ByteWriter frame) {
  bytes::put16(frame, 16, static_cast<uint16_t>(bytes::get16(frame.view(), 16) & ~kFrameFlagBase));
}

void copyOut(void* dest, const uint8_t* src, size_t n) {
  if (dest != nullptr && n != 0) std::memcpy(dest, src, n);
}

int32_t sendToDriver(int handle, std::vector<uint8_t>& packet, uint8_t type) {
  std::vector<uint8_t> driver(kDriverPacketSize, 0);
  if (!convertToDriverPacket(packet, driver)) return 1;
  unsigned long request = type == kCtrlTypeRaidNode ? kIoctlRaidNode : kIoctlSwRaidNode;
  int rc = platform::os().ioctl(handle, request, driver.data());
  if (rc == 0) {
    // The frame as the firmware left it: status, mailbox and returned lengths.
    common::ByteWriter frame = packetFrame(packet);
    frame.bytes(0, common::ByteView(driver).within(kDriverFrameOffset, kPacketFrameLength));
    frame.u8(2, driver[kDriverStatusOffset]);
    MarquelError::setLastError(0x2010000 + driver[kDriverStatusOffset]);
  } else {
    MarquelError::setLastError(0x2020000 | rc);
  }
  return rc;
}

}  // namespace

bool convertToDriverPacket(std::vector<uint8_t>& packet, std::vector<uint8_t>& drv) {
  common::ByteWriter frame = packetFrame(packet);
  if (!frame.has(0, kPacketFrameLength) || drv.size() < kDriverPacketSize) return false;
  const common::ByteView in = frame.view();
  bytes::put16(drv, 0, bytes::get16(packet, 2));
  uint8_t cmd = bytes::get8(in, 0);
  uint32_t listOffset = 0;
  uint32_t count = bytes::get8(in, 7);
  uint32_t senseOffset = 0, senseLength = 0;
  int vectors = 0;
  switch (cmd) {
    case 5:
      if (bytes::get32(in, 20) == 0) {
        listOffset = 0;
        count = 0;
        vectors = 0;
      } else {
        listOffset = 40;
        vectors = 1;
      }
      break;
    case 3:
    case 4:
      listOffset = 48;
      senseOffset = 24;
      senseLength = bytes::get8(in, 1);
      vectors = 1;
      break;
    case 7:
      listOffset = 32;
      vectors = 2;
      break;
    case 8:
      listOffset = 48;
      vectors = 2;
      break;
    case 9:
      listOffset = 28;
      vectors = 2;
      break;
    default:
      return false;
  }
  bytes::put32(drv, 4, listOffset);
  bytes::put32(drv, 8, count);
  bytes::put32(drv, 12, senseOffset);
  bytes::put32(drv, 16, senseLength);
  uint16_t flags = bytes::get16(in, 16);
  bool wide = (flags & kFrameFlagSge64) != 0;
  uint32_t elementOffset = cmd == 5 ? 40 : listOffset;
  for (int i = 0; i < vectors; ++i) {
    uint64_t addr, len;
    if (wide) {
      size_t off = elementOffset + 12u * static_cast<size_t>(i);
      addr = bytes::get64(in, off);
      len = bytes::get32(in, off + 8);
    } else {
      size_t off = elementOffset + 8u * static_cast<size_t>(i);
      addr = bytes::get32(in, off);
      len = bytes::get32(in, off + 4);
    }
    bytes::put64(drv, kDriverIovOffset + 16u * static_cast<size_t>(i), addr);
    bytes::put64(drv, kDriverIovOffset + 16u * static_cast<size_t>(i) + 8, len);
  }
  if (wide) bytes::put16(frame, 16, static_cast<uint16_t>(flags & ~kFrameFlagSge64));
  common::ByteWriter(drv).bytes(kDriverFrameOffset, in);
  return true;
}

// ---- the kind dispatcher ----

KfxDataProvider::KfxDataProvider() {
  addHandler(kParamSmp, &KfxDataProvider::fireSmp);
  addHandler(kParamNvme, &KfxDataProvider::fireNvme);
  addHandler(kParamDcmd, &KfxDataProvider::fireDcmd);
  addHandler(kParamDcdb, &KfxDataProvider::fireDcdb);
  addHandler(kParamDriver, &KfxDataProvider::fireDriverCmd);
  addHandler(kParamStp, &KfxDataProvider::fireStp);
}

void KfxDataProvider::addHandler(uint16_t kind, Handler handler) {
  if (count_ >= 32) return;
  entries_[count_++] = {kind, handler};
}

KfxDataProvider::Handler KfxDataProvider::findHandler(uint32_t kind) const {
  for (int i = count_ - 1; i >= 0; --i)
    if (entries_[i].kind == kind) return entries_[i].handler;
  return nullptr;
}

bool KfxDataProvider::supportsKind(uint32_t kind) { return findHandler(kind) != nullptr; }

int32_t KfxDataProvider::process(DpParams* params) {
  if (params == nullptr) return -1;
  Handler h = findHandler(params->getKind());
  if (h == nullptr) return -1;
  int32_t rc = (this->*h)(static_cast<KfxDpParams*>(params));
  // A delivery failure stays -1; statuses are 16-bit.
  return rc < 0 ? -1 : (rc & 0xFFFF);
}

// ---- Linux ----

LinuxKfxDataProvider* LinuxKfxDataProvider::getInstance(uint8_t) {
  static LinuxKfxDataProvider* instance = new LinuxKfxDataProvider();
  return instance;
}

int32_t LinuxKfxDataProvider::fireDcmd(KfxDpParams* params) {
  int32_t rc = fireIoctl(params);
  return rc == kStatusDriverBusy ? kStatusDcmdBusy : rc;
}

int32_t LinuxKfxDataProvider::fireIoctl(KfxDpParams* params) {
  if (params == nullptr) return -1;
  const common::ByteView f = params->getFrame()->view();
  uint8_t cmd = bytes::get8(f, 0);
  if (cmd != 3 && cmd != 4 && cmd != 5 && cmd != 7 && cmd != 8 && cmd != 9) return -1;
  auto* id = dynamic_cast<LinuxCtrlId*>(params->getCtrlId());
  if (id == nullptr) return -1;

  uint32_t len = params->getDataLength();
  uint16_t flags = params->getDirectionFlags();
  uint8_t* user = nullptr;
  uint32_t fisLength = 0, reqLength = 0, rspLength = 0, cmdLength = 0, senseLength = 0;
  uint8_t* response = nullptr;
  uint64_t senseAddress = 0;
  size_t dataBytes = 0;
  switch (cmd) {
    case 3:
    case 4: {
      user = bytes::pointerAt(bytes::get64(f, 48));
      auto* dcdb = static_cast<DcdbKfxDpParams*>(params);
      senseLength = dcdb->getSenseLength();
      senseAddress = dcdb->getSenseAddress();
      dataBytes = len;
      break;
    }
    case 5:
      user = bytes::pointerAt(bytes::get64(f, 40));
      dataBytes = len;
      ctlLog(1,
             "LinuxKfxDataProvider::fireIoctl DCMD=%lx mbox.w[0]=%lx mbox.w[1]=%lx mbox.w[2]=%lx",
             static_cast<unsigned long>(bytes::get32(f, 24)),
             static_cast<unsigned long>(bytes::get32(f, 28)),
             static_cast<unsigned long>(bytes::get32(f, 32)),
             static_cast<unsigned long>(bytes::get32(f, 36)));
      break;
    case 7: {
      auto* smp = static_cast<SMPKfxDpParams*>(params);
      reqLength = smp->getRequestLength();
      rspLength = smp->getResponseLength();
      response = static_cast<uint8_t*>(smp->getResponseBuffer());
      user = static_cast<uint8_t*>(smp->getRequestBuffer());
      dataBytes = size_t{rspLength} + reqLength;
      break;
    }
    case 8: {
      auto* stp = static_cast<StpKfxDpParams*>(params);
      fisLength = stp->getFisLength();
      response = bytes::pointerAt(stp->getResponseBuffer());
      user = static_cast<uint8_t*>(params->getBuffer());
      dataBytes = size_t{fisLength} + len;
      break;
    }
    case 9: {
      auto* nvme = static_cast<NvmeKfxDpParams*>(params);
      cmdLength = nvme->getCommandLength();
      user = static_cast<uint8_t*>(params->getBuffer());
      dataBytes = size_t{cmdLength} + len;
      break;
    }
  }
  // Sense beyond the 32-byte area gets room of its own after the data.
  size_t senseExtra = senseLength > 32 ? senseLength : 0;
  std::vector<uint8_t> packet(kPacketDataOffset + dataBytes + senseExtra, 0);
  uint8_t* p = packet.data();
  common::ByteWriter frame = packetFrame(packet);
  uint8_t* data = p + kPacketDataOffset;

  uint32_t timeout = 0;
  if (cmd == 3 || cmd == 4 || cmd == 8) timeout = 30;
  if (cmd == 7 || cmd == 9) {
    timeout = params->getTimeout();
    if (timeout == 0) timeout = 180;
  }
  if (cmd == 9) bytes::put32(packet, 0, 28);
  std::memcpy(p + 4, "TARSKIOC", 8);
  bytes::put32(packet, 12, timeout);
  bytes::put32(packet, 16, (cmd == 3 || cmd == 4) ? 0 : params->getControlCode());
  bytes::put32(packet, 20, 0);
  if (cmd == 7) bytes::put32(packet, 24, 160 + rspLength + reqLength);
  if (cmd == 9) bytes::put32(packet, 24, 160 + cmdLength + len);
  frame.bytes(0, f);

  uint8_t* senseArea = senseExtra != 0 ? data + dataBytes : p + kPacketSenseOffset;
  switch (cmd) {
    case 3:
    case 4:
      putElement(frame, 48, data, bytes::get32(frame.view(), 20));
      frame.u8(7, 1);
      clearFlagBit0(frame);
      bytes::put64(frame, 24, bytes::addressOf(senseArea));
      break;
    case 5:
      putElement(frame, 40, data, bytes::get32(frame.view(), 20));
      frame.u8(7, 1);
      clearFlagBit0(frame);
      break;
    case 8:
      putElement(frame, 48, data, fisLength);
      putElement(frame, 60, data + fisLength, bytes::get32(frame.view(), 20));
      frame.u8(7, 2);
      clearFlagBit0(frame);
      break;
    case 7:
      if (reqLength != 0 && user != nullptr) std::memcpy(data + rspLength, user, reqLength);
      putElement(frame, 32, data, rspLength);
      putElement(frame, 44, data + rspLength, reqLength);
      frame.u8(7, 2);
      clearFlagBit0(frame);
      break;
    case 9: {
      auto* nvme = static_cast<NvmeKfxDpParams*>(params);
      if (cmdLength != 0 && nvme->getCommandBuffer() != nullptr)
        std::memcpy(data, nvme->getCommandBuffer(), cmdLength);
      putElement(frame, 28, data, cmdLength);
      putElement(frame, 40, data + cmdLength, len);
      frame.u8(7, 2);
      if ((flags & kFrameFlagWrite) != 0 && user != nullptr && len != 0)
        std::memcpy(data + cmdLength, user, len);
      break;
    }
  }
  if ((flags & kFrameFlagWrite) != 0 && user != nullptr && len != 0) {
    if (cmd == 3 || cmd == 4 || cmd == 5) std::memcpy(data, user, len);
    if (cmd == 8) std::memcpy(data + fisLength, user, len);
  }

  bytes::put16(packet, 2, static_cast<uint16_t>(id->getHostNo()));
  if (id->getHandle() < 0) return -1;

  int sent = sendToDriver(id->getHandle(), packet, id->getType());
  int err = errno;
  ctlLog(1, "LinuxKfxDataProvider::fireIoctl send_ioctl retcode=%d cmdStatus=%d", sent, p[30]);
  int32_t result;
  if (sent == -1) {
    result = err == EBUSY ? kStatusDriverBusy : -1;
  } else if (sent != 0) {
    result = -1;
  } else {
    result = p[30];
    bool read = (flags & kFrameFlagRead) != 0;
    bool write = (flags & kFrameFlagWrite) != 0;
    if (result == 0) {
      switch (cmd) {
        case 8:
          if (read) copyOut(user, data + fisLength, len);
          copyOut(response, data, fisLength);
          break;
        case 7:
          if (read) {
            uint32_t got = bytes::get32(frame.view(), 20);
            uint32_t n = got;
            if (got == 0) {
              ctlLog(1,
                     "LinuxKfxDataProvider::fireIoctl SendSMP: SMP data transfer length was "
                     "returned as zero!!! length returned pSMP->dataTransferlength %d, length sent "
                     "psmp->responseLen %d\n",
                     static_cast<int>(got), static_cast<int>(rspLength));
              n = rspLength;
            } else if (got > rspLength) {
              ctlLog(1,
                     "LinuxKfxDataProvider::fireIoctl SendSMP: SMP datatransferlength is greater "
                     "than specified length. pSMP->dataTransferlength %d, psmp->responseLen %d\n",
                     static_cast<int>(got), static_cast<int>(rspLength));
              n = rspLength;
            }
            copyOut(response, data, n);
          }
          break;
        case 9:
          if (read) {
            uint32_t got = bytes::get32(frame.view(), 24);
            copyOut(user, data + cmdLength, got < len ? got : len);
          }
          break;
        default:
          if (read) copyOut(user, data, len);
          break;
      }
    } else if ((cmd == 3 || cmd == 4 || cmd == 5) &&
               ((result == 0x55 && (read || write)) || (result == 0x59 && read))) {
      copyOut(user, data, len);
    }
    if (cmd == 5) params->takeReply(frame.view());
  }
  // The sense data reaches the caller's own sense buffer.
  if ((cmd == 3 || cmd == 4) && sent == 0 && senseAddress != 0 && senseLength != 0)
    copyOut(bytes::pointerAt(senseAddress), senseArea, senseLength);
  ctlLog(1, "LinuxKfxDataProvider::fireIoctl returning with =%d errno=%d", result, err);
  return result;
}

}  // namespace tolmar
