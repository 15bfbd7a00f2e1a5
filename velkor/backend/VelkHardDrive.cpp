#include "velkor/backend/VelkHardDrive.h"

#include <cstring>
#include <memory>

#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/support/StorDebug.h"

namespace {
constexpr auto kWriteCacheUnknown = static_cast<EnumHardDriveCacheMode>(4);
constexpr uint64_t kUnset = 0x7FFFFFFF;
}  // namespace

VelkHardDrive::VelkHardDrive(Adapter* adapter, Channel* channel, unsigned long id, unsigned long long size,
                             EnumPhysicalDeviceState state)
    : HardDrive(adapter, channel, id, size, state, "", "", "", "", false, kWriteCacheUnknown, false, false,
                false, "", false) {}

bool VelkHardDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkHardDrive") == 0) return true;
  return HardDrive::isInstanceOf(className);
}

VelkHardDrive* addDeadHardDrive(Adapter* adapter, Addr& address, bool deadMetaData) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "addDeadHardDrive()");
  if (adapter == nullptr) return nullptr;
  uint64_t channelId = address.getChannelID();
  const uint64_t deviceId = address.getDeviceID();
  if (channelId == 0xFFFFFFFF) channelId = 0;
  address.setChannelID(channelId);
  address.setDeviceID(kUnset);

  RaidObject* found = adapter->getChild(address, true);
  Channel* channel = found != nullptr && found->isInstanceOf("Channel") ? static_cast<Channel*>(found) : nullptr;
  if (channel == nullptr) {
    auto made = std::make_unique<Channel>(adapter, channelId, CHANNEL_SCSI, static_cast<EnumSpeed>(0x7FFFFFFF));
    channel = made.get();
    adapter->addChild(made.release());
  }
  auto drive = std::make_unique<VelkHardDrive>(adapter, channel, deviceId, 0, PHYSICAL_DEVICE_FAILED);
  drive->setVendor("*MISSING*");
  drive->setbHasDeadMetaData(deadMetaData);
  VelkHardDrive* added = drive.get();
  channel->addChild(drive.release());
  return added;
}
