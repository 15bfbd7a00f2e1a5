// Reading the controller's sense buffers and writing controller attributes:
// the small helpers that every publish function of the controller
// information read shares. Every read is bounded by the bytes received: a
// field the firmware did not return reads as 0 (a zero-filled buffer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/core/Device.h"

namespace Operations::controller_info {

using Bytes = std::vector<uint8_t>;

inline uint8_t u8At(const Bytes& b, std::size_t offset) { return common::ByteView(b).u8(offset).value_or(0); }
inline uint16_t u16At(const Bytes& b, std::size_t offset) { return common::ByteView(b).u16le(offset).value_or(0); }
inline uint32_t u32At(const Bytes& b, std::size_t offset) { return common::ByteView(b).u32le(offset).value_or(0); }
inline bool bitAt(const Bytes& b, std::size_t offset, unsigned bit) { return (u32At(b, offset) >> bit) & 1u; }
// The characters of a fixed-width text field up to its first NUL.
std::string textAt(const Bytes& b, std::size_t offset, std::size_t width);

// IDENTIFY CONTROLLER fields read by the controller information read.
namespace identify {
inline constexpr std::size_t kConfiguredLogicalDrives = 0;
inline constexpr std::size_t kRamFirmwareRev = 5;
inline constexpr std::size_t kRomFirmwareRev = 9;
inline constexpr std::size_t kControllerFlags = 41;
inline constexpr std::size_t kFeaturesSupported = 118;
inline constexpr std::size_t kExtendedLogicalUnitCount = 154;
inline constexpr std::size_t kYetMoreControllerFlags = 184;
inline constexpr std::size_t kPowerUpNvramFlags = 237;
inline constexpr std::size_t kFixedStructureLength = 240;
inline constexpr std::size_t kEvenMoreControllerFlags = 268;
inline constexpr std::size_t kExtraControllerFlags = 286;
inline constexpr std::size_t kCurrentControllerMode = 292;
inline constexpr std::size_t kFirmwareTag = 325;
inline constexpr std::size_t kMinRaid01StripSize = 385;
inline constexpr std::size_t kMinParityStripSize = 387;
inline constexpr std::size_t kPendingFirmwareVersion = 455;
inline constexpr std::size_t kRebootReasons = 527;
// The configured logical-drive count: the byte, or the extended count when
// the byte says 255.
uint16_t configuredLogicalDrives(const Bytes& identify);
// Bit n of the even-more or extra flags, when the identify buffer says they
// are valid; clear otherwise.
bool evenMoreFlag(const Bytes& identify, unsigned bit);
bool extraFlag(const Bytes& identify, unsigned bit);
}  // namespace identify

// One page of a SENSE FEATURE buffer. A page is read only when the caller
// may use the buffer; page byte 4 + k is read only when the page's length is
// greater than k and the byte lies inside the buffer.
class FeaturePage {
 public:
  FeaturePage(const Bytes& senseFeature, bool useSenseFeature, uint8_t page, uint8_t subpage);
  bool found() const { return offset_ >= 0; }
  // Found with a page length other than 0.
  bool counts() const { return found() && length_ != 0; }
  uint16_t length() const { return length_; }
  uint8_t byte(std::size_t k) const;
  bool bit(std::size_t k, unsigned n) const { return (byte(k) >> n) & 1u; }

 private:
  const Bytes& buffer_;
  long offset_ = -1;
  uint16_t length_ = 0;
};

// Writing attributes on a device. set: always stored (a direct receive);
// publish: stored unless the value's text is empty; flag: the name's stem
// with "_TRUE" or "_FALSE", always stored.
void set(Core::AttributeSubscriber& device, const char* name, const Core::AttributeValue& value);
void publish(Core::AttributeSubscriber& device, const char* name, const Core::AttributeValue& value);
std::string flagValue(const char* name, bool on);
void setFlag(Core::AttributeSubscriber& device, const char* name, bool on);
// Typed numbers, whose text is their unsigned decimal value.
Core::AttributeValue u8Value(uint8_t value);
Core::AttributeValue u16Value(uint16_t value);
Core::AttributeValue u32Value(uint32_t value);
Core::AttributeValue u64Value(uint64_t value);
// "%u" text.
std::string decimal(uint32_t value);

}  // namespace Operations::controller_info
