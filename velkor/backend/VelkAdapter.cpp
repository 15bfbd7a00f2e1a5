#include "velkor/backend/VelkAdapter.h"

#include <cstring>

#include "velkor/model/LogicalDrive.h"
#include "velkor/model/Writer.h"
#include "velkor/support/Progress.h"
#include "velkor/support/StorDebug.h"

void AdapterLine::buildChildren(VelkAdapter&, Ret& ret) {
  ret.returnCode = Ret::kNotSupported;
  VelkErrorPrintf(__FILE__, __LINE__, "The children of this controller line are not built yet");
}

Ret AdapterLine::deriveAlerts(VelkAdapter&) { return Ret(Ret::kNotSupported); }

bool AdapterLine::runsAsHba(const VelkAdapter&) const { return false; }

Ret AdapterLine::refresh(VelkAdapter&) { return Ret(Ret::kSuccess); }

VelkAdapter::VelkAdapter(System* system, uint64_t number, std::unique_ptr<AdapterLine> line)
    : system_(system), line_(std::move(line)) {
  setFeatures(std::make_unique<AdapterFeatures>());
  addr.setAdapterID(number);
}

VelkAdapter::~VelkAdapter() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x8020, "VelkAdapter::~VelkAdapter()");
  close();
}

void VelkAdapter::close() {
  if (line_ && line_->isOpen()) line_->close(*this);
}

bool VelkAdapter::isInstanceOf(const char* className) const {
  if (className != nullptr && std::strcmp(className, "VelkAdapter") == 0) return true;
  return Adapter::isInstanceOf(className);
}

int VelkAdapter::getLimit(Limit limit) const {
  switch (static_cast<int>(limit)) {
    case 8:
    case 10:
      return maxGlobalSpares_;
    case 9:
      return static_cast<int>(maxConfiguredDrives_);
    case 11:
      return static_cast<int>(maxDedicatedSparesPerLogicalDrive_);
    default:
      return Adapter::getLimit(limit);
  }
}

void VelkAdapter::buildChildren(Ret& ret) {
  if (!line_) {
    ret.returnCode = Ret::kBusy;
    VelkErrorPrintf(__FILE__, __LINE__, "*** Busy: %s ***", "!isFsaOpen()");
    return;
  }
  line_->buildChildren(*this, ret);
}

Ret VelkAdapter::getDeviceAlerts() {
  if (getFeature(featVantleArrayController) != 1 || !line_) {
    StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkAdapter::getDeviceAlerts");
    return Ret(Ret::kNotSupported);
  }
  return line_->deriveAlerts(*this);
}

bool VelkAdapter::isControllerHBAOnly() const {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkAdapter::isControllerHBAOnly");
  if (getFeature(featVantleArrayController) != 1) return true;
  return line_ && line_->runsAsHba(*this);
}

Ret VelkAdapter::updateAdapterDynamicProperties() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkAdapter::updateAdapterDynamicProperties()");
  if (!line_) return Ret(Ret::kSuccess);
  return line_->refresh(*this);
}

void VelkAdapter::setQuickstowBgCoherencyCheckStatus() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkAdapter::setQuickstowBgCoherencyCheckStatus()");
  int32_t status = 0;
  std::vector<RaidObject*> drives;
  getChildren(drives, "LogicalDrive", true, true);
  for (RaidObject* object : drives) {
    if (object == nullptr) {
      VelkTracePrintf("setQuickstowbgCoherencyCheckStatus():logical object is NULL");
      continue;
    }
    auto* drive = static_cast<LogicalDrive*>(object);
    if (!drive->getIsQuickstow()) continue;
    if (quickstowBgCheckEnabled_) {
      status = 1;
      continue;
    }
    ProgressCollection progress;
    if (drive->getProgress(progress).GetReturnCode() != 0 || progress.getProgressCount() == 0) continue;
    const Progress first = progress.getCollection().front();
    if (static_cast<int>(first.getType()) == 17 && static_cast<int>(first.getStatus()) == 2) status = 2;
  }
  quickstowBgCoherencyCheckStatus_ = status;
}
