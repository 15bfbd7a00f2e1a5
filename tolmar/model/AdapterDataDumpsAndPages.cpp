// Snapshot dump, out-of-band settings, NVMe initialisation repair, and the
// platform security commands with the manufacturing extension pages.
#include <cstring>
#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace {

namespace b = tolmar::bytes;

struct DumpMailbox {
  uint8_t bytes[12] = {};
};

// Entries of the NVMe initialisation error list start after a 16-byte head.
constexpr uint32_t kNvmeListHead = 16;
constexpr uint32_t kNvmeListEntry = 16;
// Configuration page requests: a 31-byte head, then the page.
constexpr uint32_t kPageHead = 31;
constexpr uint32_t kMaxPageLength = 1u << 20;

}  // namespace

// ---- snapshot dump ----

int32_t AdapterDataKfx::getStatDumpInfo(uint8_t* record16) {
  logDebugMessage(3, "Entering AdapterDataKfx::getStatDumpInfo");
  if (record16 == nullptr) return -1;
  int32_t st = sendFrame(0x01200100, DumpMailbox().bytes, record16, 16);
  logDebugMessage(3, "Exiting AdapterDataKfx::getStatDumpInfo retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::setStatDumpInfo(uint8_t saveCount, uint8_t ocrDelay, uint8_t preBootTrace) {
  logDebugMessage(3, "Entering AdapterDataKfx::setStatDumpInfo %d %d %d", saveCount, ocrDelay,
                  preBootTrace);
  uint8_t rec[16] = {};
  int32_t st = sendFrame(0x01200100, DumpMailbox().bytes, rec, sizeof rec);
  logDebugMessage(3, "AdapterDataKfx::setStatDumpInfo Getting statdump property retCode = %d", st);
  if (st != 0) return st;
  rec[0] = saveCount;
  rec[3] = ocrDelay;
  rec[4] = static_cast<uint8_t>((rec[4] & ~0x04) | ((preBootTrace & 1) << 2));
  return sendFrame(0x01200200, DumpMailbox().bytes, rec, sizeof rec);
}

int32_t AdapterDataKfx::getStatDumpHDR(uint8_t* buffer, uint32_t length) {
  logDebugMessage(3, "Entering AdapterDataKfx::getStatDumpHDR");
  // A length of 0 would let the command's default size fill an unknown buffer.
  if (buffer == nullptr || length == 0) return -1;
  DumpMailbox m;
  m.bytes[0] = 1;
  return sendFrame(0x01200300, m.bytes, buffer, length);
}

int32_t AdapterDataKfx::getStatDumpData(uint8_t* buffer, uint8_t dumpId, uint32_t offset,
                                        uint32_t length) {
  logDebugMessage(3, "Entering AdapterDataKfx::getStatDumpData");
  if (buffer == nullptr || length == 0) return -1;
  DumpMailbox m;
  m.bytes[0] = 2;
  m.bytes[1] = dumpId;
  b::put32(m.bytes, 4, offset);
  return sendFrame(0x01200300, m.bytes, buffer, length);
}

// ---- out-of-band settings ----

int32_t AdapterDataKfx::getOOBInfo(uint8_t* mode, uint16_t* payload, uint16_t* packet,
                                   uint8_t selector) {
  logDebugMessage(3, "Entering AdapterDataKfx::getOOBInfo");
  uint8_t rec[8] = {};
  DumpMailbox m;
  m.bytes[0] = selector;
  int32_t st = sendFrame(0x0B060000, m.bytes, rec, sizeof rec);
  if (st == 0) {
    if (mode != nullptr) *mode = rec[4];
    if (payload != nullptr) *payload = b::get16(rec, 0);
    if (packet != nullptr) *packet = b::get16(rec, 2);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getOOBInfo retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::setOOBInfo(uint8_t mode, uint16_t payload, uint16_t packet) {
  logDebugMessage(3, "Entering AdapterDataKfx::setOOBInfo");
  uint8_t rec[8] = {};
  b::put16(rec, 0, payload);
  b::put16(rec, 2, packet);
  rec[4] = mode;
  return sendFrame(0x0B050000, DumpMailbox().bytes, rec, sizeof rec);
}

// ---- NVMe initialisation repair ----

int32_t AdapterDataKfx::getNVMEErrorList(std::vector<uint8_t>* list) {
  logDebugMessage(3, "Entering AdapterDataKfx::getNVMEErrorList");
  uint8_t head[32] = {};
  int32_t st = sendFrame(0x0C050000, DumpMailbox().bytes, head, sizeof head);
  if (st != 0) {
    logDebugMessage(3, "Exiting AdapterDataKfx::getNVMEErrorList retCode = %d", st);
    return st;
  }
  uint16_t size = b::get16(head, 0);
  uint16_t count = b::get16(head, 2);
  logDebugMessage(3,
                  "AdapterDataKfx::getNVMEErrorList nvmeInitErrorList_size.size = %d, "
                  "nvmeInitErrorList_size.count= %d",
                  size, count);
  // A size that cannot hold its own entries gives no list.
  if (size < kNvmeListHead + kNvmeListEntry * uint32_t{count}) {
    logDebugMessage(3, "Exiting AdapterDataKfx::getNVMEErrorList retCode = %d", -1);
    return -1;
  }
  std::vector<uint8_t> full(size, 0);
  st = sendFrame(0x0C050000, DumpMailbox().bytes, full.data(), size);
  if (st == 0 && list != nullptr) *list = std::move(full);
  logDebugMessage(3, "Exiting AdapterDataKfx::getNVMEErrorList retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::sendNVMeRepairRequest(uint16_t enclDeviceId, uint16_t slot,
                                              uint8_t operation) {
  logDebugMessage(3, "Entering AdapterDataKfx::sendNVMeRepairRequest");
  if (getController() == nullptr) {
    logDebugMessage(3,
                    "Exiting AdapterDataKfx::sendNVMeRepairRequest as controller pointer is not "
                    "valid");
    return -1;
  }
  uint8_t request[16] = {};
  b::put16(request, 0, enclDeviceId);
  b::put16(request, 2, slot);
  DumpMailbox m;
  m.bytes[0] = operation;
  int32_t st = sendFrame(0x0C060000, m.bytes, request, sizeof request);
  logDebugMessage(3, "Exiting AdapterDataKfx::sendNVMeRepairRequest retCode = %d", st);
  return st;
}

// ---- platform security and manufacturing extension pages ----

int32_t AdapterDataKfx::readConfigPage(const char* name, uint8_t action, uint8_t extPageType,
                                       uint8_t pageNumber, uint32_t pageAddress, uint32_t length,
                                       uint8_t* page) {
  if (length > kMaxPageLength) return -1;
  uint32_t n = length + kPageHead;
  std::vector<uint8_t> request(n, 0);
  request[0] = action;
  b::put16(request, 4, static_cast<uint16_t>(length / 4));
  request[6] = extPageType;
  request[22] = pageNumber;
  request[23] = 15;
  b::put32(request, 24, pageAddress);
  int32_t st = sendFrame(0x01400100, DumpMailbox().bytes, request.data(), n);
  if (st == 0 && page != nullptr && length != 0)
    std::memcpy(page, request.data() + kPageHead, length);
  logDebugMessage(3, "Exiting AdapterDataKfx::%s with retCode %d", name, st);
  return st;
}

int32_t AdapterDataKfx::getMfgExtPage(uint8_t* page, uint8_t pageNumber, uint32_t length) {
  logDebugMessage(3, "Entering AdapterDataKfx::getMfgExtPage -%d", pageNumber);
  return readConfigPage("getMfgExtPage", 1, 26, pageNumber, 0, length, page);
}

int32_t AdapterDataKfx::getSecurityPage0(uint8_t slotGroup, uint8_t slot, uint32_t length,
                                         uint8_t* page) {
  logDebugMessage(3, "Entering AdapterDataKfx::getSecurityPage0 slotgroup=%d slot=%d", slotGroup,
                  slot);
  uint32_t address = 0x10000000u + uint32_t{slotGroup} * 256 + slot;
  return readConfigPage("getSecurityPage0", 6, 31, 0, address, length, page);
}

int32_t AdapterDataKfx::exportCSR(uint8_t* buffer1312) {
  logDebugMessage(3, "Entering AdapterDataKfx::exportCSR");
  if (buffer1312 == nullptr) return -1;
  return sendFrame(0x01300100, DumpMailbox().bytes, buffer1312, 1312);
}

int32_t AdapterDataKfx::importCSR(uint8_t* buffer4104) {
  logDebugMessage(3, "Entering AdapterDataKfx::importCSR");
  if (buffer4104 == nullptr) return -1;
  return sendFrame(0x01300200, DumpMailbox().bytes, buffer4104, 4104);
}

int32_t AdapterDataKfx::setInvalidateSlot(uint64_t selection) {
  logDebugMessage(3, "Entering AdapterDataKfx::setInvalidateSlot");
  uint8_t rec[8] = {};
  b::put64(rec, 0, selection);
  return sendFrame(0x01300300, DumpMailbox().bytes, rec, sizeof rec);
}

}  // namespace tolmar
