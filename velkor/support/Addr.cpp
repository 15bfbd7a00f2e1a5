#include "velkor/support/Addr.h"

#include <cstring>

namespace {

bool isSet(uint64_t id) { return id != kUnsetId; }
bool isChunkSet(uint64_t id) { return id != kUnsetChunkId; }

const char* addrTypeLine(int type) {
  switch (type) {
    case Addr::kController:
      return "Type                =ADAPTER\n";
    case Addr::kLogicalDrive:
      return "Type                =LOGICAL\n";
    case Addr::kDevice:
      return "Type                =DEVICE\n";
    case Addr::kChannel:
      return "Type                =CHANNEL\n";
    case Addr::kChunk:
      return "Type                =CHUNK\n";
    case Addr::kItem:
      return "Type                =ITEM (SAFTE or SESElement)\n";
    case Addr::kSasPhy:
      return "Type                =SAS PHY";
    case Addr::kKestlibOnly:
      return "Type                =KESTLIB\n";
    case Addr::kInvalid:
      return "Type                =INVALID\n";
    default:
      return "Type                =???\n";
  }
}

constexpr const char* kAddrDashes = "-------------------------------------------------\n";

}  // namespace

Addr::Addr(uint64_t controller) {
  clear();
  controllerID = controller;
}

Addr::Addr(uint64_t controller, uint64_t array, uint64_t logicalDrive, uint64_t channel,
           uint64_t device, uint64_t chunk, uint64_t item, uint64_t phy)
    : controllerID(controller),
      arrayID(array),
      logicalDriveID(logicalDrive),
      channelID(channel),
      deviceID(device),
      chunkID(chunk),
      itemID(item),
      phyID(phy) {}

Addr::Addr(const address& a)
    : controllerID(static_cast<uint64_t>(static_cast<int64_t>(a.controllerID))),
      arrayID(static_cast<uint64_t>(static_cast<int64_t>(a.arrayID))),
      logicalDriveID(static_cast<uint64_t>(static_cast<int64_t>(a.logicalDriveID))),
      channelID(static_cast<uint64_t>(static_cast<int64_t>(a.channelID))),
      deviceID(static_cast<uint64_t>(static_cast<int64_t>(a.deviceID))),
      chunkID(kUnsetChunkId),
      itemID(kUnsetId),
      phyID(kUnsetId) {}

Addr::Addr(const Addr& o)
    : controllerID(o.controllerID),
      arrayID(o.arrayID),
      logicalDriveID(o.logicalDriveID),
      channelID(o.channelID),
      deviceID(o.deviceID),
      chunkID(kUnsetChunkId),
      itemID(o.itemID),
      phyID(o.phyID) {}

void Addr::clear() {
  controllerID = arrayID = logicalDriveID = channelID = deviceID = itemID = phyID = kUnsetId;
  chunkID = kUnsetChunkId;
}

bool Addr::IsEqual(const Addr& o) const {
  return controllerID == o.controllerID && arrayID == o.arrayID &&
         logicalDriveID == o.logicalDriveID && channelID == o.channelID && deviceID == o.deviceID &&
         chunkID == o.chunkID && itemID == o.itemID && phyID == o.phyID;
}

int Addr::getType() const {
  if (!isSet(controllerID)) return kInvalid;
  if (isSet(arrayID)) {
    const bool onlyArray = !isSet(channelID) && !isSet(deviceID) && !isChunkSet(chunkID) &&
                           !isSet(itemID) && !isSet(phyID) && !isSet(logicalDriveID);
    return onlyArray ? kArray : kInvalid;
  }
  if (isSet(logicalDriveID)) {
    if (isSet(channelID) || isSet(deviceID) || isSet(phyID) || isSet(itemID)) return kInvalid;
    return isChunkSet(chunkID) ? kChunk : kLogicalDrive;
  }
  if (!isSet(channelID)) {
    if (isSet(deviceID) || isChunkSet(chunkID) || isSet(itemID)) return kInvalid;
    return isSet(phyID) ? kSasPhy : kController;
  }
  if (!isSet(deviceID)) return kChannel;
  if (!isChunkSet(chunkID)) {
    if (isSet(phyID)) return kSasPhy;
    return isSet(itemID) ? kItem : kDevice;
  }
  return (!isSet(itemID) && !isSet(phyID)) ? kChunk : kInvalid;
}

