// The capability mask: process-wide feature switches of the library, read by
// the operations they steer and changed only by the root's set-capability-
// mask write operation. Each switch is one byte; set means enabled, except
// the SSD I/O-path default, whose switch holds the opposite.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Interface::StorageMod {

class GlobalCapabilityMaskClass {
 public:
  static uint8_t m_EnableExperimental;
  static uint8_t m_EnableZARNMasking;
  static uint8_t m_EnableGenericControllerSupport;
  static uint8_t m_EnableOfflineSupport;
  static uint8_t m_EnableAcousticDebug;
  static uint8_t m_EnableNIMBScripting;
  static uint8_t m_EnableNIMBScriptingSplitJoin;
  static uint8_t m_EnableAnySEPFlash;
  static uint8_t m_PDriveControllerInfo;
  static uint8_t m_EncryptionSupport;
  static uint8_t m_VantleCacheSupport;
  static uint8_t m_VantlePathSupport;
  static uint8_t m_SanitizeSupport;
  static uint8_t m_DirectAccessSanitizeSupport;
  static uint8_t m_DevelopmentMockInterfaceSupport;
  static uint8_t m_disableSSDVantlePathDefault;
};

// One mask item: its argument name, its switch, whether the switch holds the
// opposite of "enabled", and whether its capability names enable as default.
struct CapabilityMaskItem {
  const char* name;
  uint8_t* value;
  bool inverted;
  bool enableIsDefault;
};

// The sixteen items, in the order the operation tests names and lists them.
const CapabilityMaskItem* capabilityMaskItems();
std::size_t capabilityMaskItemCount();

// Whether the item is enabled, judged by its own switch.
bool isEnabled(const CapabilityMaskItem& item);
void setEnabled(const CapabilityMaskItem& item, bool enabled);

}  // namespace Interface::StorageMod
