// Online firmware activation: what the controller supports, and its current
// activation state.
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/operations/read/ReadOFAStatus.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace AC = Interface::StorageMod::ArrayController;

void ReadArrayControllerInfo::publishOFAStatusInfo(Schema::ArrayController& controller, const Bytes&,
                                                   const Bytes& senseFeature, bool useSenseFeature) {
  using namespace controller_info;
  controller.Clear(AC::ATTR_NAME_OFA_DELAY_TIME_SET);
  controller.Clear(AC::ATTR_NAME_OFA_DELAY_TIME_REMAINING);
  controller.Clear(AC::ATTR_NAME_OFA_STATUS);
  const FeaturePage p(senseFeature, useSenseFeature, 0x0E, 0x06);
  const bool usable = p.found() && p.length() > 2;
  const bool supported = usable && p.bit(5, 0);
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED, supported);
  if (!supported) return;
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_OFA_ENABLED, p.bit(5, 1));
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_OFA_SOFT_RESET_SUPPORTED, p.bit(5, 2));
  set(controller, AC::ATTR_NAME_CONTROLLER_OFA_VERSION, u8Value(p.byte(6)));
  Core::OperationReturn local;
  ReadOFAStatus::PublishOFAAttributes(controller, local);
  // An activation state that could not be read is not "not running": the
  // filters that hold configuration changes back during an activation read
  // an unknown state as running.
  if (!local) set(controller, AC::ATTR_NAME_OFA_STATUS, "ATTR_VALUE_OFA_STATUS_UNKNOWN");
}

}  // namespace Operations
