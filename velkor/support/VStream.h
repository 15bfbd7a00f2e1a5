// A formatted text builder: an append-only character buffer with
// stream-style output of texts, characters and numbers under formatting
// options (field width, justification, notation, precision, signs, digit
// grouping). It grows its own buffer or fills one that the caller supplied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "velkor/support/DynamicBuffer.h"

class VStream;

// Turns characters into bytes.
class VStreamCharset_C {
 public:
  virtual ~VStreamCharset_C() = default;
  virtual bool PutChar(VStream& stream, uint32_t character) = 0;
  // Removes a closing ">" (and a "/" before it); returns the new length.
  virtual size_t PopEOT(VStream& stream, size_t length) = 0;
  virtual const char* Charset() const = 0;
};

class VStreamIso8859_1_C : public VStreamCharset_C {
 public:
  bool PutChar(VStream& stream, uint32_t character) override;
  size_t PopEOT(VStream& stream, size_t length) override;
  const char* Charset() const override { return "iso-8859-1"; }
};

// Writes characters the charset refused.
class VStreamEncoding_C {
 public:
  virtual ~VStreamEncoding_C() = default;
  virtual bool PutChar(VStream& stream, uint32_t character) = 0;
  virtual const char* Encoding() const = 0;
};

class VStreamNopEncoding_C : public VStreamEncoding_C {
 public:
  bool PutChar(VStream&, uint32_t) override { return false; }
  const char* Encoding() const override { return "nop"; }
};

struct VStreamException : DynamicBufferException {};

namespace VStream_NS {

enum Notation : int32_t {
  base10 = 0,
  engineering = 1,
  power10 = 2,
  base16 = 3,
  power1024 = 4,
  binary = 5,
};

enum Justification : int32_t {
  leftjustify = 0,
  rightjustify = 1,
  centerleftjustify = 2,
  centerrightjustify = 3,
  decimaljustify = 4,
};

// Sets the bits of mask to those of value in the option flags.
struct Option {
  uint64_t mask;
  uint64_t value;
};

inline constexpr Option defaults{~0ull, 0};
inline constexpr Option no1000sep{0x1, 0x1};
inline constexpr Option noleadzero{0x2, 0x2};
inline constexpr Option showpositive{0x4, 0x4};
inline constexpr Option showpositiveexponent{0x8, 0x8};
inline constexpr Option nonegative{0x10, 0x10};
inline constexpr Option showdecimalpoint{0x20, 0x20};
inline constexpr Option power1024stepup{0x40, 0x40};
inline constexpr Option capitals{0x80, 0x80};
inline constexpr Option noexponent{0x100, 0x100};
inline constexpr Option truncate{0x200, 0x200};
// The option with its bits cleared.
constexpr Option clear(Option o) { return Option{o.mask, 0}; }

struct fieldwidth {
  uint32_t value = 0;
};
struct numprecision {
  uint32_t value = 0;
};
struct decprecision {
  uint32_t value = 0;
};
struct expprecision {
  uint32_t value = 0;
};

}  // namespace VStream_NS

class VStream : private DynamicBuffer {
 public:
  // State flags.
  static constexpr uint32_t kPoppedGt = 0x2;
  static constexpr uint32_t kPoppedSlash = 0x4;
  static constexpr uint32_t kOverflow = 0x8;
  // Bytes always kept free after the text.
  static constexpr size_t kSpare = 4;

  // Grows its own buffer, starting with size bytes.
  explicit VStream(size_t size = 0);
  // Writes into the caller's buffer, which it never grows or frees.
  VStream(void* storage, size_t size);
  ~VStream() override = default;
  VStream(const VStream&) = delete;
  VStream& operator=(const VStream&) = delete;

  void SetDefaults();

