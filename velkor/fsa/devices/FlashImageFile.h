// Kelraid flash image (KFI) files: reading one (in one or more part files)
// into the caller's buffer and checking it before anything is flashed.
//
// A file is a 76-byte file header, up to 32 image headers of 20 bytes and
// the image data; a multi-part image continues in further files, each with
// its own part header. Every number the file gives is checked against the
// buffer and the assembled image before it is used, so a truncated or
// crafted file is refused without a byte written past either and without a
// command sent to the adapter.
//
// Offers:
//   FsaCreateKFIfromFile   the public read (keeps the last image's headers)
//   FsaLastKfiImage        those headers, for the flash update
//   calcChecksum, locateFlashDirectory, GetOemId, createFilename
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr size_t kKfiFileHeaderSize = 76;
inline constexpr size_t kKfiImageHeaderSize = 20;
inline constexpr uint32_t kKfiMaxImageHeaders = 32;
// The buffer the back end hands to the read: ((10 MiB) + (256 KiB)) x 2.
inline constexpr size_t kKfiImageBufferSize = ((size_t{10} * 1024 * 1024) + (size_t{1024} * 256)) * 2;
inline constexpr size_t kKfiMaxPathLength = 255;

inline constexpr FSA_STATUS kFsaFlashNoPciIds = 589;
inline constexpr FSA_STATUS kFsaFlashMismatch = 590;
inline constexpr FSA_STATUS kFsaFlashCannotOpen = 591;
inline constexpr FSA_STATUS kFsaFlashReadError = 592;
inline constexpr FSA_STATUS kFsaFlashBuildMismatch = 593;
inline constexpr FSA_STATUS kFsaFlashBadPart = 594;
inline constexpr FSA_STATUS kFsaFlashBadImage = 595;
inline constexpr FSA_STATUS kFsaFlashTooOld = 603;
inline constexpr FSA_STATUS kFsaFlashCompareDiffers = 587;
inline constexpr FSA_STATUS kFsaFlashVerifyDiffers = 588;

struct KfiImageHeader {
  uint32_t type = 0;
  uint32_t offset = 0;  // from the start of the assembled image
  uint32_t length = 0;
  uint32_t checksum = 0;
  uint32_t reserved = 0;
};

// The image most recently read by FsaCreateKFIfromFile in this process.
struct KfiImageState {
  bool loaded = false;  // set only when the whole read and its checks passed
  std::array<uint8_t, kKfiFileHeaderSize> fileHeader{};
  std::array<KfiImageHeader, kKfiMaxImageHeaders> imageHeader{};
  uint32_t imageCount = 0;
  uint32_t build_number = 0;
  uint32_t totalLength = 0;

  uint32_t headerWord(size_t offset) const;
  uint32_t dataStart() const { return static_cast<uint32_t>(kKfiFileHeaderSize + kKfiImageHeaderSize * imageCount); }
};
KfiImageState& FsaLastKfiImage();

// Reads the image at path (and its further parts) into buffer, which holds
// bufferSize bytes (kKfiImageBufferSize for the back end), and checks it.
// 1, or 591 (cannot open, not an image of this kind), 592 (read error,
// truncated, a part missing), 593 (parts of other builds), 594 (not the next
// part, image headers unreadable), 595 (a length, offset or checksum wrong,
// more than 32 image headers, an image larger than the buffer), 590 (OEM
// mismatch, no OEM entry, the adapter's OEM id unreadable), 7.
FSA_STATUS FsaCreateKFIfromFile(FsaHandle handle, const char* path, uint8_t* buffer, size_t bufferSize);

// The byte sum kept in 16 bits; 0 for a length of 0.
uint32_t calcChecksum(const uint8_t* data, size_t length);
// The first position of the flash directory marker in data, or null.
const uint8_t* locateFlashDirectory(const uint8_t* data, size_t length);
// The OEM id of the first valid directory entry of type 5 (bits 12-15):
// the byte at imageData + entry offset + 156. -1 when no entry qualifies,
// -2 when a qualifying entry or its OEM byte lies outside [begin, end).
int GetOemId(const uint8_t* directory, const uint8_t* imageData, const uint8_t* begin, const uint8_t* end);
// source without a final ".kfi" (any case; names longer than 5 characters
// only) and with ".kfi" (lowerCase 1) or ".KFI" appended.
std::string createFilename(const std::string& source, int lowerCase);
// The file of part n (2 and above) of the image whose first part is
// firstPart: in the same directory, the first part's name without its
// extension, the part number, and the extension in the given case
// ("fw.kfi", part 2 -> "fw2.kfi").
std::string kfiPartFilename(const std::string& firstPart, uint32_t part, int lowerCase);
