// The back end's tape drive; a tape drive of a second-line controller keeps
// its device in the device-management library, which the firmware download
// and the re-query use.
#pragma once

#include "velkor/model/OtherDevices.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

class VelkTapeDrive : public TapeDrive {
 public:
  using TapeDrive::TapeDrive;

  bool isInstanceOf(const char* className) const override;
  Common::shared_ptr<Core::Device> getLibraryDevice() const override { return libraryDevice; }
  void setLibraryDevice(const Common::shared_ptr<Core::Device>& device) { libraryDevice = device; }

 private:
  Common::shared_ptr<Core::Device> libraryDevice;
};
