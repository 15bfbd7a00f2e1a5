#include "velkor/backend/fsa/VelkEvent.h"

#include <cstdio>
#include <cstring>

#include "platform/Os.h"
#include "velkor/backend/fsa/VelkExpandedEvent.h"
#include "velkor/fsa/adapter/TaskCallbacks.h"
#include "velkor/model/XMLWriter.h"
#include "velkor/support/Addr.h"

namespace {

template <size_t N>
const char* named(const char* const (&names)[N], uint32_t code, const char* otherwise) {
  return code < N && names[code] != nullptr ? names[code] : otherwise;
}

constexpr const char* kGroupNames[] = {
    "FSA_EVENT_GROUP_NONE",          "FSA_EVENT_GROUP_ADAPTER", "FSA_EVENT_GROUP_PHYSICALDRIVE",
    "FSA_EVENT_GROUP_LOGICALDRIVE",  "FSA_EVENT_GROUP_SYSTEM",  "FSA_EVENT_GROUP_UNRECOGNISED",
};

constexpr const char* kContainerEventNames[] = {
    "FSA_CE_GENERAL_ERROR",            "FSA_CE_M_NOT_MIRRORING",         "FSA_CE_M_NO_SPACE",
    "FSA_CE_M_NO_UNMIRROR",            "FSA_CE_M_FAILOVER_STARTED",      "FSA_CE_M_FAILOVER_FAILED",
    "FSA_CE_M_RESERVED1",              "FSA_CE_M_NO_ADP_MEM_FOR_CREATE", "FSA_CE_M_NO_FAILOVER_ASSIGNED",
    "FSA_CE_M_DRIVE_FAILURE",          "FSA_CE_R5_REBUILD_START",        "FSA_CE_R5_REBUILD_RESTART",
    "FSA_CE_R5_DRIVE_FAILURE",         "FSA_CE_R5_NO_ADP_MEM_FOR_REBLD", "FSA_CE_R5_NO_ADP_MEM_FOR_SCRUB",
    "FSA_CE_R5_NO_FAILOVER_ASSIGNED",  "FSA_CE_R5_NO_SPACE",             "FSA_CE_SS_80_PERCENT_FULL",
    "FSA_CE_SS_BACKING_FULL",          "FSA_CE_R5_REBUILD_DONE",         "FSA_CE_INTERNAL_DL_CHANGE",
    "FSA_CE_R6_REBUILD_START",         "FSA_CE_R6_REBUILD_RESTART",      "FSA_CE_R6_DRIVE_FAILURE",
    "FSA_CE_R6_UNKNOWN_DRIVE_FAILURE", "FSA_CE_R6_NO_ADP_MEM_FOR_REBLD", "FSA_CE_R6_NO_ADP_MEM_FOR_SCRUB",
    "FSA_CE_R6_NO_FAILOVER_ASSIGNED",  "FSA_CE_R6_NO_SPACE",             "FSA_CE_R6_REBUILD_DONE",
    "FSA_CE_BCC_START",                "FSA_CE_BCC_END",
};

constexpr const char* kEnclosureEventNames[] = {
    "FSA_ECM_GENERAL_ERROR",           "FSA_ECM_FAN_FAILURE",
    "FSA_ECM_POWER_SUPPLY_FAILURE",    "FSA_ECM_TEMPERATURE_ABNORMAL",
    "FSA_ECM_TEMPERATURE_OVER_THRESHOLD", "FSA_ECM_TEMPERATURE_CHANGE_THRESHOLD",
    "FSA_ECM_TEMPERATURE_CHANGED",     "FSA_ECM_FAN_SWITCH_ON",
    "FSA_ECM_FAN_SWITCH_OFF",          "FSA_ECM_FAN_CHANGE_SPEED",
    "FSA_ECM_POWER_SUPPLY_SWITCH_ON",  "FSA_ECM_POWER_SUPPLY_SWITCH_OFF",
    "FSA_ECM_DOOR_LOCKED",             "FSA_ECM_DOOR_UNLOCKED",
    "FSA_ECM_SPEAKER_SWITCH_ON",       "FSA_ECM_SPEAKER_SWITCH_OFF",
    "FSA_ECM_SCSIID_CHANGE",           "FSA_ECM_SLOT_STATUS_CHANGE",
    "FSA_ECM_FAN_STATUS_CHANGE",       "FSA_ECM_POWER_SUPPLY_STATUS_CHANGE",
    "FSA_ECM_OFFLINE",                 "FSA_ECM_INCORRECT_CONFIGURATION",
    "FSA_ECM_CORRECT_CONFIGURATION",   "FSA_ECM_TEMPERATURE_NORMAL",
    "FSA_ECM_DRIVE_INSERTION",         "FSA_ECM_DRIVE_REMOVAL",
};

constexpr const char* kSmartNames[] = {
    "FSA_SMART_FPT_EXCEEDED",        "FSA_SMART_FPT_EXCEEDED_TEST", "FSA_SMART_WARNING",
    "FSA_SMART_WARNING_TEMPERATURE", "FSA_SMART_WARNING_DEGRADED",  "FSA_SMART_CONFIG_CHANGE",
};

constexpr const char* kBatteryNames[] = {
    nullptr,
    "FSA_BATTERY_DEAD",
    "FSA_BATTERY_LOW_IMPROVE",
    "FSA_BATTERY_LOW_DEGRADING",
    "FSA_BATTERY_GOOD",
    "FSA_BATTERY_RECONDITION",
    "FSA_BATTERY_DEAD_DONE_RECOND",
    "FSA_BATTERY_LOW_DONE_RECOND",
    "FSA_BATTERY_GOOD_DONE_RECOND",
};

constexpr const char* kBuEventNames[] = {
    nullptr,
    "KPX310_BU_TEMPERATURE_ALERT",
    "KPX310_BU_TEMPERATURE_WARN",
    "KPX310_BU_HEALTH_LOW_ALERT",
    "KPX310_BU_HEALTH_BAD_ALERT",
    "KPX310_BU_FATAL_ERROR_ALERT",
    "KPX310_BU_READY",
    "KPX310_BU_NOT_READY",
    "KPX310_BU_TEMPERATURE_NORMAL",
    "KPX310_BU_SELF_TEST_FAILED",
    "KPX310_BU_CACHE_DATA_LOSS",
};

constexpr const char* kBuReasonNames[] = {
    "FSA_KPX310_REASON_NONE",
    "FSA_KPX310_REASON_OVER_VOLT",
    "FSA_KPX310_REASON_OVER_CURRENT",
    "FSA_KPX310_REASON_HW_ERROR",
    "FSA_KPX310_REASON_SUPERCAP_BAD",
    "FSA_KPX310_REASON_SUPERCAP1_ERROR",
    "FSA_KPX310_REASON_SUPERCAP2_ERROR",
    "FSA_KPX310_REASON_COMMUNICATION_ERROR",
    "FSA_KPX310_REASON_BKUP_FAIL_UECC",
    "FSA_KPX310_REASON_BKUP_FAIL_LACK_OF_BLOCKS",
    "FSA_KPX310_REASON_BKUPFAIL_TIMEOUT",
    "FSA_KPX310_REASON_BKUPFAIL_MD",
    "FSA_KPX310_REASON_BKUPFAIL_HW",
    "FSA_KPX310_REASON_RSTRFAIL_UECC",
    "FSA_KPX310_REASON_RSTRFAIL_TIMEOUT",
    "FSA_KPX310_REASON_RSTRFAIL_HW",
    "FSA_KPX310_REASON_ERFAIL_MD",
    "FSA_KPX310_REASON_ERFAIL_HW",
    "FSA_KPX310_REASON_INITFAIL_MD",
    "FSA_KPX310_REASON_INITFAIL_NFC",
};

constexpr const char* kQuickstowNames[] = {
    "QUICKSTOW_VERIFY_ITERATION", "QUICKSTOW_VERIFY_MISMATCH", "QUICKSTOW_COHERENCY_STATE_CHANGE",
};

constexpr const char* kDdrNames[] = {
    "FSA_CONTROLLER_DDR_CACHE_STATUS_NORMAL", "FSA_CONTROLLER_DDR_CACHE_STATUS_PRESERVED",
};

constexpr const char* kCacheStateNames[] = {
    "FSA_CONTAINER_CACHE_PRESERVE_SUCESS",      "FSA_CONTAINER_CACHE_CACHE_PRESERVE_FAILURE",
    "FSA_CONTAINER_CACHE_CACHE_RESTORE_SUCESS", nullptr,
    "FSA_CONTAINER_CACHE_CACHE_RESTORE_FAILURE",
};

constexpr const char* kHotSpareNames[] = {
    nullptr,
    "FSA_EVENT_GLOBAL_HOTSPARE_CREATE",
    "FSA_EVENT_GLOBAL_HOTSPARE_DELETE",
    "FSA_EVENT_DEDICATED_HOTSPARE_CREATE",
    "FSA_EVENT_DEDICATED_HOTSPARE_DELETE",
};

FsaBytes details(const tag_FSA_EVENT& e) { return fsaBytes(e.details, kFsaEventDetailsSize); }
uint32_t word(const tag_FSA_EVENT& e, size_t at) { return details(e).u32(at); }
uint32_t half(const tag_FSA_EVENT& e, size_t at) { return details(e).u16(at); }
// A signed 16-bit field as its 32-bit two's complement.
uint32_t signedHalf(const tag_FSA_EVENT& e, size_t at) {
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(details(e).u16(at))));
}

}  // namespace

