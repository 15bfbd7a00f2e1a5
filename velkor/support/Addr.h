// Addresses of the objects of the model tree.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

#include "velkor/support/Enums.h"

// The plain record of five ids that older interfaces pass.
struct address {
  int32_t controllerID;
  int32_t arrayID;
  int32_t logicalDriveID;
  int32_t channelID;
  int32_t deviceID;
};

class Addr {
 public:
  // Address kinds returned by getType.
  static constexpr int kController = 0;
  static constexpr int kArray = 1;
  static constexpr int kLogicalDrive = 2;
  static constexpr int kDevice = 3;
  static constexpr int kChannel = 4;
  static constexpr int kChunk = 5;
  static constexpr int kItem = 6;
  static constexpr int kSasPhy = 7;
  static constexpr int kKestlibOnly = 10;
  static constexpr int kInvalid = 20;

  Addr() { clear(); }
  explicit Addr(uint64_t controller);
  Addr(uint64_t controller, uint64_t array, uint64_t logicalDrive, uint64_t channel,
       uint64_t device, uint64_t chunk, uint64_t item, uint64_t phy);
  explicit Addr(const address& a);
  // Copies every id but the chunk id, which the copy leaves unset.
  Addr(const Addr& other);
  Addr& operator=(const Addr& other) = default;

  void clear();
  bool IsEqual(const Addr& other) const;
  int getType() const;
  bool isValid() const { return getType() != kInvalid; }
  const char* typeName() const { return "Addr"; }
  const char* serializedName() const { return "Addr"; }
  int debug(FILE* out) const;

  uint64_t getAdapterID() const { return controllerID; }
  uint64_t getArrayID() const { return arrayID; }
  uint64_t getLogicalDriveID() const { return logicalDriveID; }
  uint64_t getChannelID() const { return channelID; }
  uint64_t getDeviceID() const { return deviceID; }
  uint64_t getChunkID() const { return chunkID; }
  uint64_t getItemID() const { return itemID; }
  uint64_t getSASPhyID() const { return phyID; }
  void setAdapterID(uint64_t v) { controllerID = v; }
  void setArrayID(uint64_t v) { arrayID = v; }
  void setLogicalDriveID(uint64_t v) { logicalDriveID = v; }
  void setChannelID(uint64_t v) { channelID = v; }
  void setDeviceID(uint64_t v) { deviceID = v; }
  void setChunkID(uint64_t v) { chunkID = v; }
  void setItemID(uint64_t v) { itemID = v; }
  void setSASPhyID(uint64_t v) { phyID = v; }

  uint64_t controllerID;
  uint64_t arrayID;
  uint64_t logicalDriveID;
  uint64_t channelID;
  uint64_t deviceID;
  uint64_t chunkID;
  uint64_t itemID;
  uint64_t phyID;

 protected:
  // Prints the address with an optional extra line after the type line.
  int debugWith(FILE* out, int type, const EnumKestlibType* kestlibType) const;
};

class Addr2 : public Addr {
 public:
  static constexpr size_t kAppNameSize = 28;

  Addr2() = default;
  Addr2(EnumKestlibType type, uint64_t controller, uint64_t array, uint64_t logicalDrive,
        uint64_t channel, uint64_t device, uint64_t chunk, uint64_t item, uint64_t phy);
  Addr2(EnumKestlibType type, const address& a);
  Addr2(const Addr2& other);
  // Copies the ids but the chunk and PHY ids, the library type and the name.
  Addr2& operator=(const Addr2& other);
  // Copies the ids but the chunk and PHY ids; keeps the type and the name.
  Addr2& operator=(const Addr& other);

  bool IsEqual2(const Addr2& other) const;
  void clear();
  int getType() const;
  bool isValid() const { return getType() != kInvalid; }
  const char* typeName() const { return "Addr2"; }
  int debug(FILE* out) const;

  EnumKestlibType getKestlibType() const { return kestlibType; }
  void setKestlibType(EnumKestlibType t) { kestlibType = t; }
  const char* getAppName() const { return appName; }
  // Stores at most 27 characters of the name (a null name empties it).
  void setAppName(const char* name);

  EnumKestlibType kestlibType = KESTLIB_TYPE_NONE;
  char appName[kAppNameSize] = {};

 private:
  void assignIds(const Addr& other);
};

class AddrCollection {
 public:
  void addAddr(Addr& a) { addrs_.push_back(Addr(a)); }
  // A copy of the address at index (below getAddrCount()).
  Addr getAddr(size_t index) const { return Addr(addrs_.at(index)); }
  size_t getAddrCount() const { return addrs_.size(); }
  void removeAddr() { addrs_.clear(); }
  void clear() { std::vector<Addr>().swap(addrs_); }
  bool operator==(const AddrCollection& other) const;
  bool operator!=(const AddrCollection& other) const { return !(*this == other); }

 private:
  std::vector<Addr> addrs_;
};

class Addr2Collection {
 public:
  void addAddr(Addr2& a) { addrs_.push_back(Addr2(a)); }
  Addr2& getAddr(size_t index) { return addrs_.at(index); }
  const Addr2& getAddr(size_t index) const { return addrs_.at(index); }
  size_t getAddrCount() const { return addrs_.size(); }
  bool operator==(const Addr2Collection& other) const;
  bool operator!=(const Addr2Collection& other) const { return !(*this == other); }

 private:
  // A deque never moves its elements, so references handed out stay valid
  // and no stored chunk id is lost to a reallocation.
  std::deque<Addr2> addrs_;
};
