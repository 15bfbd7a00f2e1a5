#include "velkor/backend/fsa/VelkExpandedEvent.h"

#include <cstring>
#include <string>

#include "velkor/model/XMLWriter.h"
#include "velkor/support/Addr.h"

namespace {

constexpr const char* kExpandedGroupNames[] = {
    "FSA_EXE_UNKNOWN_GROUP",   "FSA_EXE_FIRMWARE_GROUP", "FSA_EXE_SCSI_GROUP",    "FSA_EXE_CONTAINER_GROUP",
    "FSA_EXE_CLUSTER_GROUP",   "FSA_EXE_ENCLOSURE_GROUP", "FSA_EXE_GENERIC_GROUP",
};

constexpr const char* kScsiSubTypeNames[] = {
    "FSA_EXE_SCSI_UNKNOWN_SUBTYPE",     "FSA_EXE_SCSI_GENERIC",           "FSA_EXE_SCSI_BUS_RESET",
    "FSA_EXE_SCSI_NEXUS_DEAD",          "FSA_EXE_SCSI_SPINUP_FAILED",     "FSA_EXE_SCSI_MEDIUM_ERROR",
    "FSA_EXE_SCSI_BAD_BLOCK_REC",       "FSA_EXE_SCSI_INVALID_IO_SIZE",   "FSA_EXE_SCSI_DISABLING_CHANNEL",
    "FSA_EXE_SCSI_CANNOT_READY_DEVICE", "FSA_EXE_SCSI_CHANNEL_TIMEOUT",   "FSA_EXE_SCSI_UNKNOWN_SENSE_DATA",
    "FSA_EXE_SCSI_SENSE_DATA",          "FSA_EXE_SCSI_COMMAND_TIMEOUT",   "FSA_EXE_SCSI_BAD_STRIPE_ERROR",
    "FSA_EXE_SCSI_IO_RATE_WARNING",     "FSA_EXE_SCSI_NEW_DEVICE_FOUND",
};

constexpr const char* kBbrEventNames[] = {
    nullptr, "FSA_EXE_SCSI_BBR_STARTING", "FSA_EXE_SCSI_BBR_COMPLETING", "FSA_EXE_SCSI_BBR_CONFLICTING_ACTIONS",
    "FSA_EXE_SCSI_BBR_FAILED",
};

constexpr const char* kBbrPossibleNames[] = {
    "FSA_EXE_SCSI_BBR_NOT_POSSIBLE", "FSA_EXE_SCSI_BBR_POSSIBLE", "FSA_EXE_SCSI_BBR_UNKNOWN",
};

// The details' expanded-event information.
struct Info {
  explicit Info(const tag_FSA_EVENT& e) : e(e) {}
  uint32_t w(size_t at) const { return fsaBytes(e.details, kFsaEventDetailsSize).u32(at); }
  uint32_t b(size_t at) const { return e.details[at]; }
  // A text of at most `room` bytes at `at`, ended at its first NUL.
  std::string text(size_t at, size_t room) const {
    const char* p = reinterpret_cast<const char*>(e.details + at);
    return std::string(p, strnlen(p, room));
  }
  uint32_t group() const { return w(4); }
  uint32_t subType() const { return w(8); }
  const tag_FSA_EVENT& e;
};

void deviceAddress(const Info& i, XMLWriter& w, Addr& addr) {
  addr.setChannelID(i.w(12));
  addr.setDeviceID(i.w(16));
  w.writeUInt("lun", i.w(20));
}

void repairPossibility(const Info& i, XMLWriter& w, size_t at) {
  const uint32_t v = i.w(at);
  if (v <= 2) {
    w.writeString("bbrPossibleType", kBbrPossibleNames[v]);
    w.writeUInt("bbrPossibleCode", v);
  } else {
    w.writeString("bbrPossibleType", "UNKNOWN bbrPossibleType");
  }
}

// Cluster, enclosure and generic: sub-type 1 with a text, 0, or other.
void simpleGroup(const Info& i, XMLWriter& w, const char* generic, const char* unknown, const char* other,
                 size_t textAt, size_t textRoom) {
  const uint32_t sub = i.subType();
  if (sub == 1) {
    w.writeString("subType", generic);
    w.writeUInt("subTypeCode", 1);
    w.writeString("text", i.text(textAt, textRoom).c_str());
  } else if (sub == 0) {
    w.writeString("subType", unknown);
    w.writeUInt("subTypeCode", 0);
  } else {
    w.writeString("subType", other);
    w.writeUInt("subTypeCode", sub);
  }
}

}  // namespace

VelkExpandedEvent::VelkExpandedEvent(const tag_FSA_EVENT& e, XMLWriter& w) : VelkEvent(e, w) {
  const Info i(e);
  const uint32_t group = i.group();
  w.writeString("groupType", group <= 6 ? kExpandedGroupNames[group] : "INVALID_EXPANDED_EVENT");
  w.writeUInt("groupCode", group);
  w.writeUInt("priority", i.w(0));
}

