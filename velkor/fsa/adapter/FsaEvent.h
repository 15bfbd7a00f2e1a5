// The adapter event record (392 bytes, the size is part of the polling
// interface), its event codes, and the helpers that lay fields into its
// 320-byte details.
//
// Offers: tag_FSA_EVENT, FSA_EVENT_GROUP_INFO, the kFsaEm... codes and
// group kinds, FsaEventDetails (a writer and reader over the details).
#pragma once

#include <cstdint>
#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/containers/ContainerInfo.h"

inline constexpr unsigned kFsaEventDetailsSize = 320;

struct FSA_EVENT_GROUP_INFO {
  uint32_t kind;
  uint8_t object[56];
};

struct tag_FSA_EVENT {
  uint32_t code;
  uint32_t reserved;
  uint8_t details[kFsaEventDetailsSize];
  uint32_t time;  // seconds since 1970; 0 when unknown (polled events)
  FSA_EVENT_GROUP_INFO group;
};
static_assert(sizeof(tag_FSA_EVENT) == 392);
inline constexpr unsigned kFsaEventSize = sizeof(tag_FSA_EVENT);

// Event codes the parser gives.
inline constexpr uint32_t kFsaEmConfigChange = 0x4;
inline constexpr uint32_t kFsaEmDiskFailure = 0x8;
inline constexpr uint32_t kFsaEmAdapterText = 0x10;
inline constexpr uint32_t kFsaEmContainerChange = 0x20;
inline constexpr uint32_t kFsaEmFileSystemChange = 0x80;
inline constexpr uint32_t kFsaEmContainerEvent = 0x100;
inline constexpr uint32_t kFsaEmFailoverChange = 0x1000;
inline constexpr uint32_t kFsaEmEnclosure = 0x2000;
inline constexpr uint32_t kFsaEmBatteryChange = 0x4000;
inline constexpr uint32_t kFsaEmJobProgress = 0x8000;
inline constexpr uint32_t kFsaEmContainerAdd = 0x20000;
inline constexpr uint32_t kFsaEmContainerDelete = 0x40000;
inline constexpr uint32_t kFsaEmSmart = 0x100000;
inline constexpr uint32_t kFsaEmExpanded = 0x10000000;
inline constexpr uint32_t kFsaEmGeneralUpdate = 0x20000000;
inline constexpr uint32_t kFsaEmUnrecognized = 0x80000000;

// Group kinds of the record.
inline constexpr uint32_t kFsaEventGroupNone = 0;
inline constexpr uint32_t kFsaEventGroupAdapter = 1;
inline constexpr uint32_t kFsaEventGroupPhysicalDrive = 2;
inline constexpr uint32_t kFsaEventGroupLogicalDrive = 3;
inline constexpr uint32_t kFsaEventGroupSystem = 4;
inline constexpr uint32_t kFsaEventGroupUnrecognised = 5;

// Little-endian fields of a byte area (event details, wire payloads); an
// access that would pass the area's end reads 0 and writes nothing.
class FsaBytes {
 public:
  FsaBytes(uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  uint32_t u32(size_t at) const { return view().u32le(at).value_or(0); }
  uint16_t u16(size_t at) const { return view().u16le(at).value_or(0); }
  uint8_t u8(size_t at) const { return view().u8(at).value_or(0); }
  uint64_t u64(size_t at) const { return view().u64le(at).value_or(0); }
  void put32(size_t at, uint32_t v) { writer().u32le(at, v); }
  void put16(size_t at, uint16_t v) { writer().u16le(at, v); }
  void put8(size_t at, uint8_t v) { writer().u8(at, v); }
  // As much of the n bytes as fits from `at`.
  void copyIn(size_t at, const void* from, size_t n) {
    const common::ByteView source(static_cast<const uint8_t*>(from), n);
    if (at < size_) writer().bytes(at, source.within(0, size_ - at));
  }
  void container(size_t at, const tag_FSA_CONTAINER& c) {
    put32(at, c.number);
    put32(at + 4, c.uid);
    put32(at + 8, c.adapterSerial);
  }
  void device(size_t at, const FSA_STORAGE_DEVICE& d) { copyIn(at, &d, sizeof d); }
  const uint8_t* at(size_t offset) const { return bytes_ + offset; }
  common::ByteView view() const { return common::ByteView(bytes_, size_); }
  common::ByteWriter writer() const { return common::ByteWriter(bytes_, size_); }
  size_t size() const { return size_; }

 private:
  uint8_t* bytes_;
  size_t size_;
};

// A read-only view over the same kind of area.
inline FsaBytes fsaBytes(const uint8_t* bytes, size_t size) {
  return FsaBytes(const_cast<uint8_t*>(bytes), size);
}
