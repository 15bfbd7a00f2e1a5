// Writing a checked flash image to the adapter's flash and reading it back
// (device command 82, FlashNewCode, in chunks of at most 224 bytes), and
// the adapter's PCI ids.
//
// Offers:
//   FsaUpdateFlashImages   flashes (and verifies) or compares the image most
//                          recently read by FsaCreateKFIfromFile
//   FsaGetPCIIds           the adapter's PCI ids
//   flash_chunks, compare_chunks  the chunk loops
//   FsaFlashProcedureOf    the procedure an image type takes
#pragma once

#include <cstddef>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint32_t kFlashObjectId = 0x10610299;
inline constexpr unsigned kFlashRequestSize = 236;
inline constexpr unsigned kFlashChunk = 224;

inline constexpr uint32_t kFlashOpPciIds = 0x11;
inline constexpr uint32_t kFlashOpBegin = 0x1205A;
inline constexpr uint32_t kFlashOpBeginOneShot = 0x12;
inline constexpr uint32_t kFlashOpBeginB = 0x1206D;
inline constexpr uint32_t kFlashOpWrite = 0x12033;
inline constexpr uint32_t kFlashOpEnd = 0x12066;
inline constexpr uint32_t kFlashOpReadBack = 0x12078;
inline constexpr uint32_t kFlashOpReadBackB = 0x120C8;

struct FSA_PCI_IDS {
  uint16_t vendorId = 0;
  uint16_t deviceId = 0;
  uint16_t subVendorId = 0;
  uint16_t subDeviceId = 0;
};

// 'A', 'B', 'C' or 0 (skipped) for an image type and the adapter
// information options word.
char FsaFlashProcedureOf(uint32_t imageType, uint32_t adapterOptions);

// mode 1 writes every image and verifies it, mode 0 compares only; other
// modes write when bit 0 is set and ignore differences. buffer is the one
// FsaCreateKFIfromFile filled. Writing needs write access (122 otherwise).
// 1, 589, 590, 603, 587, 588, 595 (no image read), or a failed request's
// status.
FSA_STATUS FsaUpdateFlashImages(const uint8_t* buffer, int mode, FsaHandle handle, int oneShot);
FSA_STATUS FsaGetPCIIds(FsaHandle handle, FSA_PCI_IDS* ids);

// Raise the status of a failed request.
int flash_chunks(const uint8_t* data, size_t length, FSAAPI_CONTEXT* context);
// 0 when every chunk reads back as data, -1 at the first difference.
int compare_chunks(const uint8_t* data, size_t length, uint32_t readBackOperation, FSAAPI_CONTEXT* context);
