// Size, stripe and memory rules of logical drives, and the geometry fields of
// the logical-drive configuration.
#include <cstring>
#include <numeric>

#include "platform/Os.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;

namespace {

uint64_t le(const uint8_t* config, std::size_t at, unsigned width) {
  uint64_t v = 0;
  for (unsigned i = width; i-- > 0;) v = v << 8 | config[at + i];
  return v;
}

void putLe(uint8_t* config, std::size_t at, unsigned width, uint64_t v) {
  for (unsigned i = 0; i < width; ++i) config[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

bool is(const std::string& raid, const char* suffix) { return raid == std::string("ATTR_VALUE_RAID_") + suffix; }

// The controller whose attributes a configuration rule reads: the storage
// system of the device, searched downwards for the array controller.
Common::shared_ptr<Core::Device> configurationController(Core::Device& device) {
  Common::shared_ptr<Core::Device> system = storageSystemFinder(device.getDevicePtr());
  if (system.get() == nullptr) return system;
  Core::DeviceFinder finder(system);
  finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE,
                                      Core::AttributeValue(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)));
  return finder.find(Core::DeviceFinder::DIRECTION_DOWN);
}

bool largeDriveSupport(Core::Device& device) {
  Common::shared_ptr<Core::Device> controller = configurationController(device);
  return controller.get() != nullptr &&
         controller->getValueFor(AC::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED) ==
             AC::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE;
}

bool localNow(struct tm& out) {
  const time_t now = platform::os().time(nullptr);
  return now != static_cast<time_t>(-1) && platform::os().localtime_r(&now, &out) != nullptr;
}

}  // namespace

void LogicalDrive::MaxUserSize(const bool& largeVolumes, bool bootLimitMode, bool /*unused*/,
                               uint64_t available, uint8_t sectors, uint16_t stripe,
                               uint16_t drives, uint16_t dataDrives, uint64_t& result,
                               uint16_t /*blockSize*/, bool bootBoundaryCap) {
  result = available;
  if (drives == 0 || stripe == 0 || sectors == 0) {
    result = 0;
    return;
  }
  const uint64_t q = available / drives;
  const uint64_t r = q % stripe;
  result = (q - r) * dataDrives + r;
  if (sectors == 32 && result < MAX_BOOT_BOUNDARY_32) result -= result % (255 * 32);
  if (sectors == 63 && result < MAX_BOOT_BOUNDARY_63) result -= result % (255 * 63);
  if (largeVolumes) return;
  result = std::min(result, MAX_LOGICAL_DRIVE_BOUNDARY);
  if (bootLimitMode) {
    const uint64_t boundary = sectors == 32 ? MAX_BOOT_BOUNDARY_32 : sectors == 63 ? MAX_BOOT_BOUNDARY_63 : 0;
    if (bootBoundaryCap && boundary != 0 && result > boundary) result = boundary;
  } else {
    result = std::min<uint64_t>(result, static_cast<uint64_t>(sectors) * 65535 * 255);
  }
}

void LogicalDrive::SetDriveParameterTable(uint8_t* config, std::size_t capacity, uint8_t heads,
                                          uint8_t sectors, uint16_t cylinders) {
  constexpr std::size_t kTable = 30, kSummed = 241;
  if (kTable + 16 > capacity) return;
  uint8_t* t = config + kTable;
  t[2] = heads;
  t[14] = sectors;
  putLe(t, 0, 2, cylinders);
  putLe(t, 12, 2, cylinders);
  putLe(t, 5, 2, 0xFFFF);
  t[15] = 0;
  t[8] = heads > 8 ? 8 : 0;
  // A running total kept in the checksum byte itself, over the 241 bytes
  // from the table's start (as far as the buffer reaches), then negated.
  const std::size_t n = std::min(kSummed, capacity - kTable);
  for (std::size_t i = 0; i < n; ++i) t[15] = static_cast<uint8_t>(t[15] + t[i]);
  t[15] = static_cast<uint8_t>(0u - t[15]);
}

void LogicalDrive::GenerateBackupTimestamp(uint32_t& result) {
  struct tm now = {};
  if (!localNow(now)) {
    result = 0;
    return;
  }
  result = static_cast<uint32_t>(now.tm_year + 1900) << 20 | static_cast<uint32_t>(now.tm_mon + 1) << 16 |
           static_cast<uint32_t>(now.tm_mday) << 11 | static_cast<uint32_t>(now.tm_hour) << 6 |
           static_cast<uint32_t>(now.tm_min);
}

uint32_t LogicalDrive::GenerateSignature(const uint16_t& prefix) {
  struct tm now = {};
  if (!localNow(now)) return 0;
  return static_cast<uint32_t>(prefix & 0x3F) << 26 | static_cast<uint32_t>(now.tm_mon) << 22 |
         static_cast<uint32_t>(now.tm_mday) << 17 | static_cast<uint32_t>(now.tm_hour) << 12 |
         static_cast<uint32_t>(now.tm_min) << 6 | static_cast<uint32_t>(now.tm_sec);
}

