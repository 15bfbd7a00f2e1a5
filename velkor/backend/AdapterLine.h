// The line-specific half of a controller object: a VelkAdapter holds one and
// sends every step that talks to its controller line through it. The first
// family's implementation lives in backend/fsa, the second line's in
// backend/tavor.
#pragma once

#include <cstdint>
#include <string>

class VelkAdapter;
class Ret;

// What the controller's serialisation takes from the line's own stored
// records (for the first family: the general information, the RAID 6 and
// container options). A line without such records leaves them zero.
struct AdapterLineRecord {
  int32_t availability = 0;
  uint64_t oem = 0;
  uint64_t oemId = 0;
  uint64_t supportedOptions = 0;
  uint64_t supportedOptions2 = 0;
  uint64_t maxContainerNumber = 0;
  uint64_t maxAccessibleContainers = 0;
  uint64_t longSerialNum = 0;
  uint64_t numOfSnapshots = 0;
  int16_t pciBusId = 0;
  int16_t pciSlotNumber = 0;
  uint64_t pciPhysicalSlotNumber = 0;
  int32_t adapAlarmState = 0;
  uint64_t maxNumberPorts = 0;
  uint64_t numSasPorts = 0;
  uint64_t morphSupportMask = 0;
  uint64_t processorClockSpeedInMhz = 0;
  uint64_t adapterMemorySizeInBytes = 0;
  uint64_t adapterExecutionMemoryInBytes = 0;
  uint64_t adapterBufferMemoryInBytes = 0;
  uint64_t numberOfBuses = 0;
  uint64_t devicesAvailablePerBus = 0;
  uint64_t deviceCachePolicy = 0;
  uint32_t powerManagementFlags = 0;
  int32_t hostBusType = 0;
  int32_t hostBusWidth = 0;
  int32_t hostBusSpeed = 0;
  uint16_t heatSensorTemperature = 0;
  uint16_t heatSensorThresholdLo = 0;
  uint64_t raid6MajorCycle = 0;
  std::string raid6DriveCounts;
  std::string raid6RSDriveCounts;
  uint64_t maxRaid10Members = 0;  // also the RAID 50 and RAID 60 maximum
};

class AdapterLine {
 public:
  virtual ~AdapterLine() = default;
  // Whether the controller is open (holds its handle or device).
  virtual bool isOpen() const = 0;
  // Closes the controller's connection; the controller becomes Inaccessible.
  virtual void close(VelkAdapter& adapter) = 0;
  virtual const AdapterLineRecord& record() const = 0;
  // Builds the controller's children (channels, devices, logical drives...);
  // failures go to ret. A line that cannot build them says so in ret.
  virtual void buildChildren(VelkAdapter& adapter, Ret& ret);
  // Raises the controller's alerts; a line without alerts answers -1.
  virtual Ret deriveAlerts(VelkAdapter& adapter);
  // Whether the controller runs in HBA mode; false for a line without modes.
  virtual bool runsAsHba(const VelkAdapter& adapter) const;
  // Brings the controller's changeable properties up to date with the
  // controller, without rebuilding the object or its children.
  virtual Ret refresh(VelkAdapter& adapter);
  // Opens the controller for writing for the length of one operation: the
  // handle, or null with the failure in ret (when given). A line without
  // such handles answers null. closeWriteHandle takes a non-null handle.
  virtual void* openWriteHandle(VelkAdapter& adapter, Ret* ret);
  virtual void closeWriteHandle(void* handle);
  // Puts the firmware of the image file on the controller; a line that
  // cannot flash answers not supported.
  virtual Ret upgradeFirmware(VelkAdapter& adapter, const char* image, bool oneShot);
};
