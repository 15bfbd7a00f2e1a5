// One contiguous extent that one object (a hard drive, a logical drive or an
// array) provides and another (a logical drive or an array) uses.
#pragma once

#include <cstdint>

#include "velkor/model/RaidObject.h"
#include "velkor/support/Enums.h"

class Array;
class HardDrive;
class LogicalDrive;
class PhysicalDevice;
class SimpleXmlParser;

enum EnumChunkState : int32_t {};

class Chunk : public RaidObject {
 public:
  Chunk();
  ~Chunk() override;
  Chunk(unsigned long channelID, unsigned long deviceID, unsigned long long startSector,
        unsigned long long numSectors, unsigned long reserved, unsigned long group,
        EnumChunkType type, EnumChunkState state, unsigned long groupPosition,
        unsigned long groupSize);
  Chunk(RaidObject* provider, LogicalDrive* consumer, unsigned long long startSector,
        unsigned long long numSectors, EnumChunkType type, unsigned long group,
        EnumChunkState state, unsigned long groupPosition, unsigned long groupSize);
  Chunk(RaidObject* provider, Array* array, LogicalDrive* logicalDrive,
        unsigned long long startSector, unsigned long long numSectors, EnumChunkType type,
        unsigned long group, EnumChunkState state, unsigned long groupPosition,
        unsigned long groupSize);
  Chunk(RaidObject* provider, LogicalDrive* consumer, SimpleXmlParser& parser);
  Chunk(RaidObject* provider, LogicalDrive* consumer, SimpleXmlParser& parser, Array* array);
  Chunk(const Chunk& other);
  Chunk& operator=(const Chunk& other);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "Chunk"; }
  const char* serializedName() const override { return "Chunk"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer* writer) const override;

  bool operator==(const Chunk& o) const {
    return startSector_ == o.startSector_ && numSectors_ == o.numSectors_ &&
           reserved_ == o.reserved_ && group_ == o.group_;
  }
  bool operator!=(const Chunk& o) const { return !(*this == o); }

  RaidObject* getProvider() const { return provider_; }
  void setProvider(RaidObject* provider);
  HardDrive* getProviderHardDrive() const { return providerDrive_; }
  LogicalDrive* getProviderLogical() const { return providerLogical_; }
  LogicalDrive* getConsumer() const { return consumer_; }
  void setConsumer(LogicalDrive* consumer) { consumer_ = consumer; }
  Array* getProviderArray() const { return array_; }
  void setArrayConsumer(Array* array) { array_ = array; }
  uint64_t getStartSector() const { return startSector_; }
  uint64_t getNumSector() const { return numSectors_; }
  uint64_t getReserved() const { return reserved_; }
  void setReserved(uint64_t v) { reserved_ = v; }
  uint64_t getGroup() const { return group_; }
  void setGroup(uint64_t v) { group_ = v; }
  uint64_t getGroupPosition() const { return groupPosition_; }
  uint64_t getGroupSize() const { return groupSize_; }
  EnumChunkType getChunkType() const { return type_; }
  EnumChunkState getChunkState() const { return state_; }
  uint64_t getEnclosureID() const { return enclosureID_; }
  uint64_t getSlotID() const { return slotID_; }
  // The drive that provides the chunk, found by its ids when not linked.
  PhysicalDevice* getPhysicalDevice() const;

 private:
  void build(SimpleXmlParser& parser);

  RaidObject* provider_ = nullptr;
  HardDrive* providerDrive_ = nullptr;
  LogicalDrive* providerLogical_ = nullptr;
  Array* providerArray_ = nullptr;
  LogicalDrive* consumer_ = nullptr;
  Array* array_ = nullptr;
  uint64_t startSector_ = 0;
  uint64_t numSectors_ = 0;
  uint64_t reserved_ = 0;
  uint64_t group_ = 0;
  uint64_t groupPosition_ = 0x7FFFFFFF;
  uint64_t groupSize_ = 0x7FFFFFFF;
  EnumChunkType type_ = static_cast<EnumChunkType>(1);
  EnumChunkState state_{};
  uint64_t enclosureID_ = 0x7FFFFFFF;
  uint64_t slotID_ = 0x7FFFFFFF;
};
