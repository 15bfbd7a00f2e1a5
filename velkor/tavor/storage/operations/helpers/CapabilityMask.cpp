#include "velkor/tavor/storage/operations/helpers/CapabilityMask.h"

#include <iterator>

namespace Interface::StorageMod {

// The values the switches hold from program load.
uint8_t GlobalCapabilityMaskClass::m_EnableExperimental = 0;
uint8_t GlobalCapabilityMaskClass::m_EnableZARNMasking = 0;
uint8_t GlobalCapabilityMaskClass::m_EnableGenericControllerSupport = 0;
uint8_t GlobalCapabilityMaskClass::m_EnableOfflineSupport = 0;
uint8_t GlobalCapabilityMaskClass::m_EnableAcousticDebug = 0;
uint8_t GlobalCapabilityMaskClass::m_EnableNIMBScripting = 0;
uint8_t GlobalCapabilityMaskClass::m_EnableNIMBScriptingSplitJoin = 0;
uint8_t GlobalCapabilityMaskClass::m_EnableAnySEPFlash = 1;
uint8_t GlobalCapabilityMaskClass::m_PDriveControllerInfo = 0;
uint8_t GlobalCapabilityMaskClass::m_EncryptionSupport = 1;
uint8_t GlobalCapabilityMaskClass::m_VantleCacheSupport = 1;
uint8_t GlobalCapabilityMaskClass::m_VantlePathSupport = 1;
uint8_t GlobalCapabilityMaskClass::m_SanitizeSupport = 1;
uint8_t GlobalCapabilityMaskClass::m_DirectAccessSanitizeSupport = 1;
uint8_t GlobalCapabilityMaskClass::m_DevelopmentMockInterfaceSupport = 0;
uint8_t GlobalCapabilityMaskClass::m_disableSSDVantlePathDefault = 0;

namespace {

using M = GlobalCapabilityMaskClass;

const CapabilityMaskItem kItems[] = {
    {"ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", &M::m_EnableExperimental, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_ZARN", &M::m_EnableZARNMasking, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER", &M::m_EnableGenericControllerSupport, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", &M::m_EnableOfflineSupport, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG", &M::m_EnableAcousticDebug, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_NIMB_SCRIPTING", &M::m_EnableNIMBScripting, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_NIMB_SCRIPTING_SPLITJOIN", &M::m_EnableNIMBScriptingSplitJoin, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_ANY_SEP_FLASH", &M::m_EnableAnySEPFlash, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO", &M::m_PDriveControllerInfo, false, false},
    {"ATTR_NAME_CAPABILITY_MASK_ENCRYPTION_SUPPORT", &M::m_EncryptionSupport, false, true},
    {"ATTR_NAME_CAPABILITY_MASK_VANTLE_CACHE_SUPPORT", &M::m_VantleCacheSupport, false, true},
    {"ATTR_NAME_CAPABILITY_MASK_VANTLE_PATH_SUPPORT", &M::m_VantlePathSupport, false, true},
    {"ATTR_NAME_CAPABILITY_MASK_SANITIZE_SUPPORT", &M::m_SanitizeSupport, false, true},
    {"ATTR_NAME_CAPABILITY_MASK_DIRECT_ACCESS_SANITIZE_SUPPORT", &M::m_DirectAccessSanitizeSupport, false, true},
    {"ATTR_NAME_CAPABILITY_MASK_DEVELOPMENT_MOCK_INTERFACE_SUPPORT", &M::m_DevelopmentMockInterfaceSupport, false,
     false},
    {"ATTR_NAME_CAPABILITY_MASK_SSD_VANTLE_PATH_DEFAULT", &M::m_disableSSDVantlePathDefault, true, true},
};

}  // namespace

const CapabilityMaskItem* capabilityMaskItems() { return kItems; }
std::size_t capabilityMaskItemCount() { return std::size(kItems); }

bool isEnabled(const CapabilityMaskItem& item) { return (*item.value != 0) != item.inverted; }
void setEnabled(const CapabilityMaskItem& item, bool enabled) { *item.value = enabled != item.inverted ? 1 : 0; }

}  // namespace Interface::StorageMod