VelkEvent::VelkEvent(const tag_FSA_EVENT& e, XMLWriter& w) {
  w.writeString("eventGroupType", named(kGroupNames, e.group.kind, "UNKNOWN"));
  w.writeUIntHex("eventGroupCode", e.group.kind);
  const uint32_t date = e.time != 0 ? e.time : static_cast<uint32_t>(platform::os().time(nullptr));
  w.writeUInt("Date", date);
  w.writeString("eventType", velkEventCodeName(e.code));
  w.writeUIntHex("eventCode", e.code);
}

VelkAdapterTextEvent::VelkAdapterTextEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  char text[kFsaEventDetailsSize + 1] = {};
  std::memcpy(text, e.details, kFsaEventDetailsSize);
  w.writeString("adapterText", text);
}

VelkContainerEvent::VelkContainerEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  const uint32_t code = word(e, 12);
  w.writeString("containerEventType", code < 32 ? kContainerEventNames[code] : "INVALID_CONTAINER_EVENT");
  w.writeUInt("containerEventCode", code);
}

VelkEnclosureManagementEvent::VelkEnclosureManagementEvent(const tag_FSA_EVENT& e, XMLWriter& w)
    : VelkEvent(e, w) {
  const uint32_t code = word(e, 8);
  w.writeString("enclosureEventType", named(kEnclosureEventNames, code, "INVALID_ENCLOSURE_MGMT_EVENT"));
  if (code == 24 || code == 25) w.writeInt("unitID", static_cast<int>(word(e, 4)));
  w.writeUInt("enclosureEventCode", code);
}

