#include "velkor/model/Chunk.h"

#include <cstring>

#include "velkor/model/Array.h"
#include "velkor/model/Channel.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/ModelIds.h"
#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"
#include "velkor/support/StorDebug.h"

Chunk::Chunk(unsigned long channelID, unsigned long deviceID, unsigned long long startSector,
             unsigned long long numSectors, unsigned long reserved, unsigned long group,
             EnumChunkType type, EnumChunkState state, unsigned long groupPosition,
             unsigned long groupSize)
    : startSector_(startSector),
      numSectors_(numSectors),
      reserved_(reserved),
      group_(group),
      groupPosition_(groupPosition),
      groupSize_(groupSize),
      type_(type),
      state_(state) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020,
                        "Chunk::Chunk(ULONG channelIDIN, ...) *** DEPRECATED ***");
  addr.setChannelID(channelID);
  addr.setDeviceID(deviceID);
  addr.setChunkID(startSector);
}

Chunk::Chunk(RaidObject* provider, LogicalDrive* consumer, unsigned long long startSector,
             unsigned long long numSectors, EnumChunkType type, unsigned long group,
             EnumChunkState state, unsigned long groupPosition, unsigned long groupSize)
    : provider_(provider),
      consumer_(consumer),
      startSector_(startSector),
      numSectors_(numSectors),
      group_(group),
      groupPosition_(groupPosition),
      groupSize_(groupSize),
      type_(type),
      state_(state) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Chunk::Chunk( RaidObject *, ...)");
  addr.setChunkID(startSector);
  if (provider && provider->isInstanceOf("HardDrive")) {
    providerDrive_ = static_cast<HardDrive*>(provider);
    Channel* channel = providerDrive_->getChannel();
    if (channel) addr.setChannelID(channel->getAddr().getChannelID());
    addr.setDeviceID(providerDrive_->getAddr().getDeviceID());
    if (consumer && providerDrive_->getState() == PHYSICAL_DEVICE_READY)
      providerDrive_->setStateProperty(PHYSICAL_DEVICE_ONLINE);
  } else if (provider && provider->isInstanceOf("LogicalDrive")) {
    providerLogical_ = static_cast<LogicalDrive*>(provider);
    addr.setLogicalDriveID(provider->getAddr().getLogicalDriveID());
  }
}

Chunk::Chunk(RaidObject* provider, Array* array, LogicalDrive* /*logicalDrive*/,
             unsigned long long startSector, unsigned long long numSectors, EnumChunkType type,
             unsigned long group, EnumChunkState state, unsigned long groupPosition,
             unsigned long groupSize)
    : Chunk(provider, nullptr, startSector, numSectors, type, group, state, groupPosition,
            groupSize) {
  array_ = array;
  if (provider && provider->isInstanceOf("Array")) {
    providerArray_ = static_cast<Array*>(provider);
    addr.setArrayID(provider->getAddr().getArrayID());
  }
}

Chunk::Chunk(RaidObject* provider, LogicalDrive* consumer, SimpleXmlParser& parser) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Chunk::Chunk(SimpleXmlParser &xmlParser)");
  attributes.setInitElements(10);
  build(parser);
  setProvider(provider);
  setConsumer(consumer);
}

Chunk::Chunk(RaidObject* provider, LogicalDrive* consumer, SimpleXmlParser& parser, Array* array)
    : Chunk(provider, consumer, parser) {
  setArrayConsumer(array);
}

Chunk::Chunk(const Chunk& o)
    : RaidObject(),
      provider_(o.provider_),
      providerDrive_(o.providerDrive_),
      providerLogical_(o.providerLogical_),
      consumer_(o.consumer_),
      startSector_(o.startSector_),
      numSectors_(o.numSectors_),
      reserved_(o.reserved_),
      group_(o.group_),
      groupPosition_(o.groupPosition_),
      groupSize_(o.groupSize_),
      type_(o.type_),
      state_(o.state_) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Chunk::Chunk(const Chunk &)");
}

