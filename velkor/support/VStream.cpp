#include "velkor/support/VStream.h"

#include <cmath>
#include <cstring>

namespace {

constexpr size_t kVStreamFirstSize = 32;
constexpr size_t kVStreamPage = 4096;
constexpr size_t kVStreamMaxDigits = 20;

std::string decimalDigits(uint64_t v) { return std::to_string(v); }

// Adds one to the last digit of a digit string; true when a carry leaves it.
bool incrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return false;
    }
  }
  return true;
}

}  // namespace

bool VStreamIso8859_1_C::PutChar(VStream& stream, uint32_t character) {
  if (character >= 256) return false;
  stream.appendRaw(static_cast<unsigned char>(character));
  return true;
}

size_t VStreamIso8859_1_C::PopEOT(VStream& stream, size_t length) {
  if (length == 0 || stream.text_[length - 1] != '>') return length;
  --length;
  stream.state_ |= VStream::kPoppedGt;
  if (length > 0 && stream.text_[length - 1] == '/') {
    --length;
    stream.state_ |= VStream::kPoppedSlash;
  }
  return length;
}

VStream::VStream(size_t size)
    : ownsStorage_(true),
      charset_(std::make_unique<VStreamIso8859_1_C>()),
      encoding_(std::make_unique<VStreamNopEncoding_C>()) {
  SetDefaults();
  if (size != 0) {
    text_ = static_cast<char*>(Alloc(size));
    text_[0] = '\0';
  }
}

VStream::VStream(void* storage, size_t size)
    : ownsStorage_(false),
      charset_(std::make_unique<VStreamIso8859_1_C>()),
      encoding_(std::make_unique<VStreamNopEncoding_C>()) {
  SetDefaults();
  text_ = static_cast<char*>(Attach(storage, size));
  if (text_ != nullptr) text_[0] = '\0';
}

void VStream::SetDefaults() {
  length_ = 0;
  state_ = 0;
  notation_ = VStream_NS::base10;
  numPrecision_ = decPrecision_ = expPrecision_ = 0;
  exponent_ = 0;
  options_ = 0x1;
  hexPrefix_[0] = '0';
  hexPrefix_[1] = 'x';
  hexPrefix_[2] = hexPrefix_[3] = 0;
  justification_ = VStream_NS::leftjustify;
  width_ = 0;
  replacement_ = '?';
  decimalPoint_ = '.';
  groupSeparator_ = ',';
}

void VStream::AllocMore(size_t extra) {
  const size_t capacity = getCapacity();
  if (!ownsStorage_) {
    state_ |= kOverflow;
    length_ = 0;
    if (text_ != nullptr && capacity != 0) text_[0] = '\0';
    if (extra > capacity) throw VStreamException{{DynamicBufferException::kTooSmall}};
    return;
  }
  const size_t target = capacity + extra;
  size_t size = capacity == 0 ? kVStreamFirstSize : capacity;
  size_t chosen = 0;
  if (capacity == 0 && target <= kVStreamFirstSize) chosen = kVStreamFirstSize;
  while (chosen == 0 && size < kVStreamPage) {
    size *= 2;
    if (size >= target) chosen = size;
  }
  if (chosen == 0) chosen = (target / kVStreamPage + 1) * kVStreamPage;
  text_ = static_cast<char*>(AllocAndPreserve(chosen, length_ + 1));
}

void VStream::GuaranteeBuffer(size_t n) {
  const size_t needed = length_ + n + kSpare;
  if (getCapacity() < needed) AllocMore(needed - getCapacity());
  // A caller's buffer that was emptied may still be too small for n bytes.
  if (getCapacity() < length_ + n + kSpare) {
    state_ |= kOverflow;
    throw VStreamException{{DynamicBufferException::kTooSmall}};
  }
}

void VStream::appendRaw(unsigned char byte) {
  GuaranteeBuffer(1);
  text_[length_++] = static_cast<char>(byte);
  text_[length_] = '\0';
}

void VStream::PutChar(uint32_t character) {
  if (charset_->PutChar(*this, character)) return;
  if (encoding_->PutChar(*this, character)) return;
  if (replacement_ != 0) charset_->PutChar(*this, static_cast<unsigned char>(replacement_));
}

