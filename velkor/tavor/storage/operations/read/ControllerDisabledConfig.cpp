// Why a controller has put its configuration out of service, and whether one
// of its logical drives needs the operator's hands.
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"

namespace Operations::controller_info {

namespace {

struct DisabledReason {
  std::size_t offset;  // of the flag byte or word (little-endian)
  uint16_t mask;
  const char* value;
};

// One group of reasons: the first listed bit set gives the group's value.
struct DisabledGroup {
  std::vector<DisabledReason> reasons;
};

const std::vector<DisabledGroup>& disabledGroups() {
  static const std::vector<DisabledGroup> groups = {
      {{{30, 0x04, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG"}}},
      {{{30, 0x20, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED"},
        {30, 0x40, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED"},
        {30, 0x80, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE"}}},
      {{{114, 0x18, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID"}}},
      {{{114, 0x40, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED"}}},
      {{{234, 0x0004, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_ZMR"},
        {234, 0x0008, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_ZMR_MAX_VOLUMES"},
        {234, 0x0010, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_ZMR"},
        {234, 0x0020, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_ZMR_RAID"},
        {234, 0x0040, "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_ZMR"}}},
  };
  return groups;
}

constexpr std::size_t kYetMoreSwappedCableFlags = 234;

}  // namespace

void publishDisabledConfigInfo(Schema::ArrayController& controller, const Bytes& identify) {
  std::string status = "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK";
  for (const DisabledGroup& group : disabledGroups()) {
    for (const DisabledReason& r : group.reasons) {
      const uint16_t flags = r.offset == kYetMoreSwappedCableFlags ? u16At(identify, r.offset) : u8At(identify, r.offset);
      if ((flags & r.mask) != 0) {
        status = r.value;
        break;
      }
    }
  }
  const uint16_t more = u16At(identify, kYetMoreSwappedCableFlags);
  setFlag(controller, "ATTR_NAME_CONTROLLER_HAS_UNSUPPORTED_SAS_DRIVES", (more & 0x0200) != 0);
  // The warning goes with the condition: a cache module fitted since the
  // last read takes it away.
  controller.Clear("ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE");
  if ((more & 0x0400) != 0)
    publish(controller, "ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE");
  publish(controller, "ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", status);
}

void checkForAbnormalLogicalDriveStatus(Schema::ArrayController& controller, const Bytes& identify,
                                        uint16_t logicalDriveCount) {
  controller.Clear("ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE");
  bool abnormal = false;
  if (logicalDriveCount != 0) {
    for (uint16_t n = 0; n < controller.maxLogicalUnits() && !abnormal; ++n) {
      SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> command(n);
      if (!command(controller)) continue;
      const uint8_t status = command.capacity() > 0 ? command.data()[0] : 0;
      abnormal = status == 6 || status == 7;
    }
  }
  if (!abnormal) abnormal = (u16At(identify, kYetMoreSwappedCableFlags) & 0x0800) != 0;
  if (abnormal)
    publish(controller, "ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE",
            "ATTR_VALUE_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE_TRUE");
}

}  // namespace Operations::controller_info
