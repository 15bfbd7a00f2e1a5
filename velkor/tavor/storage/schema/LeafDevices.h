// Small devices that carry attributes: a controller's background task and
// temperature sensor, a server's expansion slot, a device's phy, and an
// extent (partition) of an operating-system volume. Tasks, sensors, slots
// and phys relay BMIC commands up to their controller.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/storage/schema/BMICForwardDevice.h"
#include "velkor/tavor/storage/schema/SchemaFrame.h"

namespace Schema {

class Tasks : public Frame<Tasks>, public BMICForwardDevice, public Core::DeviceOperationRegistry<Tasks> {
 public:
  using Visitor = VisitorTasks;
  // The handle is not kept; publishes the type.
  Tasks(const std::string& controllerHandle, const std::string& taskName);
  const std::string& taskName() const { return m_name; }
  // The same task: tasks are compared among the children of one
  // controller, so the name tells them apart, attached or not.
  bool operator==(const Core::Device& other) const override;

 protected:
  // "xxx" without a parent; else the controller's unique id, ",Task:" and
  // the name.
  std::string toStringImpl() const override;

 private:
  std::string m_name;
};

class Sensor : public Frame<Sensor>, public BMICForwardDevice, public Core::DeviceOperationRegistry<Sensor> {
 public:
  using Visitor = VisitorSensor;
  // The handle is not used; publishes the type.
  Sensor(const std::string& controllerHandle, uint16_t number);
  uint16_t sensorNumber() const { return m_number; }
  // The same number: sensors are compared among the children of one
  // controller, attached or not.
  bool operator==(const Core::Device& other) const override;

 protected:
  // "xxx" without a parent; else the controller's unique id, ",Sensor:" and
  // the number.
  std::string toStringImpl() const override;

 private:
  uint16_t m_number;
};

class Slot : public Frame<Slot>, public BMICForwardDevice, public Core::DeviceOperationRegistry<Slot> {
 public:
  using Visitor = VisitorSlot;
  // The designation is the slot's unique id; publishes the type.
  explicit Slot(std::string designation);
  std::string UniqueID() const { return m_uniqueId; }
  bool operator==(const Core::Device& other) const override;

 protected:
  std::string toStringImpl() const override { return "Slot:" + m_uniqueId; }

 private:
  std::string m_uniqueId;
};

class Phy : public Frame<Phy>, public BMICForwardDevice, public Core::DeviceOperationRegistry<Phy> {
 public:
  using Visitor = VisitorPhy;
  // Publishes the type and the phy number (as a 16-bit number, not text).
  explicit Phy(const uint16_t& index);
  uint16_t phyIndex() const { return m_index; }
  // The same index (the tree compares the children of one device).
  bool operator==(const Core::Device& other) const override;

 protected:
  // The parent's unique id, ",PY:" and the index.
  std::string toStringImpl() const override;

 private:
  uint16_t m_index;
};

class DiskExtent : public Frame<DiskExtent>, public Core::DeviceOperationRegistry<DiskExtent> {
 public:
  using Visitor = VisitorDiskExtent;
  // Publishes type, number, offset, size, name, mount point and the dynamic
  // disk flag; everything it knows lives in these attributes.
  DiskExtent(const uint32_t& number, const uint64_t& offset, const uint64_t& size,
             const std::string& mountPoint, const std::string& name, bool dynamicDisk);
  // A disk extent (by its type attribute) with the same number text.
  bool operator==(const Core::Device& other) const override;

 protected:
  // The storage volume's unique id above it, ",DE:" and the number.
  std::string toStringImpl() const override;
};

}  // namespace Schema
