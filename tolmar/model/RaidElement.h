// Bases of the RAID manager model: element facades, their data objects and
// element ids.
#pragma once

#include <cstdint>

namespace tolmar {

class Controller;
class ControllerId;

// Model statuses: 0 success, -1 the thing asked for is not there, any other
// value a firmware or library status handed up unchanged.
inline constexpr int32_t kRmNotThere = -1;

class RaidElementId {
 public:
  virtual ~RaidElementId() = 0;
  virtual uint16_t getNumber() const = 0;
  virtual bool isSameAs(const RaidElementId* other) const = 0;
};

// Identity of a virtual drive: the low 8 bits of its number count.
class VdId : public RaidElementId {
 public:
  explicit VdId(uint32_t vdNum) : vdNum_(vdNum) {}
  uint8_t getVdNum() const { return static_cast<uint8_t>(vdNum_); }
  void setVdNum(uint32_t vdNum) { vdNum_ = vdNum; }
  uint16_t getNumber() const override { return getVdNum(); }
  bool isSameAs(const RaidElementId* other) const override;

 private:
  uint32_t vdNum_;
};

class RaidElementData {
 public:
  RaidElementData(Controller* controller, RaidElementId* id);
  virtual ~RaidElementData() = 0;
  RaidElementData(const RaidElementData&) = delete;
  RaidElementData& operator=(const RaidElementData&) = delete;

  RaidElementId* getId() const { return id_; }
  Controller* getController() const { return controller_; }
  ControllerId* getControllerId() const { return controllerId_; }

 private:
  Controller* controller_;
  ControllerId* controllerId_;
  RaidElementId* id_;  // owned
};

class RaidElement {
 public:
  RaidElement(RaidElementData* data, Controller* controller);
  virtual ~RaidElement();
  RaidElement(const RaidElement&) = delete;
  RaidElement& operator=(const RaidElement&) = delete;

  RaidElementId* getId() const;
  Controller* getController() const { return controller_; }
  RaidElementData* getData() const { return data_; }

 private:
  Controller* controller_;
  RaidElementData* data_;  // owned
};

// Enclosure device id and slot number of a drive (65535: no enclosure).
class EnclSlotId {
 public:
  EnclSlotId(uint16_t enclDeviceId, uint8_t slotNumber)
      : enclDeviceId_(enclDeviceId), slotNumber_(slotNumber) {}
  virtual ~EnclSlotId() = default;
  uint16_t getEnclDevId() const { return enclDeviceId_; }
  uint8_t getSlotNum() const { return slotNumber_; }
  uint16_t getEnclDeviceId() const { return enclDeviceId_; }
  uint8_t getSlotNumber() const { return slotNumber_; }

 private:
  uint16_t enclDeviceId_;
  uint8_t slotNumber_;
};

}  // namespace tolmar