VelkBatteryChangeEvent::VelkBatteryChangeEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  const uint32_t code = word(e, 8);
  if (code >= 1 && code <= 8) {
    w.writeString("batteryEventType", kBatteryNames[code]);
    w.writeUInt("batteryEventCode", code);
    w.writeUInt("priorState", word(e, 0));
    w.writeUInt("currentState", word(e, 4));
  } else {
    w.writeString("batteryEventType", "INVALID_BATTERY_CHANGE_EVENT");
    w.writeUInt("batteryEventCode", code);
  }
}

VelkJobProgressEvent::VelkJobProgressEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  const uint32_t function = word(e, 4);
  const char* name = fsaTaskFunctionName(function);
  w.writeString("taskFunctionType", name != nullptr ? name : "INVALID_JOB_PROGRESS_EVENT");
  if (function == kTaskFunctionCopyback) {
    w.writeUInt("srcChannelID", (word(e, 84) >> 7) & 0x3F);
    w.writeUInt("srcDeviceID", word(e, 84) & 0xF);
    w.writeUInt("destChannelID", (word(e, 88) >> 7) & 0x3F);
    w.writeUInt("destDeviceID", word(e, 88) & 0xF);
  }
  w.writeUInt("taskFunctionCode", function);
  w.writeUInt("taskID", word(e, 0));
  w.writeUInt("taskState", word(e, 76));
  w.writeUInt("tenthsOfAPercent", word(e, 80));
  w.writeUInt("taskSpecific1", word(e, 84));
  w.writeUInt("taskSpecific2", word(e, 88));
}

VelkSmartEvent::VelkSmartEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  const uint32_t code = word(e, 52);
  w.writeString("smartEventType", named(kSmartNames, code, "INVALID_SMART_EVENT"));
  w.writeUInt("smartEventCode", code);
}

VelkSuperCapManagerEvent::VelkSuperCapManagerEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  w.writeString("buManagerEvent", named(kBuEventNames, word(e, 0), "UNKNOWN_KPX310_BU_EVENT"));
  w.writeUInt("buManagerEventCode", word(e, 0));
  w.writeString("buManagerEventReason", named(kBuReasonNames, word(e, 4), "UNKNOWN_FSA_KPX310_REASON"));
  w.writeUInt("buManagerEventReasonCode", word(e, 4));
}

