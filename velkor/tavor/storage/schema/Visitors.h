// The visitor interfaces of the device classes. An operation that can run
// on devices of class X derives from Schema::VisitorX and overrides its
// visit; one that runs on any device overrides visit(Core::Device&) of
// Core::VisitorDevice instead. Light: the classes are only declared here.
#pragma once

#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/core/OperationReturn.h"

namespace Schema {

// The visitor interface of one device class.
template <class X>
class VisitorOf {
 public:
  virtual ~VisitorOf() = default;
  virtual Core::OperationReturn visit(X& device) = 0;
};

class Array;
class ArrayController;
class DiskExtent;
class DriveCage;
class Expander;
class ExternalArrayController;
class FailedArrayController;
class HostBusAdapter;
class LogicalDrive;
class MirrorGroup;
class NonVantleArrayPhysicalDrive;
class ParityGroup;
class Phy;
class PhysicalDrive;
class Port;
class RemoteVolume;
class SEP;
class Sensor;
class Server;
class Slot;
class StorageEnclosure;
class StorageVolume;
class TapeDrive;
class Tasks;

using VisitorArray = VisitorOf<Array>;
using VisitorArrayController = VisitorOf<ArrayController>;
using VisitorDiskExtent = VisitorOf<DiskExtent>;
using VisitorDriveCage = VisitorOf<DriveCage>;
using VisitorExpander = VisitorOf<Expander>;
using VisitorExternalArrayController = VisitorOf<ExternalArrayController>;
using VisitorFailedArrayController = VisitorOf<FailedArrayController>;
using VisitorHostBusAdapter = VisitorOf<HostBusAdapter>;
using VisitorLogicalDrive = VisitorOf<LogicalDrive>;
using VisitorMirrorGroup = VisitorOf<MirrorGroup>;
using VisitorNonVantleArrayPhysicalDrive = VisitorOf<NonVantleArrayPhysicalDrive>;
using VisitorParityGroup = VisitorOf<ParityGroup>;
using VisitorPhy = VisitorOf<Phy>;
using VisitorPhysicalDrive = VisitorOf<PhysicalDrive>;
using VisitorPort = VisitorOf<Port>;
using VisitorRemoteVolume = VisitorOf<RemoteVolume>;
using VisitorSEP = VisitorOf<SEP>;
using VisitorSensor = VisitorOf<Sensor>;
using VisitorServer = VisitorOf<Server>;
using VisitorSlot = VisitorOf<Slot>;
using VisitorStorageEnclosure = VisitorOf<StorageEnclosure>;
using VisitorStorageVolume = VisitorOf<StorageVolume>;
using VisitorTapeDrive = VisitorOf<TapeDrive>;
using VisitorTasks = VisitorOf<Tasks>;

}  // namespace Schema