Chunk::Chunk() { StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Chunk::Chunk()"); }

Chunk::~Chunk() { StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Chunk::~Chunk()"); }

Chunk& Chunk::operator=(const Chunk& o) {
  if (this == &o) return *this;
  provider_ = o.provider_;
  providerDrive_ = o.providerDrive_;
  providerLogical_ = o.providerLogical_;
  consumer_ = o.consumer_;
  startSector_ = o.startSector_;
  numSectors_ = o.numSectors_;
  reserved_ = o.reserved_;
  group_ = o.group_;
  groupPosition_ = o.groupPosition_;
  groupSize_ = o.groupSize_;
  type_ = o.type_;
  state_ = o.state_;
  return *this;
}

bool Chunk::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "Chunk") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

void Chunk::setProvider(RaidObject* p) {
  provider_ = p;
  if (!p) {
    providerDrive_ = nullptr;
  } else if (p->isInstanceOf("HardDrive")) {
    providerDrive_ = static_cast<HardDrive*>(p);
  } else if (p->isInstanceOf("LogicalDrive")) {
    providerLogical_ = static_cast<LogicalDrive*>(p);
  }
}

PhysicalDevice* Chunk::getPhysicalDevice() const {
  if (providerDrive_) return providerDrive_;
  const RaidObject* o = this;
  while (o && !o->isInstanceOf("Adapter")) o = o->getParent();
  if (!o) return nullptr;
  Addr a(o->getAddr().getAdapterID(), kModelIdUnset, kModelIdUnset, addr.getChannelID(),
         addr.getDeviceID(), kModelChunkIdUnset, kModelIdUnset, kModelIdUnset);
  RaidObject* root = const_cast<RaidObject*>(o)->getRoot();
  RaidObject* found = root->getObject(a);
  return found && found->isInstanceOf("PhysicalDevice") ? static_cast<PhysicalDevice*>(found)
                                                        : nullptr;
}

void Chunk::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  if (consumer_) w->writeULong("consumerLogicalID", consumer_->getAddr().getLogicalDriveID());
  if (array_) w->writeULong("consumerArrayID", array_->getAddr().getArrayID());
  w->writeBlockT("startSector", startSector_);
  w->writeBlockT("numSectors", numSectors_);
  w->writeULong("reserved", reserved_);
  w->writeULong("group", group_);
  if (groupPosition_ != kModelIdUnset) w->writeULong("groupPosition", groupPosition_);
  if (groupSize_ != kModelIdUnset) w->writeULong("groupSize", groupSize_);
  w->writeInt("chunkType", type_);
  w->writeInt("chunkState", state_);
  w->writeBlockT("startBlock", startSector_);
  w->writeBlockT("numBlocks", numSectors_);
  w->writeULong("groupNum", group_);
}

void Chunk::writeToXML(Writer* w) const {
  RaidObject::writeToXML(w);
  PhysicalDevice* device = getPhysicalDevice();
  if (!device) return;
  if (device->isInstanceOf("HardDrive")) {
    auto* drive = static_cast<HardDrive*>(device);
    if (drive->getEnclosureID() != kModelIdUnset)
      w->writeULong("enclosureID", drive->getEnclosureID());
    if (drive->getSlotID() != kModelIdUnset) w->writeULong("slotID", drive->getSlotID());
  }
  if (groupSize_ != kModelIdUnset) w->writeULong("groupSize", groupSize_);
  w->writeULong("group", group_);
}

void Chunk::build(SimpleXmlParser& parser) {
  collectElement(parser, "Chunk");
  initBaseAttributes();
  const XmlAttributeList_C& l = attributes;
  auto u64 = [&](const char* n, uint64_t& f) {
    if (l.Exists(n)) f = std::strtoull(l.GetValue(n), nullptr, 10);
  };
  auto ul = [&](const char* n, uint64_t& f) {
    if (l.Exists(n)) f = l.GetULong(n);
  };
  u64("startSector", startSector_);
  u64("numSectors", numSectors_);
  ul("reserved", reserved_);
  ul("group", group_);
  ul("groupPosition", groupPosition_);
  ul("groupSize", groupSize_);
  if (l.Exists("chunkType")) type_ = static_cast<EnumChunkType>(l.GetULong("chunkType"));
  if (l.Exists("chunkState")) state_ = static_cast<EnumChunkState>(l.GetULong("chunkState"));
  enclosureID_ = 0x7FFFFFFF;
  slotID_ = 0x7FFFFFFF;
  ul("enclosureID", enclosureID_);
  ul("slotID", slotID_);
}
