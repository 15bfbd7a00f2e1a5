// The back end's hard drive. A drive of a second-line controller keeps its
// device in the device-management library, which the firmware download,
// the re-query and the readable attributes use; a first-family drive has
// none.
#pragma once

#include "velkor/model/HardDrive.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

class VelkHardDrive : public HardDrive {
 public:
  using HardDrive::HardDrive;

  bool isInstanceOf(const char* className) const override;
  Common::shared_ptr<Core::Device> getLibraryDevice() const override { return libraryDevice; }
  void setLibraryDevice(const Common::shared_ptr<Core::Device>& device) { libraryDevice = device; }

 private:
  Common::shared_ptr<Core::Device> libraryDevice;
};
