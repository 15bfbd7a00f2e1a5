// An enclosure processor that speaks SAF-TE (a processor device on a
// controller channel). It keeps its own configuration and status records for
// the queries, and its children are its items plus a copy of both records.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "velkor/model/AdapterEnums.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/Safte.h"

class EnclosureItem;
class SafteFan;
class SaftePowerSupply;
class SafteSlot;
class SafteTempSensor;

class Enclosure : public PhysicalDevice {
 public:
  static constexpr int kNoSlot = 0x7FFFFFFF;

  Enclosure();
  // Copies the device part only.
  Enclosure(const Enclosure& other);
  Enclosure& operator=(const Enclosure&) = delete;
  Enclosure(Adapter* adapter, Channel* channel, uint64_t deviceID, const char* vendor,
            const char* model, const char* serialNumber, const char* firmwareLevel,
            EnumPhysicalDeviceState state, const char* fruNumber);
  Enclosure(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
  ~Enclosure() override;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "Enclosure"; }
  const char* serializedName() const override { return "Enclosure"; }
  void writeTo(Writer* writer) const override;
  void addChild(RaidObject* child) override;
  void addChild(RaidObject* child, unsigned long index) override;
  void descendantAdded(RaidObject* descendant) override;
  // A SAF-TE enclosure has no alarm control: answers -1.
  virtual Ret setAlarmState(EnumAlarmState state);
  virtual void build(SimpleXmlParser& parser);

  size_t getNumEnclosureItems() const { return items_.size(); }
  size_t getNumItems() const { return items_.size(); }
  EnclosureItem* getEnclosureItem(size_t i) const { return at(items_, i); }
  EnclosureItem* getItem(size_t i) const { return at(items_, i); }
  size_t getNumOtherEnclosureItems() const { return otherItems_.size(); }
  size_t getNumOtherItems() const { return otherItems_.size(); }
  EnclosureItem* getOtherEnclosureItem(size_t i) const { return at(otherItems_, i); }
  EnclosureItem* getOtherItem(size_t i) const { return at(otherItems_, i); }
  size_t getNumSafteFans() const { return fans_.size(); }
  size_t getNumFans() const { return fans_.size(); }
  SafteFan* getSafteFan(size_t i) const { return at(fans_, i); }
  SafteFan* getFan(size_t i) const { return at(fans_, i); }
  size_t getNumSaftePowerSupplies() const { return powerSupplies_.size(); }
  size_t getNumPowerSupplies() const { return powerSupplies_.size(); }
  SaftePowerSupply* getSaftePowerSupply(size_t i) const { return at(powerSupplies_, i); }
  SaftePowerSupply* getPowerSupply(size_t i) const { return at(powerSupplies_, i); }
  size_t getNumSafteSlots() const { return slots_.size(); }
  size_t getNumSlots() const { return slots_.size(); }
  SafteSlot* getSafteSlot(size_t i) const { return at(slots_, i); }
  SafteSlot* getSlot(size_t i) const { return at(slots_, i); }
  size_t getNumSafteTempSensors() const { return tempSensors_.size(); }
  size_t getNumTempSensors() const { return tempSensors_.size(); }
  SafteTempSensor* getSafteTempSensor(size_t i) const { return at(tempSensors_, i); }
  SafteTempSensor* getTempSensor(size_t i) const { return at(tempSensors_, i); }

  bool isSafteDataValid() const { return safteDataValid_; }
  const SafteConfig* getSafteConfig() const { return safteConfig_.get(); }
  const SafteStatus* getSafteStatus() const { return safteStatus_.get(); }
  // The queries answer their no-data values (0, 0x80, false, 0x7FFFFFFF)
  // while the SAF-TE data is not valid or the record is missing.
  uint16_t getFanCount() const;
  uint16_t getPowerSupplyCount() const;
  unsigned char getFanStatus(unsigned short i) const;
  unsigned char getPowerSupplyStatus(unsigned short i) const;
  bool isTempOutOfRange() const;
  int getSlotNumberFromDeviceID(int id) const;

 protected:
  // For the back end, which fills the records from the controller's data.
  void setSafteRecords(std::unique_ptr<SafteConfig> config, std::unique_ptr<SafteStatus> status) {
    safteConfig_ = std::move(config);
    safteStatus_ = std::move(status);
  }
  bool safteDataValid_ = false;

 private:
  template <class T>
  static T* at(const std::vector<T*>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
  }
  std::vector<EnclosureItem*> items_, otherItems_;
  std::vector<SafteFan*> fans_;
  std::vector<SaftePowerSupply*> powerSupplies_;
  std::vector<SafteSlot*> slots_;
  std::vector<SafteTempSensor*> tempSensors_;
  std::unique_ptr<SafteConfig> safteConfig_;
  std::unique_ptr<SafteStatus> safteStatus_;
  uint64_t nextItemId_ = 0;
};
