#include "velkor/backend/VelkHardDrive.h"

#include <cstring>
#include <memory>

#include "velkor/backend/VelkPhysicalDeviceAttach.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/AdapterFeatures.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Writer.h"
#include "velkor/support/StorDebug.h"

namespace {
constexpr auto kWriteCacheUnknown = static_cast<EnumHardDriveCacheMode>(4);
constexpr uint64_t kUnset = 0x7FFFFFFF;
}  // namespace

VelkHardDrive::VelkHardDrive(Adapter* adapter, Channel* channel, unsigned long id, unsigned long long size,
                             EnumPhysicalDeviceState state)
    : HardDrive(adapter, channel, id, size, state, "", "", "", "", false, kWriteCacheUnknown, false, false,
                false, "", false) {}

uint64_t VelkHardDrive::getPfaWarn() {
  const Serializable* attachment = getAttachment();
  if (attachment == nullptr || !attachment->isInstanceOf("VelkPhysicalDeviceAttach")) {
    VelkErrorPrintf(__FILE__, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", "HardDrive had no FSA attachment",
                    0);
    return 0;
  }
  const auto* record = static_cast<const VelkPhysicalDeviceAttach*>(attachment);
  return record->hasSmartData ? record->smart.errorCount : 0;
}

bool VelkHardDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkHardDrive") == 0) return true;
  return HardDrive::isInstanceOf(className);
}

void VelkHardDrive::writeTo(Writer* w) const {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkHardDrive::writeTo()");
  HardDrive::writeTo(w);
  w->writeBlockT("maxUsableBlocks", getMaxUsableBlocks());
  w->writeULong("scsiID", scsiID_);
  w->writeULong("scsiLUN", scsiLUN_);
  w->writeULong("scsiDeviceType", scsiDeviceType_);
  w->writeInt("clusterState", 0);
  w->writeULong("disksetID", kUnset);
  w->writeBool("taskInProgress", getTaskInProgress());
  w->writeBool("isCandidateSpare", getCandidateSpare());
  w->writeULong("pmState", getPMState());
  w->writeULong("pmSupportedState", getPMSupportedStates());
  w->writeBool("nonSpinning", IsNonSpinning());
  w->writeBool("driveOnBootConnector", isDriveOnBootConnector());
  w->writeBool("QuickstowCapable", IsQuickstowCapable());
  w->writeBool("QuickstowAssigned", IsQuickstowAssigned());
  w->writeBool("bNCQSupported", IsNCQSupported());
  w->writeBool("sataNCQEnabled", IsSataNCQEnabled());
  w->writeBool("ataSecuritySupport", IsATAsecuritySupport());
  w->writeBool("isOSPartitionPresent", isOSPartitionPresent());
  w->writeUnformattedString("connectorName", getConnectorName());
  w->writeULong("blockSize", getBlockSize());
}

void VelkHardDrive::writeToXML(Writer* w) const {
  HardDrive::writeToXML(w);
  const Adapter* adapter = getAdapter();
  if (adapter == nullptr || adapter->getFeature(featVantleArrayController) != 1) {
    w->writeBlockT("maxUsableBlocks", getMaxUsableBlocks());
    w->writeBool("isCandidateSpare", getCandidateSpare());
    w->writeULong("pmState", getPMState());
    w->writeULong("pmSupportedState", getPMSupportedStates());
    w->writeBool("QuickstowCapable", IsQuickstowCapable());
    w->writeBool("QuickstowAssigned", IsQuickstowAssigned());
    w->writeBool("bNCQSupported", IsNCQSupported());
    w->writeBool("sataNCQEnabled", IsSataNCQEnabled());
  }
  w->writeBool("isOSPartitionPresent", isOSPartitionPresent());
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
