// A logical drive whose cached data the controller kept after the drive went
// away: a child of its controller that only records what is preserved.
#pragma once

#include <cstdint>

#include "velkor/model/RaidObject.h"
#include "velkor/support/Ret.h"

class PreservedLogicalDrive : public RaidObject {
 public:
  PreservedLogicalDrive();
  PreservedLogicalDrive(unsigned int containerNumber, unsigned int cachedPercentage,
                        uint32_t cachedPages, unsigned long long containerUID);
  // Copies the four properties onto a fresh object (no parent, no children).
  PreservedLogicalDrive(const PreservedLogicalDrive& right);
  PreservedLogicalDrive& operator=(const PreservedLogicalDrive&) = delete;
  ~PreservedLogicalDrive() override;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "PreservedLogicalDrive"; }
  const char* serializedName() const override { return "PreservedLogicalDrive"; }

  // Clearing the preserved cache is the back end's action.
  virtual Ret clearPreservedLogicalDriveCache();

  uint32_t getPreservedContainerNumber() const { return containerNumber_; }
  uint32_t getPreservedCachedPercentage() const { return cachedPercentage_; }
  uint32_t getPreservedCachedPages() const { return cachedPages_; }
  uint64_t getPreservedContainerUID() const { return containerUID_; }

 private:
  uint32_t containerNumber_ = 0;
  uint32_t cachedPercentage_ = 0;
  uint32_t cachedPages_ = 0x7FFFFFFF;
  uint64_t containerUID_ = 0;
};