VelkQuickstow7Event::VelkQuickstow7Event(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  const uint32_t kind = word(e, 0);
  w.writeString("quickstow7Event", named(kQuickstowNames, kind, "INVALID_QUICKSTOW_EVENT"));
  w.writeUInt("quickstow7EventCode", kind);
  if (kind == 0) {
    w.writeInt("container", static_cast<int>(word(e, 4)));
    w.writeInt("iteration", static_cast<int>(word(e, 8)));
  } else if (kind == 1) {
    w.writeUInt("container", word(e, 12));
    w.writeUInt("startLBAlo", word(e, 4));
    w.writeUInt("startLBAhi", word(e, 8));
    w.writeInt("sectorCount", static_cast<int>(word(e, 16)));
  } else if (kind == 2) {
    w.writeUInt("container", word(e, 4));
    w.writeUInt("status", half(e, 8));
  }
}

VelkDiskSetEvent::VelkDiskSetEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  const uint32_t code = word(e, 32);
  const bool known = (code >= 1 && code <= 15) || code == 100;
  w.writeString("diskSetEventType", known ? "FSA_DSE_OS_MANAGED_CHANGE" : "INVALID_DISKSET_EVENT");
  w.writeUInt("diskSetEventCode", code);
  w.writeU64("handle", details(e).u64(0));
  w.writeU64("creatorId", details(e).u64(8));
}

VelkContainerScsiEvent::VelkContainerScsiEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  w.writeString("containerScsiEventType", "FSA_CE_MASTER_BADBLOCK_FAIL");
  w.writeUInt("containerScsiEventCode", 0);
}

VelkEnhancedBatteryChangeEvent::VelkEnhancedBatteryChangeEvent(const tag_FSA_EVENT& e, XMLWriter& w)
    : VelkEvent(e, w) {
  const FsaBytes d = details(e);
  w.writeUInt("capabilities_bits", d.u32(4));
  w.writeUInt("event_bits", d.u32(8));
  w.writeUInt("status_bits", d.u32(12));
  w.writeUInt("temperature", signedHalf(e, 16));
  w.writeUInt("current", signedHalf(e, 18));
  w.writeUInt("designCapacity", d.u16(20));
  w.writeUInt("fullCapacity", d.u16(22));
  w.writeUInt("remainingCapacity", d.u16(24));
  w.writeUInt("DramCurrentDraw", d.u16(30));
  w.writeUInt("nextReconDate", d.u32(32));
  w.writeUInt("lastReconDate", d.u32(36));
  w.writeUInt("tabStatusRegisterBits", d.u8(40));
  w.writeUInt("tabControlRegisterBits", d.u8(41));
  w.writeUInt("rombStatusRegisterBits", d.u8(42));
  w.writeUInt("rombControlRegisterBits", d.u8(43));
  w.writeUInt("max_temperature", d.u16(44));
  w.writeUInt("voltage", d.u16(46));
  w.writeUInt("batSubSysColdStartedDays", d.u16(48));
  w.writeUInt("batSubSysColdStartedHours", d.u16(50));
  w.writeUInt("batSubSysColdStartedMinutes", d.u16(52));
  w.writeUInt("batSubSysColdStartedSeconds", d.u16(54));
}

VelkWCacheRuntimeEvent::VelkWCacheRuntimeEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  w.writeUInt("status", word(e, 0));
}

VelkQuickstowProtectChangeEvent::VelkQuickstowProtectChangeEvent(const tag_FSA_EVENT& e, XMLWriter& w)
    : VelkEvent(e, w) {
  w.writeUInt("status", word(e, 0));
}

VelkFwUpdateEvent::VelkFwUpdateEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  const uint32_t v = word(e, 0);
  if (v == 1) {
    w.writeString("fwupdateEventType", "FSA_EM_FW_PASS_UPD_START");
    w.writeUInt("fwupdateEventCode", 1);
  } else if (v == 6) {
    w.writeString("fwupdateEventType", "FSA_EM_FW_DOWNGRADE");
    w.writeUInt("fwupdateEventCode", 6);
  }
}

