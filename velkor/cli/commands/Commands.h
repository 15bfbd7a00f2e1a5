// The command classes, one per keyword. Each knows its catalogue entry;
// the commands' own parsing and work override loadArguments and execute.
#pragma once

#include "velkor/cli/commands/CatalogueCommand.h"
#include "velkor/cli/commands/ConfigDisplayCommands.h"
#include "velkor/cli/commands/DeviceFirmwareCommands.h"
#include "velkor/cli/commands/ExceptionCommand.h"
#include "velkor/cli/commands/FirmwareCommands.h"
#include "velkor/cli/commands/ImageCommands.h"
#include "velkor/cli/commands/LogsCommand.h"
#include "velkor/cli/commands/MaintenanceCommands.h"
#include "velkor/cli/commands/PassthroughCommand.h"
#include "velkor/cli/commands/PhyCommands.h"
#include "velkor/cli/commands/SlotConfigCommand.h"
#include "velkor/cli/commands/SavedConfigCommands.h"
#include "velkor/cli/commands/SmartStatsCommand.h"
#include "velkor/cli/commands/StatusCommand.h"
#include "velkor/cli/commands/SupportArchiveCommand.h"
#include "velkor/cli/commands/UartCommand.h"
#include "velkor/cli/commands/VersionListCommands.h"

namespace velkor::cli {

class AtaPassword : public CatalogueCommand {
 public:
  AtaPassword() : CatalogueCommand("ATAPASSWORD") {}
};

class BackupUnit : public CatalogueCommand {
 public:
  BackupUnit() : CatalogueCommand("BACKUPUNIT") {}
};

class BootDevice : public CatalogueCommand {
 public:
  BootDevice() : CatalogueCommand("BOOTDEVICE") {}
};

class ClearNvsRam : public CatalogueCommand {
 public:
  ClearNvsRam() : CatalogueCommand("CLEARNVSRAM") {}
};

class DataScrub : public CatalogueCommand {
 public:
  DataScrub() : CatalogueCommand("CONSISTENCYCHECK") {}
};

class Copyback : public CatalogueCommand {
 public:
  Copyback() : CatalogueCommand("COPYBACK") {}
};

class Create : public CatalogueCommand {
 public:
  Create() : CatalogueCommand("CREATE") {}