VelkExpandedFirmwareEvent::VelkExpandedFirmwareEvent(const tag_FSA_EVENT& e, XMLWriter& w)
    : VelkExpandedEvent(e, w) {
  const Info i(e);
  switch (i.subType()) {
    case 1:
      w.writeString("subType", "FSA_EXE_FW_GENERIC");
      w.writeUInt("subTypeCode", 1);
      w.writeString("filename", i.text(12, 16).c_str());
      w.writeUInt("line", i.w(28));
      w.writeString("text", i.text(32, 88).c_str());
      break;
    case 4:
      w.writeString("subType", "FSA_EXE_FW_PANIC");
      w.writeUInt("subTypeCode", 4);
      w.writeUInt("value", i.w(12));
      break;
    case 0:
      w.writeString("subType", "FSA_EXE_FW_UNKNOWN_SUBTYPE");
      w.writeUInt("subTypeCode", 0);
      break;
    default:
      w.writeString("subType", "UNKNOWN_EXPANDED_FIRMWARE_SUBTYPE");
      w.writeUInt("subTypeCode", i.subType());
      break;
  }
}

VelkExpandedScsiEvent::VelkExpandedScsiEvent(const tag_FSA_EVENT& e, XMLWriter& w, Addr& addr)
    : VelkExpandedEvent(e, w) {
  const Info i(e);
  const uint32_t sub = i.subType();
  if (sub > 16) {
    w.writeString("subType", "UNKNOWN_EXPANDED_SCSI_EVENT_SUBTYPE");
    return;
  }
  w.writeString("subType", kScsiSubTypeNames[sub]);
  if (sub == 1) w.writeString("text", i.text(56, 104).c_str());
  if (sub != 0) w.writeUInt("subTypeCode", sub);
  switch (sub) {
    case 2:
      w.writeUInt("bus", i.b(12));
      w.writeUInt("isInBound", i.b(13));
      break;
    case 3:
      w.writeUInt("bus", i.w(56));
      deviceAddress(i, w, addr);
      break;
    case 4:
    case 9:
    case 15:
    case 16: deviceAddress(i, w, addr); break;
    case 5:
      repairPossibility(i, w, 56);
      w.writeUInt("lbaStart", i.w(60));
      w.writeUInt("lbaEnd", i.w(64));
      deviceAddress(i, w, addr);
      break;
    case 6: {
      const uint32_t v = i.w(56);
      if (v >= 1 && v <= 4) {
        w.writeString("bbrEvtType", kBbrEventNames[v]);
        w.writeUInt("bbrEvtCode", v);
      } else {
        w.writeString("bbrEvtType", "UNKNOWN bbrEvtType");
      }
      deviceAddress(i, w, addr);
      break;
    }
    case 7:
      w.writeUInt("actualIoBytes", i.w(56));
      w.writeUInt("expectedIoBytes", i.w(60));
      deviceAddress(i, w, addr);
      break;
    case 8:
      w.writeUInt("bus", i.b(12));
      w.writeUInt("error", i.b(13));
      break;
    case 10:
      w.writeUInt("bus", i.b(12));
      w.writeUInt("commands", i.w(16));
      break;
    case 11:
      w.writeUInt("key", i.b(56));
      w.writeUInt("asc", i.b(57));
      w.writeUInt("ascq", i.b(58));
      deviceAddress(i, w, addr);
      break;
    case 12:
      w.writeBinary("cdb", e.details + 56, 12);
      w.writeBinary("data", e.details + 68, 32);
      deviceAddress(i, w, addr);
      break;
    case 13:
      w.writeBinary("cdb", e.details + 56, 12);
      deviceAddress(i, w, addr);
      break;
    case 14:
      repairPossibility(i, w, 24);
      w.writeUInt("lbaStart", i.w(28));
      w.writeUInt("lbaEnd", i.w(32));
      addr.setLogicalDriveID(i.w(12));
      break;
    default: break;
  }
}