VelkGeneralUpdateEvent::VelkGeneralUpdateEvent(const tag_FSA_EVENT& e, XMLWriter& w, Addr& addr)
    : VelkEvent(e, w) {
  const uint32_t kind = word(e, 0);
  if (kind == 3) {
    w.writeString("generalUpdateEventType", "FSA_GENERAL_UPDATE_HEAT_SENSOR");
    w.writeUInt("generalUpdateEventCode", 3);
    w.writeUInt("overheat", word(e, 4));
    w.writeUInt("temperature", half(e, 8));
    w.writeUInt("thresholdLo", half(e, 10));
    w.writeUInt("thresholdHi", half(e, 12));
  } else if (kind == 5) {
    w.writeString("generalUpdateEventType", "FSA_GENERAL_UPDATE_POWER_MGT");
    w.writeUInt("generalUpdateEventCode", 5);
    const uint32_t pm = half(e, 4);
    w.writeUInt("pmEventType", pm);
    if (pm == 1) {
      addr.setLogicalDriveID(word(e, 8));
      w.writeUInt("pmState", half(e, 6));
    } else if (pm == 2) {
      addr.setLogicalDriveID(word(e, 8));
      w.writeUInt("channelID", word(e, 12));
      w.writeUInt("deviceID", word(e, 16));
    }
  } else {
    w.writeString("generalUpdateEventType", "FSA_GENERAL_UPDATE_UNKNOWN");
    w.writeUInt("generalUpdateEventCode", kind);
  }
}

VelkControllerDDRStateChangeEvent::VelkControllerDDRStateChangeEvent(const tag_FSA_EVENT& e, XMLWriter& w)
    : VelkEvent(e, w) {
  w.writeString("controllerDDRState", named(kDdrNames, word(e, 0), "FSA_CONTROLLER_DDR_CACHE_STATUS_UNKNOWN"));
}

VelkContainerCacheChangeEvent::VelkContainerCacheChangeEvent(const tag_FSA_EVENT& e, XMLWriter& w)
    : VelkEvent(e, w) {
  w.writeString("containerCacheState",
                named(kCacheStateNames, word(e, 4), "FSA_CONTAINER_CACHE_CHANGE_STATE_UNKNOWN"));
}

VelkHotSpareChangeEvent::VelkHotSpareChangeEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  const uint32_t code = word(e, 12);
  const char* name = named(kHotSpareNames, code, nullptr);
  w.writeString("hotSpareEventType", name != nullptr ? name : "FSA_EVENT_HOTSPARE_UNKNOWN");
  w.writeUInt("hotSpareEventCode", name != nullptr ? code : 5);
}

VelkHBAConnectorModeChangeEvent::VelkHBAConnectorModeChangeEvent(const tag_FSA_EVENT& e, XMLWriter& w)
    : VelkEvent(e, w) {
  w.writeUInt("hbaConnectorID", e.details[0]);
  w.writeUInt("hbaOldConnectorMode", e.details[1]);
  w.writeUInt("hbaNewConnectorMode", e.details[2]);
}

VelkUnrecognizedFwEvent::VelkUnrecognizedFwEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  // The count comes from the firmware; the details hold 79 parameters.
  const uint32_t count = word(e, 0) < kVelkMaxFwParams ? word(e, 0) : kVelkMaxFwParams;
  for (uint32_t i = 0; i < count; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "fwParam%u", i);
    w.writeInt(name, static_cast<int>(word(e, 4 + 4 * i)));
  }
}

void VelkWriteEvent(const tag_FSA_EVENT& e, XMLWriter& w, Addr& addr) {
  switch (e.code) {
    case 0x10: VelkAdapterTextEvent(e, w); break;
    case 0x100: VelkContainerEvent(e, w); break;
    case 0x2000: VelkEnclosureManagementEvent(e, w); break;
    case 0x4000: VelkBatteryChangeEvent(e, w); break;
    case 0x8000: VelkJobProgressEvent(e, w); break;
    case 0x100000: VelkSmartEvent(e, w); break;
    case 0x8001000: VelkSuperCapManagerEvent(e, w); break;
    case 0x2000A000: VelkQuickstow7Event(e, w); break;
    case 0x400000: VelkDiskSetEvent(e, w); break;
    case 0x4000000: VelkContainerScsiEvent(e, w); break;
    case 0x8000000: VelkEnhancedBatteryChangeEvent(e, w); break;
    case 0x8001009: VelkWCacheRuntimeEvent(e, w); break;
    case 0x800100A: VelkQuickstowProtectChangeEvent(e, w); break;
    case 0x8001008: VelkFwUpdateEvent(e, w); break;
    case 0x20000000: VelkGeneralUpdateEvent(e, w, addr); break;
    case 0x8000000A: VelkControllerDDRStateChangeEvent(e, w); break;
    case 0x8000000B: VelkContainerCacheChangeEvent(e, w); break;
    case 0x1001: VelkHotSpareChangeEvent(e, w); break;
    case 0x100003: VelkHBAConnectorModeChangeEvent(e, w); break;
    case 0x80000000: VelkUnrecognizedFwEvent(e, w); break;
    case 0x10000000: velkWriteExpandedEvent(e, w, addr); break;
    default: VelkEvent(e, w); break;
  }
}
