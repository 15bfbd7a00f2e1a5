#include "velkor/fsa/devices/FlashUpdate.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/devices/FlashImageFile.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/Fib.h"
#include "velkor/fsa/transport/Transport.h"

namespace {

constexpr uint32_t kOptionsAllImageTypes = 0x10000;
constexpr uint32_t kOptionsLayoutMarker = 0x8000000;
constexpr size_t kLayoutMarkerOffset = 0x240000;
constexpr std::array<uint32_t, 4> kLayoutMarker{0xFF00FF00u, 0xEEE1E111u, 0xDDDD2222u, 0xC5C5C5C5u};
constexpr size_t kLayoutWordAfterMarker = 80;
constexpr uint32_t kLayoutCurrent = 0x00014655;

// One flash request: offset, length, operation and up to 224 bytes; the
// answer comes back in the same record. A failure is raised.
struct FlashRequest {
  std::array<uint8_t, kFlashRequestSize> bytes{};
  FlashRequest(uint32_t offset, uint32_t length, uint32_t operation) {
    std::memcpy(bytes.data(), &offset, 4);
    std::memcpy(bytes.data() + 4, &length, 4);
    std::memcpy(bytes.data() + 8, &operation, 4);
  }
  uint8_t* data() { return bytes.data() + 12; }
  uint32_t word(size_t i) const { return common::ByteView(bytes).u32le(4 * i).value_or(0); }
  void send(FSAAPI_CONTEXT* c) { SCSI_sendfib(c, kFlashObjectId, kDcFlashNewCode, bytes.data(), kFlashRequestSize, 1); }
};

// The build a firmware for an adapter type must be above (0: no limit).
uint32_t minimumBuildFor(uint32_t adapterType) {
  switch (adapterType) {
    case 12:
      return 4526;
    case 8:
    case 10:
      return 3060;
    case 9:
    case 13:
    case 14:
      return 2971;
    default:
      return 0;
  }
}

// With the layout marker present, the word 80 bytes after it must name the
// current layout. An image too short to hold the marker has none.
bool layoutAccepted(const uint8_t* buffer, const KfiImageState& image) {
  const size_t at = size_t{image.dataStart()} + kLayoutMarkerOffset;
  if (at + kLayoutWordAfterMarker + 4 > image.totalLength) return true;
  const common::ByteView bytes(buffer, image.totalLength);
  for (size_t i = 0; i < kLayoutMarker.size(); ++i)
    if (bytes.u32le(at + 4 * i).value_or(0) != kLayoutMarker[i]) return true;
  return bytes.u32le(at + kLayoutWordAfterMarker).value_or(0) == kLayoutCurrent;
}

uint32_t beginOperation(char procedure, int oneShot) {
  if (procedure == 'B') return kFlashOpBeginB;
  if (procedure == 'C' && oneShot != 0) return kFlashOpBeginOneShot;
  return kFlashOpBegin;
}

// After a flash the supplement information is read again for the two
// values that can change with the firmware.
void rereadSupplement(FSAAPI_CONTEXT& c) {
  Fib fib = Fib::request(kFibRequestSupplementAdapterInfo, 4);
  if (FsaInternalSendReceiveFib(&c, fib, 0) != 1) return;
  const uint32_t version = fib.dataU32(32);
  if (version > 5) c.supplementValue104 = fib.u64(kFibHeaderSize + 104);
  if (version > 7) c.supplementValue116 = fib.u64(kFibHeaderSize + 116);
}

FSA_STATUS readPciWords(FSAAPI_CONTEXT& c, uint32_t* first, uint32_t* second) {
  FlashRequest request(0, 0, kFlashOpPciIds);
  const FSA_STATUS st = FsaCatch([&] {
    request.send(&c);
    return FSA_STATUS{1};
  });
  if (st != 1) return kFsaFlashNoPciIds;
  *first = request.word(0);
  *second = request.word(1);
  return 1;
}

}  // namespace

char FsaFlashProcedureOf(uint32_t type, uint32_t adapterOptions) {
  switch (type) {
    case 1: case 4: case 5: case 7: case 11: case 14: case 15: case 16:
      return 'A';
    case 2: case 6:
      return 'B';
    case 8: case 9: case 10: case 12: case 22: case 23: case 24: case 25: case 26:
      return 'C';
    default:
      return (adapterOptions & kOptionsAllImageTypes) != 0 ? 'C' : 0;
  }
}

