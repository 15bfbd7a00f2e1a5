// The second line's half of the system build: the library prepared for the
// system (modules, root device, controller mask), its controller discovery
// performed on the root, the controllers counted, put in slot order and
// built into controller objects numbered before the first family's.
#include <strings.h>

#include <cstring>
#include <memory>
#include <string>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/system/LibraryControllerOrder.h"
#include "velkor/backend/system/LibraryDiscoveryState.h"
#include "velkor/backend/system/VelkSystem.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/support/StorDebug.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"

namespace {

constexpr const char* kDiscoverArrayControllers = "OPERATION_DISCOVER_ARRAY_CONTROLLERS";
constexpr const char* kAllowedControllerDiscovery = "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY";
constexpr const char* kStorageVolumeDiscovery = "OPERATION_DISCOVER_STORAGE_VOLUMES";
constexpr EnumGetSystemConfigType kControllersOnly = static_cast<EnumGetSystemConfigType>(1);

// Markers sent to the storage library's observers.
constexpr int kMarkerReenumerationStarted = 3;
constexpr int kMarkerReenumerationEnded = 4;
constexpr int kMarkerControllerStarted = 5;
constexpr int kMarkerControllerBuilt = 6;

// Controllers that discovery leaves alone (by controller name) unless the
// program runs as velkor-debug. No controller of the line is left to another
// tool, so the list is empty: it masks nothing.
const char* const kMaskedControllerNames[] = {nullptr};

Core::DeviceOperation::Argument absolute(const char* name, const std::string& value) {
  return Core::DeviceOperation::Argument(static_cast<Core::DeviceOperation::EnAction>(8),
                                         Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value)));
}

// Every step allowed, but the storage volumes' discovery ("nodiskinfo").
class SkipStorageVolumePredicate : public Core::Device::ReenumeratePredicate {
 public:
  bool canPerformDiscoverFor(Common::shared_ptr<Core::Device> device, const std::string& operation) const override {
    if (operation == kStorageVolumeDiscovery) return false;
    return ReenumeratePredicate::canPerformDiscoverFor(device, operation);
  }
};

std::string timeText() {
  char text[40];
  return VelkSystem::getTime(text);
}

}  // namespace

void VelkSystem::initpRoot() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::initpRoot()");
  RegisterOperations();
  if (!library_) library_ = std::make_unique<LibraryDiscoveryState>();
  library_->pRoot = Core::DeviceFactory().pRoot();
  const auto& root = library_->pRoot;
  if (!root || !root->hasOperation(kAllowedControllerDiscovery)) return;
  Common::shared_ptr<Core::DeviceOperation> mask = root->getOperation(kAllowedControllerDiscovery);
  if (!mask) return;
  mask->SetArgument(absolute("ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_DISABLED"));
  if (strcasecmp(appName_.c_str(), "velkor-debug") != 0) {
    for (const char* name : kMaskedControllerNames)
      if (name != nullptr) mask->SetArgument(absolute("ATTR_NAME_CONTROLLER_NAME", name));
  }
  root->perform(mask);
}

Ret VelkSystem::doDiscoverArrayControllersOp() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::doDiscoverArrayControllersOp()");
  Ret result(0);
  if (!library_ || !library_->pRoot) {
    result.returnCode = Ret::kResourceFailure;
    VelkErrorPrintf(__FILE__, __LINE__, "*** Resource Error: %s ***", "pRoot get failed");
    return result;
  }
  const auto& root = library_->pRoot;
  Common::shared_ptr<Core::DeviceOperation> discover =
      root->hasOperation(kDiscoverArrayControllers) ? root->getOperation(kDiscoverArrayControllers)
                                                    : Common::shared_ptr<Core::DeviceOperation>();
  auto apiFailure = [&](const char* what) {
    result.returnCode = Ret::kApiFailure;
    result.apiReturnCode = 6;
    VelkErrorPrintf(__FILE__, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", what, 6);
  };
  if (!discover) {
    apiFailure("pDeviceOp get failed");
  } else {
    const Core::OperationReturn answer = root->perform(discover);
    if (answer.getValueFor("ATTR_NAME_STATUS") != "ATTR_VALUE_STATUS_SUCCESS") apiFailure("returnStatus not success");
  }
  findLibraryControllers(root, library_->controllerDevices);
  return result;
}

