#include "velkor/backend/VelkAdapter.h"

#include <cstring>

#include "velkor/model/Writer.h"
#include "velkor/support/StorDebug.h"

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
