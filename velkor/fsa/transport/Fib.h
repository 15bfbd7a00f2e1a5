// The firmware interface block (FIB): a 32-byte header and a data area,
// 512 bytes in all (480 of data) or 2048 bytes (2016 of data), little-endian.
//
// Offers:
//   Fib        one FIB buffer (always room for 2048 bytes; its nominal size
//              says how much of it is sent). Header fields by name, data
//              words by offset from the data area; every access is bounds
//              checked against the buffer. The buffer is wiped when the Fib
//              goes, since a FIB may carry a password.
//   kFib...    header offsets, sizes and the transport's fixed values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kFibHeaderSize = 32;
inline constexpr size_t kFibSmallSize = 512;
inline constexpr size_t kFibLargeSize = 2048;
inline constexpr size_t kFibSmallDataSize = kFibSmallSize - kFibHeaderSize;  // 480
inline constexpr size_t kFibLargeDataSize = kFibLargeSize - kFibHeaderSize;  // 2016

// Header offsets.
inline constexpr size_t kFibXferStateOffset = 0;
inline constexpr size_t kFibCommandOffset = 4;
inline constexpr size_t kFibStructTypeOffset = 6;
inline constexpr size_t kFibSizeOffset = 8;
inline constexpr size_t kFibSenderSizeOffset = 10;
inline constexpr size_t kFibSenderAddressOffset = 12;
inline constexpr size_t kFibReceiverAddressOffset = 16;
inline constexpr size_t kFibSenderDataOffset = 20;

// What the transport writes into every FIB it sends.
inline constexpr uint32_t kFibSendXferState = 0x100001;
inline constexpr uint8_t kFibStructTypeFib = 1;
// What callers conventionally put into the transfer state (overwritten).
inline constexpr uint32_t kFibCallerXferState = 0x21;

// FIB commands named by the interface.
inline constexpr uint16_t kFibContainerCommand = 500;
inline constexpr uint16_t kFibClusterCommand = 550;
inline constexpr uint16_t kFibSasRequestPhyInfo = 612;
inline constexpr uint16_t kFibAifRequest = 700;
inline constexpr uint16_t kFibCheckRevision = 701;
inline constexpr uint16_t kFibRequestAdapterInfo = 703;
inline constexpr uint16_t kFibIsAdapterPaused = 704;
inline constexpr uint16_t kFibRequestSupplementAdapterInfo = 706;
inline constexpr uint16_t kFibRequestSupplementAdapterInfoExt = 707;
inline constexpr uint16_t kFibRequestConnectorMap = 708;
inline constexpr uint16_t kFibAdapterEnvironmentInfo = 803;
inline constexpr uint16_t kFibGetMfgPcbaSN = 906;
inline constexpr uint16_t kFibGenFIBExecuteWithLargeTransfer = 907;
inline constexpr uint16_t kFibAtaPassThruFIB = 908;

class Fib {
 public:
  // A zeroed FIB of the given nominal size (512 or 2048).
  explicit Fib(size_t size = kFibSmallSize);
  // A zeroed request: transfer state 0x21, the command, structure type 1,
  // the Size field and the nominal size.
  static Fib request(uint16_t command, uint16_t sizeField, size_t size = kFibSmallSize);
  ~Fib();
  Fib(const Fib& other);
  Fib& operator=(const Fib& other);

  size_t size() const { return size_; }
  void setSize(size_t size);  // 512 or 2048; the bytes stay
  static constexpr size_t capacity() { return kFibLargeSize; }

  uint8_t* bytes() { return buffer_.data(); }
  const uint8_t* bytes() const { return buffer_.data(); }

  // Header.
  uint32_t xferState() const { return u32(kFibXferStateOffset); }
  void setXferState(uint32_t v) { setU32(kFibXferStateOffset, v); }
  uint16_t command() const { return u16(kFibCommandOffset); }
  void setCommand(uint16_t v) { setU16(kFibCommandOffset, v); }
  uint8_t structType() const { return u8(kFibStructTypeOffset); }
  void setStructType(uint8_t v) { setU8(kFibStructTypeOffset, v); }
  uint16_t sizeField() const { return u16(kFibSizeOffset); }
  void setSizeField(uint16_t v) { setU16(kFibSizeOffset, v); }
  uint16_t senderSize() const { return u16(kFibSenderSizeOffset); }
  void setSenderSize(uint16_t v) { setU16(kFibSenderSizeOffset, v); }
  uint32_t senderData() const { return u32(kFibSenderDataOffset); }
  void setSenderData(uint32_t v) { setU32(kFibSenderDataOffset, v); }

  // Fields by offset from the start of the FIB. Reads outside the buffer
  // give 0 and writes outside it are dropped (callers use fixed offsets).
  uint8_t u8(size_t offset) const;
  uint16_t u16(size_t offset) const;
  uint32_t u32(size_t offset) const;
  uint64_t u64(size_t offset) const;
  void setU8(size_t offset, uint8_t v);
  void setU16(size_t offset, uint16_t v);
  void setU32(size_t offset, uint32_t v);
  void setU64(size_t offset, uint64_t v);

  // Data words: offsets from the start of the data area (byte 32).
  uint32_t dataU32(size_t dataOffset) const { return u32(kFibHeaderSize + dataOffset); }
  void setDataU32(size_t dataOffset, uint32_t v) { setU32(kFibHeaderSize + dataOffset, v); }
  uint16_t dataU16(size_t dataOffset) const { return u16(kFibHeaderSize + dataOffset); }
  void setDataU16(size_t dataOffset, uint16_t v) { setU16(kFibHeaderSize + dataOffset, v); }
  uint8_t dataU8(size_t dataOffset) const { return u8(kFibHeaderSize + dataOffset); }
  void setDataU8(size_t dataOffset, uint8_t v) { setU8(kFibHeaderSize + dataOffset, v); }

  // Copies length bytes in or out at a FIB offset; the part outside the
  // buffer is not copied. Return the number of bytes copied.
  size_t copyIn(size_t offset, const void* source, size_t length);
  size_t copyOut(size_t offset, void* target, size_t length) const;
  // Zeroes [offset, offset + length), cut at the end of the buffer.
  void zero(size_t offset, size_t length);
  // Zeroes the whole buffer (all 2048 bytes) so that no secret survives.
  void wipe();

 private:
  std::array<uint8_t, kFibLargeSize> buffer_{};
  size_t size_ = kFibSmallSize;
};