 protected:
  explicit Create(const char* keyword) : CatalogueCommand(keyword) {}
};

class Delete : public CatalogueCommand {
 public:
  Delete() : CatalogueCommand("DELETE") {}
};

class ErrorTunable : public CatalogueCommand {
 public:
  ErrorTunable() : CatalogueCommand("ERRORTUNABLE") {}
};

class FailOver : public CatalogueCommand {
 public:
  FailOver() : CatalogueCommand("FAILOVER") {}
};

class Fairness : public CatalogueCommand {
 public:
  Fairness() : CatalogueCommand("FAIRNESS") {}
};

class GetObsiConfig : public CatalogueCommand {
 public:
  GetObsiConfig() : CatalogueCommand("GETOBSICONFIG") {}
};

class GetPerform : public CatalogueCommand {
 public:
  GetPerform() : CatalogueCommand("GETPERFORM") {}
};

class Identify : public CatalogueCommand {
 public:
  Identify() : CatalogueCommand("IDENTIFY") {}
};

class QuickstowWrite : public CatalogueCommand {
 public:
  QuickstowWrite() : CatalogueCommand("QUICKSTOWWRITECACHE") {}
};

class Sealvault : public CatalogueCommand {
 public:
  Sealvault() : CatalogueCommand("SEALVAULT") {}
};

class SealvaultAccounts : public CatalogueCommand {
 public:
  SealvaultAccounts() : CatalogueCommand("SEALVAULTACCOUNTS") {}
};

class SealvaultKey : public CatalogueCommand {
 public:
  SealvaultKey() : CatalogueCommand("SEALVAULTKEY") {}
};

class Modify : public Create {
 public:
  Modify() : Create("MODIFY") {}
};

class PreserveCache : public CatalogueCommand {
 public:
  PreserveCache() : CatalogueCommand("PRESERVECACHE") {}
};

class ResetStatisticsCounters : public CatalogueCommand {
 public:
  ResetStatisticsCounters() : CatalogueCommand("RESETSTATISTICSCOUNTERS") {}
};

class SetAlarm : public CatalogueCommand {
 public:
  SetAlarm() : CatalogueCommand("SETALARM") {}
};

class SetArrayParam : public CatalogueCommand {
 public:
  SetArrayParam() : CatalogueCommand("SETARRAYPARAM") {}
};

class SetBiosParams : public CatalogueCommand {
 public:
  SetBiosParams() : CatalogueCommand("SETBIOSPARAMS") {}
};

class SetBoot : public CatalogueCommand {
 public:
  SetBoot() : CatalogueCommand("SETBOOT") {}
};

class SetCache : public CatalogueCommand {
 public:
  SetCache() : CatalogueCommand("SETCACHE") {}
};

class SetConfig : public CatalogueCommand {
 public:
  SetConfig() : CatalogueCommand("SETCONFIG") {}
};

class SetConnectorMode : public CatalogueCommand {
 public:
  SetConnectorMode() : CatalogueCommand("SETCONNECTORMODE") {}
};

class SetFunctionalMode : public CatalogueCommand {
 public:
  SetFunctionalMode() : CatalogueCommand("SETCONTROLLERMODE") {}
};

class SetControllerParam : public CatalogueCommand {
 public:
  SetControllerParam() : CatalogueCommand("SETCONTROLLERPARAM") {}
};

class SetCustomMode : public CatalogueCommand {
 public:
  SetCustomMode() : CatalogueCommand("SETCUSTOMMODE") {}
};

class SetLogicalDeviceParam : public CatalogueCommand {
 public:
  SetLogicalDeviceParam() : CatalogueCommand("SETLOGICALDEVICEPARAM") {}
};

class SetQuickstow : public CatalogueCommand {
 public:
  SetQuickstow() : CatalogueCommand("SETQUICKSTOW") {}
};

class SetMonitorLogSeverity : public CatalogueCommand {
 public:
  SetMonitorLogSeverity() : CatalogueCommand("SETMONITORLOGSEVERITY") {}
};

class SetName : public CatalogueCommand {
 public:
  SetName() : CatalogueCommand("SETNAME") {}
};

class SetNCQ : public CatalogueCommand {
 public:
  SetNCQ() : CatalogueCommand("SETNCQ") {}
};

class SetObsiConfig : public CatalogueCommand {
 public:
  SetObsiConfig() : CatalogueCommand("SETOBSICONFIG") {}
};

class SetPerform : public CatalogueCommand {
 public:
  SetPerform() : CatalogueCommand("SETPERFORM") {}
};

class SetPhy : public CatalogueCommand {
 public:
  SetPhy() : CatalogueCommand("SETPHY") {}
};

class SetPower : public CatalogueCommand {
 public:
  SetPower() : CatalogueCommand("SETPOWER") {}
};

class SetPriority : public CatalogueCommand {
 public:
  SetPriority() : CatalogueCommand("SETPRIORITY") {}
};

class SetState : public CatalogueCommand {
 public:
  SetState() : CatalogueCommand("SETSTATE") {}
};

class SetStatisticDataCollection : public CatalogueCommand {
 public:
  SetStatisticDataCollection() : CatalogueCommand("SETSTATSDATACOLLECTION") {}
};

class SmartStats : public CatalogueCommand {
 public:
  SmartStats() : CatalogueCommand("SMARTSTATS") {}
};

class Smp : public CatalogueCommand {
 public:
  Smp() : CatalogueCommand("SMP") {}
};

class SplitMirror : public CatalogueCommand {
 public:
  SplitMirror() : CatalogueCommand("SPLITMIRROR") {}
};

class Task : public CatalogueCommand {
 public:
  Task() : CatalogueCommand("TASK") {}
};

class SaveCustomDefaults : public CatalogueCommand {
 public:
  SaveCustomDefaults() : CatalogueCommand("SAVECUSTOMDEFAULTS") {}
};

class Uninit : public CatalogueCommand {
 public:
  Uninit() : CatalogueCommand("UNINIT") {}
};

class VerifyWrite : public CatalogueCommand {
 public:
  VerifyWrite() : CatalogueCommand("VERIFYWRITE") {}
};

}  // namespace velkor::cli
