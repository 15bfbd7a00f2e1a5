// The objects below a library controller, made from the devices that the
// library's discovery put below the controller's device.
#include <memory>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/model/Channel.h"
#include "velkor/support/StorDebug.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/DeviceFinder.h"

namespace {

constexpr unsigned long kSpeedUnknown = 0x7FFFFFFF;

Core::DeviceList devicesOfType(const Common::shared_ptr<Core::Device>& controller, const char* type) {
  Core::DeviceList found;
  Core::DeviceFinder finder(controller);
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(type)));
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
  return found;
}

bool selects(int kind, std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}

// The objects of these kinds are not made from library devices yet: the
// error log says which devices were left out, so that a controller shown
// without them is not taken for one without them.
void leaveOut(const Common::shared_ptr<Core::Device>& controller, const char* type, const char* what) {
  const Core::DeviceList found = devicesOfType(controller, type);
  if (!found.empty())
    VelkErrorPrintf(__FILE__, __LINE__, "*** Not built yet: %s of a library controller (%d found) ***", what,
                    static_cast<int>(found.size()));
}

}  // namespace

void TavorAdapterLine::buildChildrenForVantleArrayController(VelkAdapter& adapter,
                                                             const Common::shared_ptr<Core::Device>& device, Ret&,
                                                             int kind) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x8020,
                        "VelkAdapter::buildChildrenForVantleArrayController(Core::DevicePtr pDevice, Ret &retOUT, "
                        "EnumObjectTypeforVantleArray objectType)");
  if (!device) return;
  if (selects(kind, {kAllObjects, kConnectors, kAllButEnclosures}))
    leaveOut(device, "ATTR_VALUE_TYPE_PORT", "SAS connectors");

  try {
    adapter.addChild(new SCSIChannel(&adapter, 0, static_cast<unsigned long>(adapter.getAddr2().getAdapterID()),
                                     static_cast<EnumSpeed>(kSpeedUnknown)));
  } catch (const std::bad_alloc&) {
    VelkErrorPrintf(__FILE__, __LINE__,
                    "*** Resource Error: pChannel = new Channel(pAdapter, origChannelID, SCSI, SPEED_UNKNOWN); ***");
  }
  if (selects(kind, {kAllObjects, kHardDrives, kAllButEnclosures}))
    leaveOut(device, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "hard drives");
  if (selects(kind, {kAllObjects, kTapeDrives, kAllButEnclosures}))
    leaveOut(device, "ATTR_VALUE_TYPE_TAPE_DRIVE", "tape drives");
  if (selects(kind, {kAllObjects, kEnclosures})) {
    leaveOut(device, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "enclosures");
    leaveOut(device, "ATTR_VALUE_TYPE_EXPANDER", "expanders");
    leaveOut(device, "ATTR_VALUE_TYPE_SEP", "SEPs");
  }
  if (selects(kind, {kAllObjects, kLogicalDrives, kAllButEnclosures}))
    leaveOut(device, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "logical drives");
  if (selects(kind, {kAllObjects, kArrays, kAllButEnclosures})) leaveOut(device, "ATTR_VALUE_TYPE_ARRAY", "arrays");
  if (kind == kTemperatureSensors) leaveOut(device, "ATTR_VALUE_TYPE_SENSOR", "temperature sensors");

  VelkTracePrintf("--- device status ---");
  adapter.getDeviceAlerts();
}