void VStream::PutByte(unsigned char byte) { appendRaw(byte); }

void VStream::PutByte(unsigned char byte, size_t count) {
  GuaranteeBuffer(count);
  for (size_t i = 0; i < count; ++i) appendRaw(byte);
}

void VStream::PutBytes(const void* bytes, size_t count) {
  if (bytes == nullptr) return;
  GuaranteeBuffer(count);
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < count; ++i) appendRaw(p[i]);
}

void VStream::pad(size_t count) {
  for (size_t i = 0; i < count; ++i) PutChar(' ');
}

// Pads text to the field width by the justification; with decimal
// justification leadWidth is the part that must fill the width.
void VStream::putPadded(const std::string& text, bool decimalJustified, size_t leadWidth) {
  const size_t measured = decimalJustified ? leadWidth : text.size();
  const size_t padding = width_ > measured ? width_ - measured : 0;
  size_t before = 0;
  switch (justification_) {
    case VStream_NS::rightjustify:
    case VStream_NS::decimaljustify:
      before = padding;
      break;
    case VStream_NS::centerleftjustify:
      before = padding / 2;
      break;
    case VStream_NS::centerrightjustify:
      before = padding - padding / 2;
      break;
    default:
      before = 0;
      break;
  }
  const size_t after = decimalJustified ? 0 : padding - before;
  // One request: a caller's buffer that cannot hold it all refuses it whole.
  GuaranteeBuffer(before + text.size() + after);
  pad(before);
  for (unsigned char c : text) PutChar(c);
  pad(after);
  width_ = 0;
}

VStream& VStream::Put(const char* text) {
  putPadded(text == nullptr ? std::string() : std::string(text), false, 0);
  return *this;
}

VStream& VStream::Put(char character) {
  PutChar(static_cast<unsigned char>(character));
  return *this;
}

VStream& VStream::Put(int64_t value, size_t sizeInBytes) {
  const bool negative = value < 0;
  const uint64_t magnitude =
      negative ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
  switch (notation_) {
    case VStream_NS::base16:
      PutBase16(static_cast<uint64_t>(value), negative, sizeInBytes);
      break;
    case VStream_NS::power1024:
      PutPower1024(magnitude, negative);
      break;
    case VStream_NS::binary:
      break;
    default:
      exponent_ = 0;
      PutDigits(decimalDigits(magnitude), std::string(), negative);
      break;
  }
  width_ = 0;
  return *this;
}

VStream& VStream::Put(uint64_t value, size_t sizeInBytes) {
  switch (notation_) {
    case VStream_NS::base16:
      PutBase16(value, false, sizeInBytes);
      break;
    case VStream_NS::power1024:
      PutPower1024(value, false);
      break;
    case VStream_NS::binary:
      break;
    default:
      exponent_ = 0;
      PutDigits(decimalDigits(value), std::string(), false);
      break;
  }
  width_ = 0;
  return *this;
}

VStream& VStream::Put(double value) {
  if (notation_ == VStream_NS::base16) {
    uint64_t bits = 0;
    memcpy(&bits, &value, sizeof bits);
    PutBase16(bits, false, 8);
    width_ = 0;
    return *this;
  }
  const bool negative = std::signbit(value) && value != 0;
  double magnitude = std::fabs(value);
  if (!(magnitude < 18446744073709551616.0)) magnitude = 0;  // out of range or not a number
  const uint64_t whole = static_cast<uint64_t>(magnitude);
  if (notation_ == VStream_NS::power1024) {
    PutPower1024(whole, negative);
    width_ = 0;
    return *this;
  }
  // The fraction exactly as a binary fraction N / 2^k, then its decimal digits.
  const double fraction = magnitude - static_cast<double>(whole);
  std::string fractionDigits;
  if (fraction > 0) {
    int exp2 = 0;
    const double mantissa = std::frexp(fraction, &exp2);  // fraction = mantissa * 2^exp2
    unsigned __int128 n = static_cast<unsigned __int128>(std::ldexp(mantissa, 53));
    int k = 53 - exp2;  // fraction = n / 2^k
    if (k > 120) {
      n >>= (k - 120);
      k = 120;
    }
    const unsigned __int128 one = static_cast<unsigned __int128>(1) << k;
    for (size_t i = 0; i < kVStreamMaxDigits && n != 0; ++i) {
      n *= 10;
      fractionDigits += static_cast<char>('0' + static_cast<int>(n >> k));
      n &= one - 1;
    }
  }
  std::string wholeDigits = decimalDigits(whole);
  // Only 15 significant digits are meaningful: a longer digit string is
  // rounded half-up to 15 digits (15 fraction digits below one), the rest
  // become zeros.
  const bool belowOne = whole == 0;
  std::string all = wholeDigits + fractionDigits;
  size_t wholeSize = wholeDigits.size();
  if (all.size() >= 16) {
    const size_t keep = belowOne ? 16 : 15;
    if (all.size() > keep) {
      const bool up = all[keep] >= '5';
      std::string head = all.substr(0, keep);
      const bool carry = up && incrementDigits(head);
      all = head + std::string(all.size() - keep, '0');
      if (carry) {
        all.insert(all.begin(), '1');
        ++wholeSize;
      }
    }
    wholeDigits = all.substr(0, wholeSize);
    fractionDigits = all.substr(wholeSize);
  }
  while (!fractionDigits.empty() && fractionDigits.back() == '0') fractionDigits.pop_back();
  exponent_ = 0;
  PutDigits(wholeDigits, fractionDigits, negative);
  width_ = 0;
  return *this;
}

