// Controller management: the registry of management modules and the
// process-wide aggregate that lists controller ids and creates controllers;
// the module for controllers behind the RAID driver's ioctl nodes.
#pragma once

#include <array>
#include <cstdint>

#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/ControllerId.h"
#include "tolmar/infra/ArrayList.h"

namespace tolmar {

class ControllerMgmt {
 public:
  // The aggregate; every type value yields the same object.
  static ControllerMgmt* getInstance(uint8_t type = 255);

  virtual ~ControllerMgmt();
  ControllerMgmt(const ControllerMgmt&) = delete;
  ControllerMgmt& operator=(const ControllerMgmt&) = delete;

  // A new list of the ids found (caller owns list and ids), or nullptr.
  virtual ArrayList<ControllerId*>* discoverCtrlIds();
  // One controller per id that yields one, in order; nullptr for no ids.
  virtual ArrayList<Controller*>* getControllers(ArrayList<ControllerId*>* ids);
  // A new controller for the id, or nullptr.
  virtual Controller* createController(ControllerId* id);

  static void registerMgmt(ControllerMgmt* module);
  // Takes the pairs of the list (the caller deletes the emptied list).
  static void registerVendorDeviceIds(ArrayList<CtVendorDeviceId*>* list);
  static ControllerMgmt* getMgmtForType(uint8_t type);
  static ArrayList<CtVendorDeviceId*>* getVendorDeviceIdList();
  static uint16_t getRegisteredCount();

 protected:
  ControllerMgmt();
};

// Deletes the supported-device list and forgets it.
void freeCtVendorDeviceIdList();
// Registers the Linux RAID module, then the HBA module.
void registerControllerMgmts();
// Puts every module registered so far back into the registry (in
// registration order) and makes the supported-device list anew, as a fresh
// process has them once the modules and the controller kinds are registered.
void resetControllerMgmtState();
// Added to the first accepted controller's number.
uint8_t getCtrlIdOffset();

class LinuxControllerMgmt : public ControllerMgmt {
 public:
  static LinuxControllerMgmt* getInstance();
  ArrayList<ControllerId*>* discoverCtrlIds() override;
  Controller* createController(ControllerId* id) override;

 private:
  LinuxControllerMgmt() = default;
};

class ControllerExplorer {
 public:
  virtual ~ControllerExplorer() = default;
  virtual ArrayList<ControllerId*>* explore(ArrayList<CtVendorDeviceId*>* supported) = 0;
};

inline constexpr int kAdapterMapEntries = 32;
inline constexpr size_t kAdapterMapSize = 256;

// One adapter-map entry: SCSI host and PCI location.
struct AdapterMapEntry {
  uint16_t host = 0;
  uint16_t domain = 0;
  uint16_t bus = 0;
  uint8_t device = 0;
  uint8_t function = 0;
  bool isEnd() const { return domain == 0 && bus == 0 && device == 0 && function == 0; }
};
using AdapterMap = std::array<AdapterMapEntry, kAdapterMapEntries>;

// Packs a map into its 256-byte form and back.
void packAdapterMap(const AdapterMap& map, uint8_t (&out)[kAdapterMapSize]);
AdapterMap unpackAdapterMap(const uint8_t (&in)[kAdapterMapSize]);

class LinuxControllerExplorer : public ControllerExplorer {
 public:
  static LinuxControllerExplorer* getInstance();
  ~LinuxControllerExplorer() override;
  // Forgets the last scan (nodes, count, adapter map) without closing the
  // handles: they belonged to an operating system view that is gone.
  void forgetScan();

  ArrayList<ControllerId*>* explore(ArrayList<CtVendorDeviceId*>* supported) override;
  uint32_t getCtrlCount();
  // 0 the RAID node, 1 the software-RAID node.
  void openIoctlNode(int which);
  // Copies the saved 256-byte map; -1 without a destination.
  int getAdapterMap(uint8_t (&out)[kAdapterMapSize]) const;

  int getRaidHandle() const { return hDvr_; }
  int getSwRaidHandle() const { return hDvrSwr_; }

 private:
  LinuxControllerExplorer() = default;
  int hDvr_ = -1;
  int hDvrSwr_ = -1;
  uint32_t count_ = 0;
  std::array<int, kAdapterMapEntries> nodeTypes_{};
  AdapterMap map_{};
  AdapterMap savedMap_{};
};

// 1 when the running kernel is at least major.minor, 0 when older, -1 unknown.
int isKernelAtLeast(int major, int minor);
// Sysfs scan: 0 with the count set when an adapter was mapped, 1 when none,
// -1 when the scsi_host class cannot be read. At most 32 entries.
int cli_get_adapter_map(uint32_t* count, AdapterMap* map,
                        std::array<int, kAdapterMapEntries>* types);
// /proc scan of older kernels: 0 when an adapter was mapped, else 1.
int readProcHbaMap(uint32_t* count, AdapterMap* map, std::array<int, kAdapterMapEntries>* types);

}  // namespace tolmar
