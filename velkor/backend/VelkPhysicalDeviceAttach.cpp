#include "velkor/backend/VelkPhysicalDeviceAttach.h"

#include <cstring>
#include <memory>

#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/SESElement.h"
#include "velkor/model/Writer.h"

VelkPhysicalDeviceAttach& VelkPhysicalDeviceAttach::attachTo(Channel* channel,
                                                             PhysicalDevice& device) {
  std::unique_ptr<VelkPhysicalDeviceAttach> record(new VelkPhysicalDeviceAttach(channel, &device));
  VelkPhysicalDeviceAttach& held = *record;
  device.attach(record.release());
  return held;
}

bool VelkPhysicalDeviceAttach::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkPhysicalDeviceAttach") == 0) return true;
  return Serializable::isInstanceOf(className);
}

void VelkPhysicalDeviceAttach::writeTo(Writer* w) const {
  Serializable::writeTo(w);
  const FsaDeviceValues& v = values;
  w->writeUInt("fsaStdDevType", v.stdDevType);
  w->writeInt("fsaDevSubType", v.devSubType);
  w->writeU64("fsaNumBlocks", v.numBlocks);
  w->writeUInt("fsaBytesPerBlock", v.bytesPerBlock);
  w->writeU64("fsaMaxUsableBlocks", v.maxUsableBlocks);
  w->writeU64("fsaNumUsableBlocks", v.numUsableBlocks);
  w->writeUInt("fsaNegotiatedSpeedInMbps", v.negotiatedSpeedInMbps);
  w->writeInt("fsaNegotiatedBusType", v.negotiatedBusType);
  w->writeInt("fsaDiskCacheSetting", v.diskCacheSetting);
  w->writeU64("fsaFingerprint", v.fingerprint);
  w->writeBool("fsaIsBlinking", pSesElement != nullptr && (pSesElement->getStatus() & 0x20000) != 0);
  w->writeBool("fsaRemovableMedia", v.removableMedia);
  w->writeUInt("fsaFailoverSpaceUsage", v.failoverSpaceUsage);
  w->writeInt("fsaStorageDeviceClass", v.storageDeviceClass);
  w->writeInt("fsaStorageDeviceUsage", v.storageDeviceUsage);
  w->writeUInt("fsaUnsupportedDeviceReason", v.unsupportedDeviceReason);
  w->writeUInt("fsaRawSlotNumber", v.rawSlotNumber);
  w->writeUInt("fsaEnclNvsramIndex", v.enclNvsramIndex);
  w->writeInt("fsaStorageDeviceType", v.storageDeviceType);
  w->writeBool("fsaIsCandidateSpare", v.isCandidateSpare);
  w->writeBool("fsaTaskInProgress", v.taskInProgress);
  w->writeBool("fsaSharedBus", v.sharedBus);
  w->writeBool("fsaAdapterManaged", v.adapterManaged);
  if (hasSmartData) {
    w->writeUInt("fsaSmartMRIE", smart.mrie);
    w->writeBool("fsaSmartEnabled", smart.enabled);
    w->writeBool("fsaSmartPerf", smart.perf);
    w->writeBool("fsaSmartTestError", smart.testError);
    w->writeBool("fsaSmartDisableException", smart.disableException);
    w->writeBool("fsaSmartLogError", smart.logError);
    w->writeUInt("fsaSmartErrorCount", smart.errorCount);
    w->writeUInt("fsaSmartIntervalTimer", smart.intervalTimer);
    w->writeUInt("fsaSmartRCount", smart.rCount);
  }
  w->writeULong("fsaEnclosureId", fsaEnclosureId);
  w->writeULong("fsaSafteSlotNum", fsaSafteSlotNum);
  w->writeULong("fsaSlotNum", fsaSlotNum);
  w->writeUnformattedString("pSesElement", pSesElement != nullptr ? "valid" : "null");
}
