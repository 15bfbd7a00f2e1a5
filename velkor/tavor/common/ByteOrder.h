// Byte order of firmware numbers. ConvertValueToBigEndian turns the bytes of
// a value around unconditionally, so that on this little-endian host a value
// read from big-endian firmware bytes comes out in host order, and a host
// value comes out most significant byte first.
#pragma once

#include <cstddef>
#include <cstdint>

template <class T>
T ChangeOrder(T value) {
  T turned = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    turned = static_cast<T>((turned << 8) | (value & 0xFF));
    value = static_cast<T>(value >> 8);
  }
  return turned;
}

template <class T>
T ConvertValueToBigEndian(T value) {
  return ChangeOrder(value);
}

// Writes the value's bytes most significant first; the length is not used.
template <class T>
void ConvertValueToBigEndianByteArray(uint8_t* bytes, std::size_t /*length*/, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i)
    bytes[i] = static_cast<uint8_t>(value >> (8 * (sizeof(T) - 1 - i)));
}

// Reads the value from bytes most significant first; the length is not used.
template <class T>
void ConvertBigEndianByteArrayToValue(const uint8_t* bytes, std::size_t /*length*/, T& value) {
  value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>((value << 8) | bytes[i]);
}
