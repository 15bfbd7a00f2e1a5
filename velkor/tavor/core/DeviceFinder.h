// Finds devices of the tree by attribute values, offered operations, filters
// and associations, from a start device downwards (pre-order: each device
// before its descendants, children in child order) or upwards (the device,
// then its nearest ancestors first). A device that the tree has marked
// deleted is neither examined nor searched through, except by the list
// search of DeletedDeviceFinder.
#pragma once

#include <string>

#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/core/Device.h"

namespace Core {

class Filter;

class DeviceFinder {
 public:
  // Any other value examines the start device alone.
  enum EnDirection : int { DIRECTION_UP = 1, DIRECTION_DOWN = 2 };

  explicit DeviceFinder(Common::shared_ptr<Device> start) : start_(start) {}
  virtual ~DeviceFinder() = default;

  // The device holds the attribute with exactly that text; a second
  // criterion of the same name replaces the first.
  void AddAttribute(const Attribute& criterion);
  // The device offers the operation.
  void AddOperation(const std::string& name) { operations_.push_back(name); }
  // The device has an association of that name.
  void AddAssociation(const std::string& name) { associations_.push_back(name); }
  // The filter reports the device available.
  void AddFilter(Common::shared_ptr<Filter> filter) { filters_.push_back(filter); }

  // Appends every match in search order; the list is not cleared first.
  void find(DeviceList& found, int direction) const;
  // The first match in search order, or an empty handle.
  Common::shared_ptr<Device> find(int direction) const;
  Common::shared_ptr<Device> find(Common::shared_ptr<Device> device, int direction) const;

  bool isMatchFound(Common::shared_ptr<Device> device) const;

 protected:
  virtual void recursiveFind(Common::shared_ptr<Device> device, DeviceList& found, int direction) const;
  void searchOn(Common::shared_ptr<Device> device, DeviceList& found, int direction) const;

 private:
  Common::shared_ptr<Device> start_;
  Common::map<std::string, AttributeValue> attributes_;
  List<std::string> operations_;
  List<std::string> associations_;
  List<Common::shared_ptr<Filter>> filters_;
};

// Its list search also examines, lists and searches through devices marked
// deleted; its first-match search is that of DeviceFinder.
class DeletedDeviceFinder : public DeviceFinder {
 public:
  using DeviceFinder::DeviceFinder;

 protected:
  void recursiveFind(Common::shared_ptr<Device> device, DeviceList& found, int direction) const override;
};

}  // namespace Core