VelkExpandedContainerEvent::VelkExpandedContainerEvent(const tag_FSA_EVENT& e, XMLWriter& w, Addr& addr)
    : VelkExpandedEvent(e, w) {
  const Info i(e);
  const uint32_t sub = i.subType();
  auto head = [&](const char* name) {
    w.writeString("subType", name);
    w.writeUInt("subTypeCode", sub);
  };
  switch (sub) {
    case 0: head("FSA_EXE_CT_UNKNOWN_SUBTYPE"); break;
    case 1:
      head("FSA_EXE_CT_GENERIC");
      w.writeString("text", i.text(24, 104).c_str());
      addr.setLogicalDriveID(i.w(12));
      break;
    case 2:
      head("FSA_EXE_CT_SCRUB_MEDIUM_ERROR");
      w.writeUInt("errorCount", i.w(24));
      addr.setLogicalDriveID(i.w(12));
      break;
    case 3:
      head("FSA_EXE_CT_PPI_UPDATE");
      w.writeUInt("age", i.w(12));
      break;
    case 4: {
      head("FSA_EXE_CT_REPLACED_HOTSPARE");
      const uint32_t r = i.w(12);
      static constexpr const char* kReplaceNames[] = {"FSA_EXE_UNKNOWN_EVENT", "FSA_EXE_REPLACE_SUCCESS",
                                                      "FSA_EXE_REPLACE_TOO_SMALL",
                                                      "FSA_EXE_REPLACE_DEDICATED_NON_EXIST"};
      if (r <= 3) {
        w.writeString("replaceEventType", kReplaceNames[r]);
        w.writeUInt("replaceEventCode", r);
        if (r != 0) {
          w.writeUInt("hotSpareBusNumber", i.w(16));
          w.writeUInt("hotSpareID", i.w(20));
          w.writeUInt("hotSpareLUN", i.w(24));
          if (r == 1) w.writeUInt("bIsDedicated", i.w(72));
        }
      } else {
        w.writeString("replaceEventType", "UNKNOWN replaceEventType");
      }
      addr.setLogicalDriveID(i.w(60));
      break;
    }
    case 5: {
      head("FSA_EXE_CT_METADATA_ERROR");
      const uint32_t m = i.w(56);
      if (m == 1 || m == 2) {
        w.writeString("mDataEventType", m == 1 ? "FSA_EXE_METADATA_READ_ERROR" : "FSA_EXE_METADATA_CRC_FAILURE");
        w.writeUInt("mDataEventCode", m);
        w.writeUInt("memberWithErrorBusNumber", i.w(12));
        w.writeUInt("memberWithErrorID", i.w(16));
        w.writeUInt("memberWithErrorLUN", i.w(20));
      } else if (m == 0) {
        w.writeString("mDataEventType", "FSA_EXE_METADATA_UNKNOWN_EVENT");
        w.writeUInt("mDataEventCode", 0);
      } else {
        w.writeString("mDataEventType", "UNKNOWN mDataEventType");
      }
      addr.setChannelID(i.w(12));
      addr.setDeviceID(i.w(16));
      break;
    }
    case 7:
      head("FSA_EXE_CT_SNAPSHOT_DEAD_BACKING");
      w.writeUInt("reason", i.w(24));
      addr.setLogicalDriveID(i.w(12));
      break;
    case 8:
      head("FSA_EXE_CT_SNAPSHOT_USED_TARGET_SPACE");
      w.writeUInt("totalTargetChunks", i.w(24));
      w.writeUInt("usedTargetChunks", i.w(28));
      w.writeUInt("chunkSize", i.w(32));
      addr.setLogicalDriveID(i.w(12));
      break;
    default: w.writeString("subType", "FSA_EXE_CT_UNKNOWN_SUBTYPE"); break;
  }
}

VelkExpandedClusterEvent::VelkExpandedClusterEvent(const tag_FSA_EVENT& e, XMLWriter& w, Addr& addr)
    : VelkExpandedEvent(e, w) {
  const Info i(e);
  simpleGroup(i, w, "FSA_EXE_CL_GENERIC", "FSA_EXE_CL_UNKNOWN_SUBTYPE", "UNKNOWN_EXPANDED_CLUSTER_EVENT", 24, 104);
  if (i.subType() == 1) addr.setLogicalDriveID(i.w(12));
}

VelkExpandedEnclosureEvent::VelkExpandedEnclosureEvent(const tag_FSA_EVENT& e, XMLWriter& w, Addr&)
    : VelkExpandedEvent(e, w) {
  simpleGroup(Info(e), w, "FSA_EXE_ENC_GENERIC", "FSA_EXE_ENC_UNKOWN_SUBTYPE", "UNKNOWN_EXPANDED_ENCLOSURE_EVENT",
              12, 104);
}

VelkExpandedGenericEvent::VelkExpandedGenericEvent(const tag_FSA_EVENT& e, XMLWriter& w, Addr&)
    : VelkExpandedEvent(e, w) {
  simpleGroup(Info(e), w, "FSA_EXE_GENERIC", "FSA_EXE_GENERIC_UNKNOWN_SUBTYPE", "UNKNOWN_EXPANDED_GENERIC_EVENT", 12,
              104);
}

void velkWriteExpandedEvent(const tag_FSA_EVENT& e, XMLWriter& w, Addr& addr) {
  switch (Info(e).group()) {
    case 1: VelkExpandedFirmwareEvent(e, w); break;
    case 2: VelkExpandedScsiEvent(e, w, addr); break;
    case 3: VelkExpandedContainerEvent(e, w, addr); break;
    case 4: VelkExpandedClusterEvent(e, w, addr); break;
    case 5: VelkExpandedEnclosureEvent(e, w, addr); break;
    case 6: VelkExpandedGenericEvent(e, w, addr); break;
    default: VelkExpandedEvent(e, w); break;
  }
}
