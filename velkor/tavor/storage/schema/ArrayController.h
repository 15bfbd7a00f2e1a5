// The array controller and the controller that failed to come up: the roots
// of the second line's devices. A controller sends BMIC and SCSI commands
// itself; every device below it reaches it through the tree.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/storage/schema/SchemaFrame.h"

namespace Schema {

class ArrayController;
using VisitorArrayController = VisitorOf<ArrayController>;

class ArrayController : public Frame<ArrayController>,
                        public ConcreteBMICDevice,
                        public ConcreteSCSIDevice,
                        public Core::DeviceOperationRegistry<ArrayController> {
 public:
  using Visitor = VisitorArrayController;

  // handle: the controller's device handle; the unit counts go to the BMIC
  // device; key: the controller's identity and the head of its unique id.
  ArrayController(const std::string& handle, const bool& unused, const uint16_t& maxLogicalUnits,
                  const uint16_t& maxPhysicalUnits, const std::string& key);

  bool operator==(const Core::Device& other) const override;
  void UpdateWith(Common::shared_ptr<Core::Device> discovered) override;

  const std::string& key() const { return m_key; }
  uint32_t getTransformationMemorySize() const { return m_transformationMemorySize; }
  void setTransformationMemorySize(uint32_t size) { m_transformationMemorySize = size; }
  bool hasTransformationMemory() const { return m_transformationMemorySize != 0; }

  // How the no-battery write cache counts in the largest write share.
  enum NBWCAction : int { NBWC_NONE = 0, NBWC_BATTERY_BACKED = 1, NBWC_CONTROLLER = 2 };
  // The largest write share of the cache in per cent: the battery-backed
  // share rounded down to a multiple of 5, 0..100 (0 when the cache size is
  // unknown or no part of it is battery-backed).
  static double calculateMaxWritePercent(const Core::Device& device, NBWCAction action);

 protected:
  // "AC:" and the key.
  std::string toStringImpl() const override { return "AC:" + m_key; }

 private:
  std::string m_key;
  uint32_t m_transformationMemorySize = 0;
};

class FailedArrayController;
using VisitorFailedArrayController = VisitorOf<FailedArrayController>;

class FailedArrayController : public Frame<FailedArrayController>,
                              public Core::DeviceOperationRegistry<FailedArrayController> {
 public:
  using Visitor = VisitorFailedArrayController;
  explicit FailedArrayController(const std::string& key);
  bool operator==(const Core::Device& other) const override;

 protected:
  std::string toStringImpl() const override { return "FAC:" + m_key; }

 private:
  std::string m_key;
};

}  // namespace Schema