int Addr::debug(FILE* out) const { return debugWith(out, getType(), nullptr); }

int Addr::debugWith(FILE* out, int type, const EnumKestlibType* kestlibType) const {
  fputs(kAddrDashes, out);
  fputs(addrTypeLine(type), out);
  if (kestlibType != nullptr) {
    fprintf(out, "getKestlibType()     =%u\n", static_cast<unsigned>(*kestlibType));
  }
  const auto low = [](uint64_t v) { return static_cast<unsigned>(v & 0xFFFFFFFFu); };
  fprintf(out, "getAdapterID()      =%u\n", low(controllerID));
  fprintf(out, "getArrayID()        =%u\n", low(arrayID));
  fprintf(out, "getLogicalDriveID() =%u\n", low(logicalDriveID));
  fprintf(out, "getChannelID()      =%u\n", low(channelID));
  fprintf(out, "getDeviceID()       =%u\n", low(deviceID));
  fprintf(out, "getChunkID()        =%u\n", low(chunkID));
  fprintf(out, "getItemID()         =%u\n", low(itemID));
  fprintf(out, "getSASPhyID()       =%u\n", low(phyID));
  return fputs(kAddrDashes, out);
}

Addr2::Addr2(EnumKestlibType type, uint64_t controller, uint64_t array, uint64_t logicalDrive,
             uint64_t channel, uint64_t device, uint64_t chunk, uint64_t item, uint64_t phy)
    : Addr(controller, array, logicalDrive, channel, device, chunk, item, phy), kestlibType(type) {}

Addr2::Addr2(EnumKestlibType type, const address& a) : Addr(a), kestlibType(type) {}

Addr2::Addr2(const Addr2& other) : Addr(other), kestlibType(other.kestlibType) {
  memcpy(appName, other.appName, sizeof appName);
}

void Addr2::assignIds(const Addr& o) {
  controllerID = o.controllerID;
  arrayID = o.arrayID;
  logicalDriveID = o.logicalDriveID;
  channelID = o.channelID;
  deviceID = o.deviceID;
  itemID = o.itemID;
}

Addr2& Addr2::operator=(const Addr2& other) {
  if (this != &other) {
    assignIds(other);
    kestlibType = other.kestlibType;
    memcpy(appName, other.appName, sizeof appName);
  }
  return *this;
}

Addr2& Addr2::operator=(const Addr& other) {
  assignIds(other);
  return *this;
}

bool Addr2::IsEqual2(const Addr2& other) const {
  return kestlibType == other.kestlibType && IsEqual(other);
}

void Addr2::clear() {
  Addr::clear();
  kestlibType = KESTLIB_TYPE_NONE;
}

int Addr2::getType() const {
  if (kestlibType == KESTLIB_TYPE_NONE) return kInvalid;
  const int type = Addr::getType();
  return type == kInvalid ? kKestlibOnly : type;
}

int Addr2::debug(FILE* out) const { return debugWith(out, getType(), &kestlibType); }

void Addr2::setAppName(const char* name) {
  appName[0] = '\0';
  if (name == nullptr) return;
  strncat(appName, name, sizeof appName - 1);
}

bool AddrCollection::operator==(const AddrCollection& other) const {
  if (addrs_.size() != other.addrs_.size()) return false;
  for (size_t i = 0; i < addrs_.size(); ++i) {
    if (!addrs_[i].IsEqual(other.addrs_[i])) return false;
  }
  return true;
}

bool Addr2Collection::operator==(const Addr2Collection& other) const {
  if (addrs_.size() != other.addrs_.size()) return false;
  for (size_t i = 0; i < addrs_.size(); ++i) {
    if (!addrs_[i].IsEqual2(other.addrs_[i])) return false;
  }
  return true;
}
