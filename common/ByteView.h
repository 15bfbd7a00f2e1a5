// Bounds-checked access to bytes in memory: firmware records, packets,
// frames and images.
//
// ByteView reads; every read names an offset and answers std::nullopt when
// the bytes it needs do not lie wholly inside the view (offsets near SIZE_MAX
// included), so that no offset taken from the data can lead a reader outside
// the bytes it was given. ByteWriter writes into a fixed-size buffer with the
// same checks: a write that does not fit writes nothing, returns false and
// leaves the writer not ok() from then on.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

class ByteView {
 public:
  constexpr ByteView() = default;
  constexpr ByteView(const uint8_t* data, size_t size) : data_(size ? data : nullptr), size_(data ? size : 0) {}
  // Any contiguous container of bytes (std::vector<uint8_t>, std::array, std::span...).
  template <class Bytes>
    requires requires(const Bytes& b) {
      { b.data() } -> std::convertible_to<const uint8_t*>;
      { b.size() } -> std::convertible_to<size_t>;
    }
  constexpr ByteView(const Bytes& bytes) : ByteView(bytes.data(), bytes.size()) {}
  // A byte array, its whole length.
  template <size_t N>
  constexpr ByteView(const uint8_t (&bytes)[N]) : ByteView(bytes, N) {}
  // Characters seen as bytes (a std::string, a char array).
  static ByteView of(std::string_view chars) {
    return ByteView(reinterpret_cast<const uint8_t*>(chars.data()), chars.size());
  }
  static ByteView of(const void* data, size_t size) {
    return ByteView(static_cast<const uint8_t*>(data), size);
  }