uint64_t VelkSystem::getVantleControllerCount(Ret&, bool performDiscoverArrayControllers) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20,
                        "VelkSystem::getVantleControllerCount(Ret &retOUT, bool performDiscoverArrayControllers)");
  if (!performDiscoverArrayControllers) {
    const size_t size = library_ ? library_->controllerDevices.size() : 0;
    VelkTracePrintf("array controller list size = %d", static_cast<int>(size));
    return size;
  }
  if (!library_ || !library_->pRoot) initpRoot();
  const auto& root = library_->pRoot;
  if (root && root->hasOperation(kDiscoverArrayControllers)) {
    Common::shared_ptr<Core::DeviceOperation> discover = root->getOperation(kDiscoverArrayControllers);
    if (discover) root->perform(discover);
  }
  Core::DeviceList found;
  findLibraryControllers(root, found);
  VelkTracePrintf("array controller list size = %d", static_cast<int>(found.size()));
  if (found.empty()) VelkTracePrintf("getVantleControllerCount() = %d", 3);
  return found.size();
}

Ret VelkSystem::vantleArrayBuild(unsigned long& vantleAdapterCount, bool forSingleAdapter, unsigned long index,
                                 EnumGetSystemConfigType type) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20,
                        "VelkSystem::vantleArrayBuild(ULONG &vantleAdapterCountIN, bool forSingleAdapter, ULONG "
                        "indexIN, EnumGetSystemConfigType getSystemConfigTypeIN)");
  Ret result(0);
  if (!library_) library_ = std::make_unique<LibraryDiscoveryState>();
  // A system built after another of the same library takes over the root
  // below which that one found its controllers.
  VelkSystem* previous = previousSystem_ ? previousSystem_() : nullptr;
  if (previous != nullptr && previous != this && previous->library_ && previous->library_->pDiscoveryRoot)
    library_->pDiscoveryRoot = previous->library_->pDiscoveryRoot;
  if (!library_->pDiscoveryRoot) {
    initpRoot();
    const Ret discovered = doDiscoverArrayControllersOp();
    if (discovered.returnCode != Ret::kSuccess) VelkErrorPrintf(__FILE__, __LINE__, "doDiscoverArrayControllersOp failed");
    if (library_->controllerDevices.empty()) {
      vantleAdapterCount = 0;
      return result;
    }
    library_->pDiscoveryRoot = library_->pRoot;
  }

  Core::DeviceList& devices = library_->controllerDevices;
  devices.clear();
  findLibraryControllers(library_->pDiscoveryRoot, devices);
  const size_t count = devices.size();
  if (count != 0) VelkTracePrintf("array controller list size = %d", static_cast<int>(count));
  vantleAdapterCount = count;
  sortBySlot(devices);

  TavorLineSettings settings;
  settings.discoverStorageVolumes = discoverStorageVolumes_;
  unsigned long number = 0;
  for (auto it = devices.begin(); it != devices.end(); ++it, ++number) {
    if (forSingleAdapter && number != index) continue;
    const Common::shared_ptr<Core::Device>& device = *it;
    notify(static_cast<int>(number), kMarkerControllerStarted);
    VelkTracePrintf("%s pRoot Reenumeration Started", timeText().c_str());
    notify(0, kMarkerReenumerationStarted);
    if (discoverStorageVolumes_)
      device->Reenumerate(Core::Device::ReenumeratePredicate());
    else
      device->Reenumerate(SkipStorageVolumePredicate());
    notify(0, kMarkerReenumerationEnded);
    VelkTracePrintf("%s pRoot Reenumeration Ended", timeText().c_str());

    std::unique_ptr<VelkAdapter> adapter = TavorAdapterLine::create(device, this, number, appName_.c_str(), settings);
    if (!adapter) {
      result.returnCode = Ret::kResourceFailure;
      VelkErrorPrintf(__FILE__, __LINE__, "*** Resource Error: %s ***", "new VelkAdapter(*iter, this, velkAdapterCountIN);");
      break;
    }
    if (adapter->getAdapterStatus() != 0)
      VelkExtraErrorPrintf("%s::Found a failed controller with status %d", timeText().c_str(),
                           static_cast<int>(adapter->getAdapterStatus()));
    VelkAdapter* added = adapter.release();
    addChild(added);
    TavorAdapterLine::buildChildrenForVantleArrayController(
        *added, device, result,
        type == kControllersOnly ? TavorAdapterLine::kConnectors : TavorAdapterLine::kAllObjects);
    notify(static_cast<int>(number), kMarkerControllerBuilt);
    if (forSingleAdapter) break;
  }
  return result;
}
