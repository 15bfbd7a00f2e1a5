// The controller object every discovered controller is, and the transport
// interface (data provider) through which its commands travel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tolmar/controllers/ControllerId.h"
#include "tolmar/infra/ArrayList.h"

namespace tolmar {

class DpParams;
class CddpData;
class RecordCache;

// Kind codes of the controller classes.
enum : uint16_t {
  kKindController = 0,
  kKindOem = 1,
  kKindProtocol = 2,
  kKindTarsk = 4,
  kKindSas = 5,
  kKindTarskSasHwr = 7,  // every controller behind the RAID driver
  kKindRaidBase = 10,
  kKindHwr = 11,
  kKindDvIt = 15,  // every controller found through the HBA library
  kKindNone = 255,
};

// The kind codes recorded by an object's constructors, in construction order.
class ControllerTypeList {
 public:
  explicit ControllerTypeList(uint16_t capacity = 32) : capacity_(capacity) {}
  void push(uint16_t code) {
    if (codes_.size() < capacity_) codes_.push_back(code);
  }
  uint16_t getCount() const { return static_cast<uint16_t>(codes_.size()); }
  uint16_t get(uint16_t index) const {
    return index < codes_.size() ? codes_[index] : uint16_t{kKindNone};
  }

 private:
  uint16_t capacity_;
  std::vector<uint16_t> codes_;
};

// Carries parameter objects of some kinds to a controller.
class DataProvider {
 public:
  virtual ~DataProvider() = default;
  virtual int32_t process(DpParams* params) = 0;
  virtual bool supportsKind(uint32_t kind) = 0;
};

// Size of the PCI information record.
inline constexpr size_t kPciInfoSize = 112;

class Controller {
 public:
  explicit Controller(ControllerId* id);
  virtual ~Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  virtual uint16_t getKindCode() const { return kKindController; }
  ControllerTypeList* getTypeList() { return &typeList_; }
  const ControllerTypeList* getTypeList() const { return &typeList_; }
  virtual const std::string& getName() const = 0;
  ControllerId* getControllerId() const { return ctrlId_; }
  // Deletes the object; does nothing on no object.
  static void release(Controller* controller) { delete controller; }
  virtual uint8_t getCtrlNumBase() const = 0;
  virtual std::string getVendorName() const = 0;
  // The controller index: 0 for every kind.
  virtual uint8_t getCtrlIndex() const { return 0; }

  // A null provider is never added.
  void addDataProvider(DataProvider* dp);
  uint16_t getDataProviderCount() const { return dataProviders_->getCount(); }

  // Sends one command or, while records are kept (keepRecords), answers a
  // read of a record this object kept since the last command that may have
  // changed the controller (CommandEffects.h). 0 success; 1-255 the firmware's status (250 busy for
  // direct commands, 249 for other frames); 2 when a configuration command is
  // refused for a software-RAID controller; -1 when no provider accepts the
  // kind or the command could not be delivered; library statuses as they come.
  int32_t processCommand(DpParams* params);

  // Whether records read through this object are kept for the rest of the
  // run (the program's front end turns it on for the controllers of one
  // command; off, every read is sent).
  void keepRecords(bool on) { keepRecords_ = on; }

  // Keeps the answer of a record read on this controller's behalf before the
  // object existed (the detection's read), as if processCommand had read it.
  void keepRecord(DpParams* params);

  // Forgets every kept record, so that the next read of each is sent: for a
  // caller that knows the controller changed other than through this object.
  void dropRecords();

  // How many commands that may have changed the controller were sent through
  // this object (CommandEffects.h). Records cached from the controller are
  // good while this count stays what it was when they were read.
  uint64_t getChangeCount() const { return changeCount_; }

  // Copies the 112-byte PCI information record into out; 0 on success.
  int32_t getPciInfo(uint8_t* out);

  // Detect-method registration of this class level.
  static void registerDetectMethod(uint16_t (*method)(const CddpData*));
  static uint16_t detectType(const CddpData* data);

 protected:
  void addTypeCode(uint16_t code) { typeList_.push(code); }

 private:
  ControllerTypeList typeList_{32};
  ControllerId* ctrlId_;
  std::unique_ptr<ArrayList<DataProvider*>> dataProviders_;
  uint8_t pciInfo_[kPciInfoSize] = {};
  uint64_t changeCount_ = 0;
  std::unique_ptr<RecordCache> records_;
  bool keepRecords_ = false;
};

}  // namespace tolmar