bool LogicalDrive::isDriveCountValidFor(const std::string& raid, uint16_t n, uint16_t g,
                                        uint16_t& data) {
  if (is(raid, "61")) {
    data = static_cast<uint16_t>(n / 2 >= 2 ? n / 2 - 2 : 0);
    return n >= 8 && n % 2 == 0;
  }
  if (is(raid, "60")) {
    const bool ok = n >= 8 && g >= 2 && n % g == 0 && n / g >= 4;
    if (ok) data = static_cast<uint16_t>(n - 2 * g);
    return ok;
  }
  if (is(raid, "6")) {
    data = static_cast<uint16_t>(n >= 2 ? n - 2 : 0);
    return n >= 4;
  }
  if (is(raid, "51")) {
    data = static_cast<uint16_t>(n / 2 >= 1 ? n / 2 - 1 : 0);
    return n >= 6 && n % 2 == 0;
  }
  if (is(raid, "50")) {
    const bool ok = n >= 6 && g >= 2 && n % g == 0 && n / g >= 3;
    if (ok) data = static_cast<uint16_t>(n - g);
    return ok;
  }
  if (is(raid, "5") || is(raid, "4")) {
    data = static_cast<uint16_t>(n >= 1 ? n - 1 : 0);
    return n >= 3;
  }
  if (is(raid, "1E")) return false;
  if (is(raid, "10")) {
    data = static_cast<uint16_t>(n / 2);
    return n >= 4 && n % 2 == 0;
  }
  if (is(raid, "10ZAD")) {
    data = static_cast<uint16_t>(n / 3);
    return n >= 6 && n % 3 == 0;
  }
  if (is(raid, "1")) {
    data = static_cast<uint16_t>(n / 2);
    return n == 2;
  }
  if (is(raid, "1ZAD")) {
    data = static_cast<uint16_t>(n / 3);
    return n == 3;
  }
  if (is(raid, "0")) {
    data = n;
    return n >= 1;
  }
  return false;
}

uint16_t LogicalDrive::CalcFullStripeMultiplier(uint16_t n, const std::string& raid, uint16_t g) {
  if (n == 0) return 0;
  if (is(raid, "1") || is(raid, "10")) return static_cast<uint16_t>(n / 2);
  if (is(raid, "1ZAD") || is(raid, "10ZAD")) return static_cast<uint16_t>(n / 3);
  if (is(raid, "0")) return n;
  if (is(raid, "50") || is(raid, "60")) return static_cast<uint16_t>(g != 0 ? n / g : 0);
  return static_cast<uint16_t>(g != 0 ? n / g : n);
}

uint16_t LogicalDrive::CalcUserFullStripeMultiplier(uint16_t n, const std::string& raid, uint16_t g) {
  auto minus = [](uint32_t a, uint32_t b) { return static_cast<uint16_t>(a >= b ? a - b : 0); };
  if (is(raid, "0")) return n;
  if (is(raid, "1") || is(raid, "10")) return static_cast<uint16_t>(n / 2);
  if (is(raid, "5")) return minus(n, 1);
  if (is(raid, "50") && g != 0) return static_cast<uint16_t>(minus(n, g) / g);
  if (is(raid, "6")) return minus(n, 2);
  if (is(raid, "60") && g != 0) return static_cast<uint16_t>(minus(n, 2u * g) / g);
  if (is(raid, "1ZAD") || is(raid, "10ZAD")) return static_cast<uint16_t>(n / 3);
  return 0;
}

uint16_t LogicalDrive::CalcTransformationStripeMultiplier(uint16_t n, const std::string& raid,
                                                          uint16_t g) {
  uint16_t data = 0;
  isDriveCountValidFor(raid, n, g, data);
  return data;
}

namespace {
void defaultsFor(const LogicalDrive& drive, uint16_t& drives, std::string& raid, uint16_t& groups) {
  if (drives == 0 && drive.hasParent()) {
    const auto* array = dynamic_cast<const Array*>(drive.pParent().get());
    if (array != nullptr) drives = static_cast<uint16_t>(array->dataDriveList().count());
  }
  if (raid.empty()) raid = drive.getValueFor(LD::ATTR_NAME_RAID);
  if (groups == 0xFFFF) {
    groups = 0;
    if (drive.hasAttribute(LD::ATTR_NAME_PARITY_GROUP_COUNT))
      groups = Conversion::toNumber<uint16_t>(drive.getValueFor(LD::ATTR_NAME_PARITY_GROUP_COUNT));
  }
}
}  // namespace

uint16_t LogicalDrive::GetFullStripeMultiplier(uint16_t drives, const std::string& raid,
                                               uint16_t groups) const {
  std::string level = raid;
  defaultsFor(*this, drives, level, groups);
  return CalcFullStripeMultiplier(drives, level, groups);
}

