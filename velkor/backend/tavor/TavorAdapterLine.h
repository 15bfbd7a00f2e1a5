// The second line's side of a controller object: the controller is the
// library device that the object keeps (Adapter::getVantleArrayAdapterDevicePtr);
// this line reads that device's attributes into the object, derives the
// controller's alerts and refreshes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "velkor/backend/AdapterLine.h"
#include "velkor/support/Ret.h"

class System;
class VelkAdapter;
namespace Core {
class Device;
}
namespace Common {
template <class T>
class shared_ptr;
}

// What the line takes from the owning system's storage library.
struct TavorLineSettings {
  // Whether a refresh may re-discover the storage volumes (off with
  // "nodiskinfo").
  bool discoverStorageVolumes = true;
};

class TavorAdapterLine : public AdapterLine {
 public:
  explicit TavorAdapterLine(const TavorLineSettings& settings = TavorLineSettings{}) : settings_(settings) {}

  // The library owns the device node; the controller object holds no
  // connection of its own.
  bool isOpen() const override { return false; }
  void close(VelkAdapter&) override {}
  const AdapterLineRecord& record() const override { return record_; }

  // Builds the controller numbered number of system from its library
  // device: the initial values, the feature flags and the member limits.
  // appName is the storage library's application name.
  static std::unique_ptr<VelkAdapter> create(const Common::shared_ptr<Core::Device>& device, System* system,
                                             uint64_t number, const char* appName,
                                             const TavorLineSettings& settings = TavorLineSettings{});

  // The object kinds a children build makes (all of them with 0).
  enum ObjectKind : int {
    kAllObjects = 0,
    kConnectors = 1,
    kTapeDrives = 2,
    kLogicalDrives = 3,
    kHardDrives = 4,
    kArrays = 5,
    kEnclosures = 6,
    kTemperatureSensors = 8,
    kAllButEnclosures = 9,
  };
  // Builds the objects of the selected kind below the controller from its
  // library device: the drive channel always, then the kind's objects, and
  // reads the controller's alerts. Failures are logged; ret is not changed.
  static void buildChildrenForVantleArrayController(VelkAdapter& adapter, const Common::shared_ptr<Core::Device>& device,
                                                    Ret& ret, int kind);

  // Raises the controller's alerts from its library device, after removing
  // those of an earlier run.
  Ret deriveAlerts(VelkAdapter& adapter) override;
  // Whether the controller runs in HBA mode.
  bool runsAsHba(const VelkAdapter& adapter) const override;
  // Re-enumerates the library device, re-discovers the storage volumes and
  // derives the alerts again.
  Ret refresh(VelkAdapter& adapter) override;

 // Property writes of the feature rules: statistics collection running, and
  // the custom-defaults and SMART-poll settings marked not supported (-1).
  static void setStatisticsCollection(VelkAdapter& adapter, bool running);
  static void markSettingsUnsupported(VelkAdapter& adapter);

  // Who the controller is and in which state and mode it runs: status and
  // state, names, versions, modes, PCI address and link, boot volumes,
  // manufacturing data, identification LEDs and offered operations. The
  // refresh re-reads the rows it re-reads, without the log lines.
  void readIdentity(VelkAdapter& adapter, bool refresh);
  // Memory, limits, configuration and port counts, drive write-cache
  // policies, RAID 1 write buffering and stripe sizes (read alike by
  // construction and refresh).
  static void readLimitsAndPolicies(VelkAdapter& adapter);
  // Task priorities, surface analysis, sanitize lock, I/O settings, power
  // and survival modes, performance profile and statistics collection.
  static void readTaskSettings(VelkAdapter& adapter, bool refresh);
  // Cache memory, cache settings, status and state, battery and capacitor
  // texts, cache ratio and sizes, backup power and backup unit statistics
  // (read alike by construction and refresh).
  static void readCacheAndBackup(VelkAdapter& adapter);
  // SSD caching: counts, RAID 5 write-back, version, memory and whether it
  // is enabled; the version and the cache array count only at construction.
  static void readSsdCaching(VelkAdapter& adapter, bool refresh);
  // NVRAM checksum status, controller temperature, I2C, the out-of-band
  // messaging interface, online firmware activation, the backplane
  // discovery protocol and the expander scan timing.
  void readInterfaces(VelkAdapter& adapter, bool refresh);
  // The encryption status values (no password or key is read).
  static void readEncryption(VelkAdapter& adapter, bool refresh);

 private:
  // The port summary: sets connectorHasOneMode and raises the port alerts.
  void portSummary(VelkAdapter& adapter) const;
  // Whether the cache is enabled for none of the eligible logical drives.
  bool cacheNotEnabledForAnyLogicalDrive(const VelkAdapter& adapter) const;

  TavorLineSettings settings_;
  AdapterLineRecord record_;
};
