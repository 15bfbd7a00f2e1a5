#include "velkor/model/PreservedLogicalDrive.h"

#include <cstring>

#include "velkor/support/StorDebug.h"

PreservedLogicalDrive::PreservedLogicalDrive() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020,
                        "PreservedLogicalDrive::PreservedLogicalDrive()");
}

PreservedLogicalDrive::PreservedLogicalDrive(unsigned int containerNumber,
                                             unsigned int cachedPercentage, uint32_t cachedPages,
                                             unsigned long long containerUID)
    : containerNumber_(containerNumber),
      cachedPercentage_(cachedPercentage),
      cachedPages_(cachedPages),
      containerUID_(containerUID) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020,
                        "PreservedLogicalDrive::PreservedLogicalDrive(UINT, UINT, UINT32, UINT64)");
}

PreservedLogicalDrive::PreservedLogicalDrive(const PreservedLogicalDrive& right)
    : RaidObject(),
      containerNumber_(right.containerNumber_),
      cachedPercentage_(right.cachedPercentage_),
      cachedPages_(right.cachedPages_),
      containerUID_(right.containerUID_) {
  StorDebugTracer trace(
      addr.getKestlibType(), 0x4020,
      "PreservedLogicalDrive::PreservedLogicalDrive(const PreservedLogicalDrive &right)");
}

PreservedLogicalDrive::~PreservedLogicalDrive() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020,
                        "PreservedLogicalDrive::~PreservedLogicalDrive()");
}

bool PreservedLogicalDrive::isInstanceOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "PreservedLogicalDrive") == 0) ||
         RaidObject::isInstanceOf(className);
}

Ret PreservedLogicalDrive::clearPreservedLogicalDriveCache() { return Ret(Ret::kNotSupported); }