void VStream::PutBase16(uint64_t value, bool negative, size_t sizeInBytes) {
  const char* table = option(0x80) ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string digits;
  bool leading = true;
  for (int shift = 60; shift >= 0; shift -= 4) {
    const unsigned nibble = static_cast<unsigned>((value >> shift) & 0xF);
    if (leading && nibble == (negative ? 0xFu : 0u)) continue;
    leading = false;
    digits += table[nibble];
  }
  size_t minimum = numPrecision_;
  if (negative && minimum == 0) minimum = 2 * sizeInBytes;
  size_t fill = minimum > digits.size() ? minimum - digits.size() : (digits.empty() ? 1 : 0);
  const char fillDigit = negative ? (option(0x80) ? 'F' : 'f') : '0';
  std::string text;
  for (char c : hexPrefix_) {
    if (c == 0) break;
    text += c;
  }
  text += std::string(fill, fillDigit);
  text += digits;
  const int32_t saved = justification_;
  if (justification_ == VStream_NS::decimaljustify) justification_ = VStream_NS::rightjustify;
  putPadded(text, false, 0);
  justification_ = saved;
}

void VStream::PutPower1024(uint64_t whole, bool negative) {
  const uint64_t step = option(0x40) ? 1000 : 1024;
  int32_t power = 0;
  // The bits shifted out form the exact binary fraction numerator / 2^bits.
  unsigned __int128 numerator = 0;
  int bits = 0;
  while (whole >= step) {
    numerator |= static_cast<unsigned __int128>(whole & 0x3FF) << bits;
    whole >>= 10;
    bits += 10;
    ++power;
  }
  std::string fraction;
  const unsigned __int128 mask = (static_cast<unsigned __int128>(1) << bits) - 1;
  for (int i = 0; i < 16 && numerator != 0; ++i) {
    numerator *= 10;
    fraction += static_cast<char>('0' + static_cast<int>(numerator >> bits));
    numerator &= mask;
  }
  exponent_ = power;
  PutDigits(decimalDigits(whole), fraction, negative);
}