uint16_t LogicalDrive::GetUserFullStripeMultiplier(uint16_t drives, const std::string& raid,
                                                   uint16_t groups) const {
  std::string level = raid;
  defaultsFor(*this, drives, level, groups);
  return CalcUserFullStripeMultiplier(drives, level, groups);
}

uint16_t LogicalDrive::GetTransformationStripeMultiplier(uint16_t drives, const std::string& raid,
                                                         uint16_t groups) const {
  std::string level = raid;
  defaultsFor(*this, drives, level, groups);
  return CalcTransformationStripeMultiplier(drives, level, groups);
}

uint16_t LogicalDrive::maxStripeAlignment(Common::shared_ptr<Core::Device> device,
                                          const uint16_t& /*unused*/) {
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
  uint16_t best = 0;
  if (controller.get() != nullptr) {
    for (const char* name : {AC::ATTR_NAME_RAID_45_STRIPE_SIZE, AC::ATTR_NAME_RAID_6_STRIPE_SIZE}) {
      const Core::AttributeValue held = controller->getPublicValueFor(name);
      const Common::Any& v = held.value();
      if (v.type() == typeid(uint16_t)) best = std::max(best, v.value<uint16_t>());
    }
  }
  return best == 0 ? 512 : best;
}

bool LogicalDrive::EnoughMemoryToTransform(uint16_t drives, const std::string& raid,
                                           uint16_t groups, uint64_t newStripeKb) const {
  const uint64_t current = Conversion::toNumber<uint64_t>(getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB));
  uint64_t memory = 0;
  if (hasParent()) {
    Common::shared_ptr<Core::Device> c = arrayControllerFinder(pParent());
    if (const auto* controller = dynamic_cast<const ArrayController*>(c.get()))
      memory = controller->getTransformationMemorySize();
  }
  if (newStripeKb != 0 && newStripeKb != current) {
    uint64_t before = current * GetTransformationStripeMultiplier(0, "", 0xFFFF);
    uint64_t after = newStripeKb * GetTransformationStripeMultiplier(drives, raid, groups);
    if (before == 0) before = 1;
    if (after == 0) after = 1;
    return memory >= std::lcm(before, after);
  }
  return memory >= current * GetTransformationStripeMultiplier(drives, raid, groups);
}

bool LogicalDrive::isGreaterThan2TiBPDDriveRequired(BMICDevice& controller, const uint8_t* config,
                                                    std::size_t capacity) {
  if (capacity < 250) return false;
  PhysicalDriveDriveMap3 map(controller, drive_map_layout::kConfigData, config, capacity);
  if (!map.valid()) return false;
  const uint16_t drives = static_cast<uint16_t>(map.count());
  const std::string raid = faultTolerance(config[12], config[6], static_cast<uint16_t>(le(config, 14, 2)));
  uint16_t data = 0;
  isDriveCountValidFor(raid, drives, config[29], data);
  if (data == 0) return false;
  const uint16_t cylinders = static_cast<uint16_t>(le(config, 30, 2));
  const uint64_t total = cylinders == 0xFFFF
                             ? le(config, 16, 8)
                             : static_cast<uint32_t>(config[32] * config[44] * static_cast<uint32_t>(cylinders));
  const uint64_t stripe = le(config, 50, 2);
  if (stripe == 0) return false;  // no geometry to spread over the drives
  uint64_t perDrive = 0;
  if ((total / stripe) % data != 0)
    perDrive = stripe * (total / (stripe * data) + 1);
  else
    perDrive = stripe * (total / (stripe * data)) + total % stripe;
  return le(config, 234, 8) > 0xFFFFFFFFull || perDrive > 0xFFFFFFFFull;
}

void LogicalDrive::ReadDataOffsetAndBlocksPerDrive(Core::Device& device, const uint8_t* config,
                                                   uint64_t& dataOffset, uint64_t& blocksPerDrive) {
  dataOffset = le(config, 66, 4);
  blocksPerDrive = le(config, 78, 4);
  if (!largeDriveSupport(device)) return;
  if (dataOffset == 0xFFFFFFFFull) dataOffset = le(config, 234, 8);
  if (blocksPerDrive == 0xFFFFFFFFull) blocksPerDrive = le(config, 242, 8);
}

bool LogicalDrive::SetDataOffset(Core::Device& device, uint8_t* config, const uint64_t& offset) {
  if (offset <= 0xFFFFFFFEull) {
    putLe(config, 66, 4, offset);
    return true;
  }
  const bool large = largeDriveSupport(device);
  if (large) {
    putLe(config, 66, 4, 0xFFFFFFFFull);
    putLe(config, 234, 8, offset);
    return true;
  }
  if (offset == 0xFFFFFFFFull) {
    putLe(config, 66, 4, offset);
    return true;
  }
  return false;  // no place for such an offset on this controller
}

}  // namespace Schema
