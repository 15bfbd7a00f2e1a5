// The array controller and the controller that failed to come up: the roots
// of the second line's devices. A controller sends BMIC and SCSI commands
// itself; every device below it reaches it through the tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  // Clears the attributes and takes over the support flags, and the handle
  // and unit counts (a reset or driver reload may change them; the learnt
  // transfer sizes go with a changed handle).
  void UpdateWith(Common::shared_ptr<Core::Device> discovered) override;

  const std::string& key() const { return m_key; }

  // The support flags, from the IDENTIFY CONTROLLER buffer or, when
  // useSenseFeature, from page 2/1 of the SENSE FEATURE buffer (flags stay
  // as they were when the page is missing); then the RAID mode.
  void InitializeSupport(const std::vector<uint8_t>& identify, const std::vector<uint8_t>& senseFeature,
                         bool useSenseFeature);
  bool allowRAID56() const { return m_allowRAID56; }
  bool allowNWayMirror() const { return m_allowNWayMirror; }
  bool RAID5Supported() const { return m_raid5Supported; }
  bool extendedDrivemapSupport() const { return m_extendedDriveMap; }
  bool over2TBSupport() const { return m_over2TB; }
  bool splitMirrorSupport() const { return m_splitMirror; }
  bool isVantleArrayMode() const { return m_raidMode; }
  bool getPowerlessTransformSupport() const { return m_powerlessTransform; }
  void setPowerlessTransformSupport(bool value) { m_powerlessTransform = value; }

  // The recovery question the one-button encryption setup stores; a
  // controller whose recovery question is this text was set up that way.
  // A fixed text, not a secret.
  static constexpr const char WriteSetEncryptionOneButtonSetupQuestion[] = "One-button encryption setup";

  // The controller's own attributes.
  bool supportsAllRAIDRPI() const;
  bool isZerathController() const;
  // Publishes ATTR_VALUE_STATUS_NOT_OK and the controller state given.
  void SetControllerStatusNotOk(const std::string& state);

  // Attributes of the device given (taken to be a controller).
  static bool isBrundController(Common::shared_ptr<Core::Device> device);
  static bool IsOFARunning(Common::shared_ptr<Core::Device> device);
  static bool IsOFADelayedOrPending(Common::shared_ptr<Core::Device> device);

  // Firmware codes to attribute values (a code outside a table gives the
  // table's default).
  static std::string redundancyFailReason(const uint8_t& code);
  static std::string qrbSupport(const uint8_t& code);
  static std::string forcedTransferWidth(const uint8_t& code);
  static std::string forcedTransferMode(const uint8_t& code);
  static std::string devicePathSelectionMethod(const uint8_t& code);
  static std::string cacheDisableCode(const uint16_t& code);
  static std::string rebuildPriority(bool rapid, const uint16_t& logicalDriveCount, const uint8_t& priority);
  static std::string expandPriority(const uint16_t& logicalDriveCount, const uint8_t& priority);

  // The offset of page (code, subpage) in a SENSE FEATURE buffer, or -1.
  // The walk stays inside the buffer and inside the length the buffer
  // states, and a page is returned only when its header lies inside both.
  static long getSenseFeaturePage(const std::vector<uint8_t>& senseFeature, uint8_t page, uint8_t subpage);
  // Byte 186 bit 4 set and more than 292 valid bytes (offset 240), in a
  // buffer that holds byte 292.
  static bool isControllerModeFieldValid(const std::vector<uint8_t>& identify);
  // The even-more controller flags are valid: byte 186 bit 4 set and the
  // fixed structure length (offset 240) above 268, in a buffer that holds
  // both.
  static bool isEvenMoreControllerFlagsValid(const std::vector<uint8_t>& identify);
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
  // Arrays stand behind every other child, each kind in the order added.
  bool addChildImpl(Common::shared_ptr<Core::Device> child) override;

 private:
  std::string m_key;
  bool m_allowRAID56 = true;
  bool m_allowNWayMirror = false;
  bool m_raid5Supported = false;
  bool m_extendedDriveMap = false;
  bool m_over2TB = false;
  bool m_splitMirror = false;
  uint32_t m_transformationMemorySize = 0;
  bool m_powerlessTransform = false;
  bool m_raidMode = true;
};

// The device is an array.
bool isLogical(Common::shared_ptr<Core::Device> device);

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