void VStream::PutDigits(std::string whole, std::string fraction, bool negative) {
  using namespace VStream_NS;
  const bool scientific = notation_ == engineering || notation_ == power10;
  if (scientific) {
    if (whole.size() > 1) {
      exponent_ += static_cast<int32_t>(whole.size() - 1);
      fraction = whole.substr(1) + fraction;
      whole.resize(1);
    } else if (whole == "0") {
      const size_t first = fraction.find_first_not_of('0');
      if (first != std::string::npos) {
        whole = fraction.substr(first, 1);
        fraction = fraction.substr(first + 1);
        exponent_ -= static_cast<int32_t>(first + 1);
      }
    }
    if (notation_ == engineering) {
      const int32_t shift = ((exponent_ % 3) + 3) % 3;
      for (int32_t i = 0; i < shift; ++i) {
        whole += fraction.empty() ? '0' : fraction[0];
        if (!fraction.empty()) fraction.erase(0, 1);
      }
      exponent_ -= shift;
    }
  }
  const bool fixedDecimals = decPrecision_ != 0;
  const size_t significant =
      numPrecision_ != 0
          ? std::min<size_t>(numPrecision_, kVStreamMaxDigits)
          : (scientific || notation_ == power1024 ? 4 : whole.size() + fraction.size());
  const auto decimalsFor = [&](size_t wholeSize) -> size_t {
    if (fixedDecimals) {
      const size_t room = kVStreamMaxDigits > wholeSize ? kVStreamMaxDigits - wholeSize : 0;
      return std::min<size_t>(decPrecision_, room);
    }
    return significant > wholeSize ? significant - wholeSize : 0;
  };
  size_t decimals = decimalsFor(whole.size());
  const auto roundTo = [&](size_t keep) {
    if (fraction.size() <= keep) return;
    const bool up = !option(0x200) && fraction[keep] >= '5';
    fraction.resize(keep);
    if (up && incrementDigits(fraction) && incrementDigits(whole)) whole.insert(whole.begin(), '1');
  };
  roundTo(decimals);
  if (!fixedDecimals && whole.size() + decimals > significant) {
    decimals = decimalsFor(whole.size());
    fraction.resize(std::min(fraction.size(), decimals));
  }
  if (notation_ == power1024) {
    if (whole == "1024") {
      whole = "1";
      fraction.clear();
      ++exponent_;
    } else if (option(0x40) && whole.size() >= 4 && whole >= "1000") {
      whole = "0";
      fraction = "9765625";
      ++exponent_;
      decimals = decimalsFor(whole.size());
      roundTo(decimals);
    }
  }

  std::string suffix;
  if ((scientific || notation_ == power1024) && !option(0x100)) {
    suffix += notation_ == power1024 ? (option(0x80) ? 'K' : 'k') : (option(0x80) ? 'E' : 'e');
    if (exponent_ < 0) {
      suffix += '-';
    } else if (exponent_ > 0 && option(0x8)) {
      suffix += '+';
    }
    std::string digits = std::to_string(exponent_ < 0 ? -static_cast<int64_t>(exponent_)
                                                      : static_cast<int64_t>(exponent_));
    const size_t minimum = std::min<size_t>(expPrecision_, 6);
    if (digits.size() < minimum) digits.insert(0, minimum - digits.size(), '0');
    suffix += digits;
  }
  std::string sign;
  if (negative && !option(0x10)) {
    sign = "-";
  } else if (!negative && option(0x4)) {
    sign = "+";
  }
  if (option(0x2) && decimals > 0 && whole == "0") whole.clear();
  if (!option(0x1) && whole.size() >= 4) {
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
      if (i > 0 && (whole.size() - i) % 3 == 0) grouped += groupSeparator_;
      grouped += whole[i];
    }
    whole = grouped;
  }
  std::string point;
  if (decimals > 0) {
    point += decimalPoint_;
    point += fraction;
    point.append(decimals > fraction.size() ? decimals - fraction.size() : 0, '0');
  } else if (option(0x20)) {
    point += decimalPoint_;
  }
  const std::string text = sign + whole + point + suffix;
  putPadded(text, justification_ == decimaljustify, sign.size() + whole.size());
}

char VStream::GetHexPrefixChar(int position) const {
  return (position >= 0 && position < 4) ? hexPrefix_[position] : 0;
}

void VStream::SetHexPrefixChar(int position, char character) {
  if (position >= 0 && position < 4) hexPrefix_[position] = character;
}

void VStream::Flush() {
  length_ = 0;
  if (text_ != nullptr) text_[0] = '\0';
}

void VStream::Discard() {
  Flush();
  state_ &= ~kOverflow;
}

void VStream::PopEOT() {
  state_ &= ~(kPoppedGt | kPoppedSlash);
  length_ = charset_->PopEOT(*this, length_);
  if (text_ != nullptr) text_[length_] = '\0';
}

void VStream::PushEOT() {
  if (state_ & kPoppedSlash) {
    state_ &= ~kPoppedSlash;
    PutChar('/');
  }
  if (state_ & kPoppedGt) {
    state_ &= ~kPoppedGt;
    PutChar('>');
  }
}