  constexpr const uint8_t* data() const { return data_; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const uint8_t* begin() const { return data_; }
  constexpr const uint8_t* end() const { return data_ + size_; }

  // True when [offset, offset + length) lies inside the view.
  constexpr bool has(size_t offset, size_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }

  std::optional<uint8_t> u8(size_t offset) const {
    if (!has(offset, 1)) return std::nullopt;
    return data_[offset];
  }
  std::optional<uint16_t> u16le(size_t offset) const { return narrow<uint16_t>(uintLe(offset, 2)); }
  std::optional<uint32_t> u24le(size_t offset) const { return narrow<uint32_t>(uintLe(offset, 3)); }
  std::optional<uint32_t> u32le(size_t offset) const { return narrow<uint32_t>(uintLe(offset, 4)); }
  std::optional<uint64_t> u64le(size_t offset) const { return uintLe(offset, 8); }
  std::optional<uint16_t> u16be(size_t offset) const { return narrow<uint16_t>(uintBe(offset, 2)); }
  std::optional<uint32_t> u24be(size_t offset) const { return narrow<uint32_t>(uintBe(offset, 3)); }
  std::optional<uint32_t> u32be(size_t offset) const { return narrow<uint32_t>(uintBe(offset, 4)); }
  std::optional<uint64_t> u64be(size_t offset) const { return uintBe(offset, 8); }

  std::optional<int8_t> s8(size_t offset) const { return narrow<int8_t>(uintLe(offset, 1)); }
  std::optional<int16_t> s16le(size_t offset) const { return narrow<int16_t>(uintLe(offset, 2)); }
  std::optional<int32_t> s32le(size_t offset) const { return narrow<int32_t>(uintLe(offset, 4)); }
  std::optional<int64_t> s64le(size_t offset) const { return narrow<int64_t>(uintLe(offset, 8)); }
  std::optional<int16_t> s16be(size_t offset) const { return narrow<int16_t>(uintBe(offset, 2)); }
  std::optional<int32_t> s32be(size_t offset) const { return narrow<int32_t>(uintBe(offset, 4)); }
  std::optional<int64_t> s64be(size_t offset) const { return narrow<int64_t>(uintBe(offset, 8)); }

  // An unsigned field of 1 to 8 bytes (any other width is refused), for
  // decoders driven by tables of (offset, width).
  std::optional<uint64_t> uintLe(size_t offset, size_t width) const {
    if (width == 0 || width > 8 || !has(offset, width)) return std::nullopt;
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;) value = value << 8 | data_[offset + i];
    return value;
  }
  std::optional<uint64_t> uintBe(size_t offset, size_t width) const {
    if (width == 0 || width > 8 || !has(offset, width)) return std::nullopt;
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) value = value << 8 | data_[offset + i];
    return value;
  }

  // The bytes [offset, offset + length), refused unless wholly inside.
  std::optional<ByteView> sub(size_t offset, size_t length) const {
    if (!has(offset, length)) return std::nullopt;
    return ByteView(data_ + offset, length);
  }
  // The bytes from offset to the end, refused when offset is past the end.
  std::optional<ByteView> from(size_t offset) const {
    if (offset > size_) return std::nullopt;
    return ByteView(data_ + offset, size_ - offset);
  }
  // The part of [offset, offset + length) that lies inside the view: shorter
  // or empty when the range reaches past the end. For "the bytes the firmware
  // returned" out of a larger buffer.
  ByteView within(size_t offset, size_t length) const {
    if (offset >= size_) return ByteView();
    return ByteView(data_ + offset, length < size_ - offset ? length : size_ - offset);
  }

  // A fixed-width text field [offset, offset + length) up to its first NUL;
  // refused unless the whole field lies inside.
  std::optional<std::string> text(size_t offset, size_t length) const;
  // True when the bytes at offset equal the given ones (false when they do
  // not lie inside).
  bool equals(size_t offset, ByteView expected) const;
  bool equals(size_t offset, std::string_view expected) const { return equals(offset, of(expected)); }

 private:
  template <class T>
  static std::optional<T> narrow(std::optional<uint64_t> value) {
    if (!value) return std::nullopt;
    return static_cast<T>(*value);
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

class ByteWriter {
 public:
  ByteWriter(uint8_t* data, size_t size) : data_(size ? data : nullptr), size_(data ? size : 0) {}
  template <class Bytes>
    requires requires(Bytes& b) {
      { b.data() } -> std::convertible_to<uint8_t*>;
      { b.size() } -> std::convertible_to<size_t>;
    }
  ByteWriter(Bytes& bytes) : ByteWriter(bytes.data(), bytes.size()) {}
  // A byte array, its whole length.
  template <size_t N>
  ByteWriter(uint8_t (&bytes)[N]) : ByteWriter(bytes, N) {}
  static ByteWriter of(void* data, size_t size) { return ByteWriter(static_cast<uint8_t*>(data), size); }

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  ByteView view() const { return ByteView(data_, size_); }
  // False once any write was refused.
  bool ok() const { return ok_; }

  bool has(size_t offset, size_t length) const { return view().has(offset, length); }
  // The bytes from offset to the end; an empty writer (every write refused)
  // when offset is past the end.
  ByteWriter from(size_t offset) const { return offset <= size_ ? ByteWriter(data_ + offset, size_ - offset) : ByteWriter(nullptr, 0); }

  bool u8(size_t offset, uint8_t value) { return uintLe(offset, 1, value); }
  bool u16le(size_t offset, uint16_t value) { return uintLe(offset, 2, value); }
  bool u24le(size_t offset, uint32_t value) { return uintLe(offset, 3, value); }
  bool u32le(size_t offset, uint32_t value) { return uintLe(offset, 4, value); }
  bool u64le(size_t offset, uint64_t value) { return uintLe(offset, 8, value); }
  bool u16be(size_t offset, uint16_t value) { return uintBe(offset, 2, value); }
  bool u24be(size_t offset, uint32_t value) { return uintBe(offset, 3, value); }
  bool u32be(size_t offset, uint32_t value) { return uintBe(offset, 4, value); }
  bool u64be(size_t offset, uint64_t value) { return uintBe(offset, 8, value); }

  // The low `width` bytes (1 to 8) of value.
  bool uintLe(size_t offset, size_t width, uint64_t value) {
    if (!fits(offset, width) || width > 8) return refuse();
    for (size_t i = 0; i < width; ++i) data_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return true;
  }
  bool uintBe(size_t offset, size_t width, uint64_t value) {
    if (!fits(offset, width) || width > 8) return refuse();
    for (size_t i = 0; i < width; ++i)
      data_[offset + width - 1 - i] = static_cast<uint8_t>(value >> (8 * i));
    return true;
  }

  // Copies the bytes to offset.
  bool bytes(size_t offset, ByteView source);
  // A fixed-width text field: the text, then NUL bytes to the field's end.
  // A text longer than the field is refused (nothing written).
  bool text(size_t offset, size_t length, std::string_view text);
  bool fill(size_t offset, size_t length, uint8_t value);

 private:
  bool fits(size_t offset, size_t length) const { return length != 0 && has(offset, length); }
  bool refuse() {
    ok_ = false;
    return false;
  }

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool ok_ = true;
};

}  // namespace common