int flash_chunks(const uint8_t* data, size_t length, FSAAPI_CONTEXT* context) {
  for (size_t offset = 0; offset < length; offset += kFlashChunk) {
    const auto n = static_cast<uint32_t>(std::min<size_t>(kFlashChunk, length - offset));
    FlashRequest write(static_cast<uint32_t>(offset), n, kFlashOpWrite);
    std::memcpy(write.data(), data + offset, n);
    write.send(context);
  }
  FlashRequest end(0, 0, kFlashOpEnd);
  end.send(context);
  return 0;
}

int compare_chunks(const uint8_t* data, size_t length, uint32_t readBackOperation, FSAAPI_CONTEXT* context) {
  for (size_t offset = 0; offset < length; offset += kFlashChunk) {
    const auto n = static_cast<uint32_t>(std::min<size_t>(kFlashChunk, length - offset));
    FlashRequest read(static_cast<uint32_t>(offset), n, readBackOperation);
    read.send(context);
    if (std::memcmp(read.data(), data + offset, n) != 0) return -1;
  }
  return 0;
}

FSA_STATUS FsaGetPCIIds(FsaHandle handle, FSA_PCI_IDS* ids) {
  return FsaRunPublic("FsaGetPCIIds", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if (ids == nullptr) return fsa_status::kBadParameter;
    uint32_t first = 0, second = 0;
    const FSA_STATUS st = readPciWords(c, &first, &second);
    if (st != 1) return st;
    *ids = {static_cast<uint16_t>(first), static_cast<uint16_t>(first >> 16), static_cast<uint16_t>(second),
            static_cast<uint16_t>(second >> 16)};
    return 1;
  });
}

FSA_STATUS FsaUpdateFlashImages(const uint8_t* buffer, int mode, FsaHandle handle, int oneShot) {
  const bool writing = (mode & 1) != 0;
  // Writing changes the controller's flash: a read-only handle may compare only.
  return FsaRunPublic("FsaUpdateFlashImages", handle, writing ? kFsaWriteAccess : kFsaReadAccess,
                      [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    const KfiImageState& image = FsaLastKfiImage();
    if (buffer == nullptr) return fsa_status::kBadParameter;
    if (!image.loaded) return kFsaFlashBadImage;
    uint32_t first = 0, second = 0;
    FSA_STATUS st = readPciWords(c, &first, &second);
    if (st != 1) return st;
    const bool match = first == ((image.headerWord(44) << 16) | (image.headerWord(40) & 0xFFFF)) &&
                       second == ((image.headerWord(52) << 16) | (image.headerWord(48) & 0xFFFF));
    if (writing) {
      if (!match) return kFsaFlashMismatch;
      const uint32_t minimum = minimumBuildFor(c.adapterTypeCode);
      if (minimum != 0 && image.build_number <= minimum) return kFsaFlashTooOld;
    }
    if ((c.adapterInfoOptions & kOptionsLayoutMarker) != 0 && !layoutAccepted(buffer, image)) return kFsaFlashTooOld;

    for (uint32_t i = 0; i < image.imageCount; ++i) {
      const KfiImageHeader& h = image.imageHeader[i];
      const char procedure = FsaFlashProcedureOf(h.type, c.adapterInfoOptions);
      if (procedure == 0) continue;
      const uint8_t* data = buffer + h.offset;
      if (writing) {
        FlashRequest begin(0, h.length, beginOperation(procedure, oneShot));
        begin.send(&c);
        flash_chunks(data, h.length, &c);
      }
      const uint32_t readBack = procedure == 'B' ? kFlashOpReadBackB : kFlashOpReadBack;
      if (compare_chunks(data, h.length, readBack, &c) != 0) {
        if (mode == 1) return kFsaFlashVerifyDiffers;
        if (mode == 0) return kFsaFlashCompareDiffers;
      }
    }
    if (mode == 1 && (c.adapterInfoOptions & kOptionsAllImageTypes) != 0) rereadSupplement(c);
    return 1;
  });
}
