// Byte order of BMIC buffers: packed layouts whose multi-byte integers are
// little-endian. A layout lists the 16-, 32- and 64-bit fields of a buffer;
// one routine converts them in place between the wire order and host order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velkor/tavor/common/ByteOrder.h"
#include "velkor/tavor/sys/SCSIRequest.h"

inline bool hostIsLittleEndian() {
  const uint16_t one = 1;
  return *reinterpret_cast<const uint8_t*>(&one) == 1;
}

template <class T>
T ConvertValueToLittleEndian(T value) {
  return hostIsLittleEndian() ? value : ChangeOrder(value);
}

template <class T>
T ConvertLittleEndianToValue(T value) {
  return ConvertValueToLittleEndian(value);
}

struct FieldOffsets {
  const uint16_t* at = nullptr;
  std::size_t count = 0;
};

struct BufferLayout {
  FieldOffsets w16, w32, w64;
};

// Reverses the bytes of every listed field that lies wholly inside the
// buffer, in the listed order; other bytes are left alone. This is the
// conversion a big-endian host needs.
void swapLayoutFields(uint8_t* buffer, std::size_t size, const BufferLayout& layout);

// The conversion of a trait's ProcessBuffer: from little-endian to host order
// for In, the other way for every other direction; both are the same swap, a
// no-op on a little-endian host.
void convertBuffer(uint8_t* buffer, std::size_t size, const BufferLayout& layout,
                   Interface::SysMod::Command::EnTransferType direction);