  VStream& Put(const char* text);
  VStream& Put(char character);
  VStream& Put(int64_t value, size_t sizeInBytes = 8);
  VStream& Put(uint64_t value, size_t sizeInBytes = 8);
  VStream& Put(double value);
  void PutChar(uint32_t character);
  void PutByte(unsigned char byte);
  void PutByte(unsigned char byte, size_t count);
  void PutBytes(const void* bytes, size_t count);

  char GetHexPrefixChar(int position) const;
  void SetHexPrefixChar(int position, char character);
  void Flush();
  void Discard();
  void PopEOT();
  void PushEOT();

  VStream& operator<<(VStream_NS::Notation n) {
    notation_ = n;
    return *this;
  }
  VStream& operator<<(VStream_NS::Justification j) {
    justification_ = j;
    return *this;
  }
  VStream& operator<<(VStream_NS::Option o) {
    options_ = (options_ & ~o.mask) | (o.value & o.mask);
    return *this;
  }
  VStream& operator<<(VStream_NS::fieldwidth w) {
    width_ = w.value;
    return *this;
  }
  VStream& operator<<(VStream_NS::numprecision p) {
    numPrecision_ = p.value;
    return *this;
  }
  VStream& operator<<(VStream_NS::decprecision p) {
    decPrecision_ = p.value;
    return *this;
  }
  VStream& operator<<(VStream_NS::expprecision p) {
    expPrecision_ = p.value;
    return *this;
  }
  VStream& operator<<(const char* text) { return Put(text); }
  VStream& operator<<(char c) { return Put(c); }
  VStream& operator<<(int v) { return Put(static_cast<int64_t>(v), sizeof v); }
  VStream& operator<<(long v) { return Put(static_cast<int64_t>(v), sizeof v); }
  VStream& operator<<(long long v) { return Put(static_cast<int64_t>(v), sizeof v); }
  VStream& operator<<(unsigned v) { return Put(static_cast<uint64_t>(v), sizeof v); }
  VStream& operator<<(unsigned long v) { return Put(static_cast<uint64_t>(v), sizeof v); }
  VStream& operator<<(unsigned long long v) { return Put(static_cast<uint64_t>(v), sizeof v); }
  VStream& operator<<(double v) { return Put(v); }

  // The text (NUL-terminated) and its length.
  const char* getText() const { return text_ == nullptr ? "" : text_; }
  size_t getLength() const { return length_; }
  std::string str() const { return std::string(getText(), length_); }
  size_t getCapacity() const { return static_cast<size_t>(getSize()); }
  uint32_t getStateFlags() const { return state_; }
  bool overflowed() const { return (state_ & kOverflow) != 0; }
  uint64_t getOptions() const { return options_; }

  // Room for n more bytes (and the spare ones after them).
  void GuaranteeBuffer(size_t n);

 private:
  friend class VStreamIso8859_1_C;
  void AllocMore(size_t extra);
  void appendRaw(unsigned char byte);
  void pad(size_t count);
  void putPadded(const std::string& text, bool decimalJustified, size_t leadWidth);
  void PutBase16(uint64_t value, bool negative, size_t sizeInBytes);
  void PutPower1024(uint64_t whole, bool negative);
  void PutDigits(std::string whole, std::string fraction, bool negative);
  bool option(uint64_t bit) const { return (options_ & bit) != 0; }

  bool ownsStorage_;
  char* text_ = nullptr;
  std::unique_ptr<VStreamCharset_C> charset_;
  std::unique_ptr<VStreamEncoding_C> encoding_;
  size_t length_ = 0;
  uint32_t state_ = 0;
  int32_t notation_ = VStream_NS::base10;
  uint32_t numPrecision_ = 0;
  uint32_t decPrecision_ = 0;
  uint32_t expPrecision_ = 0;
  int32_t exponent_ = 0;
  uint64_t options_ = 0x1;
  char hexPrefix_[4] = {'0', 'x', 0, 0};
  int32_t justification_ = VStream_NS::leftjustify;
  uint32_t width_ = 0;
  char replacement_ = '?';
  char decimalPoint_ = '.';
  char groupSeparator_ = ',';
};
