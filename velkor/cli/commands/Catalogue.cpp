#include "velkor/cli/commands/Catalogue.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/commands/Usages.h"

namespace velkor::cli {

namespace {

bool secondLine() { return controllerType == 2 || controllerType == 5; }
bool hbaOnly() { return controllerMode == 3; }
bool runsAsPro() { return strcasecmp(appName, "velkor-pro") == 0; }

bool never(const HideInput&) { return false; }
bool always(const HideInput&) { return true; }
bool onSecondLine(const HideInput&) { return secondLine(); }
bool inHbaMode(const HideInput&) { return hbaOnly(); }
bool onSecondLineOrHba(const HideInput&) { return secondLine() || hbaOnly(); }
bool onSoftwareRaid(const HideInput&) { return isControllerSWRAID; }
bool secondLineNotPro(const HideInput&) { return secondLine() && !runsAsPro(); }
bool hbaOrSoftwareRaid(const HideInput&) { return hbaOnly() || isControllerSWRAID; }
bool secondLineHbaOrSoftwareRaid(const HideInput&) {
  return (secondLine() && hbaOnly()) || isControllerSWRAID;
}
bool secondLineInHba(const HideInput&) { return secondLine() && hbaOnly(); }
bool seepromHidden(const HideInput&) {
  return controllerType > 1 && (isControllerSWRAID || !runsAsPro());
}
bool firstFamilyOrHba(const HideInput&) { return controllerType == 1 || hbaOnly(); }
bool firstFamilyInHba(const HideInput&) { return hbaOnly() && controllerType == 1; }
bool quickstowHidden(const HideInput&) {
  return controllerType == 2 || hbaOnly() || isControllerSWRAID;
}
bool splitMirrorHidden(const HideInput&) {
  return controllerType == 1 || hbaOnly() || isControllerSWRAID;
}
bool notPro(const HideInput&) { return !runsAsPro(); }

bool anyControllerHas(const ControllerFacts& facts, const char* feature) {
  for (long index : facts.controllers()) {
    if (facts.feature(index, feature) == 1) return true;
  }
  return false;
}

// True when every controller (or none at all) has connectors of one mode.
bool allConnectorsOneMode(const ControllerFacts& facts) {
  for (long index : facts.controllers()) {
    if (!facts.connectorHasOneMode(index)) return false;
  }
  return true;
}

bool powerHidden(const HideInput& in) {
  if (in.facts != nullptr) {
    if (in.adapter < 0) return !anyControllerHas(*in.facts, "featPowerModeSupport");
    if (in.facts->exists(in.adapter) && in.facts->feature(in.adapter, "featPowerModeSupport") != 1)
      return true;
  }
  if ((hbaOnly() && controllerType == 1) || controllerType == 2) return true;
  return isControllerSWRAID;
}

bool connectorHidden(const HideInput& in) {
  if (isControllerSWRAID) return true;
  if (in.facts == nullptr) {
    if (controllerType == 1) return true;
    return hbaOnly() && !isConnectorModeModifySupported;
  }
  if (in.adapter < 0) return allConnectorsOneMode(*in.facts);
  if (in.facts->exists(in.adapter) && in.facts->connectorHasOneMode(in.adapter)) return true;
  if (controllerType == 1) return true;
  return hbaOnly() && !isConnectorModeModifySupported;
}

bool controllerModeHidden(const HideInput& in) {
  if (isControllerSWRAID) return true;
  if (in.facts != nullptr) {
    if (in.adapter < 0) return allConnectorsOneMode(*in.facts);
    if (in.facts->exists(in.adapter) && in.facts->connectorHasOneMode(in.adapter)) return true;
  }
  if (secondLine()) return isConnectorModeModifySupported;
  return false;
}

bool encryptionHidden(const HideInput& in) {
  if (in.facts != nullptr) {
    if (in.adapter < 0) return !anyControllerHas(*in.facts, "featEncryptionSupport");
    if (in.facts->exists(in.adapter) && in.facts->feature(in.adapter, "featEncryptionSupport") != 1)
      return true;
  }
  if (controllerType == 5) return isControllerSWRAID;
  return true;
}

using S = MenuShape;

const CatalogueEntry kCatalogue[] = {
    {"AtaPassword", "ATAPASSWORD", "setting password on a SATA physical device", S::kStandard,
     never, usage::ataPassword},
    {"Backup", "BACKUP", "saves the current configuration to a file", S::kStandard, always,
     usage::backup},
    {"BackupUnit", "BACKUPUNIT", "operations for Backup unit", S::kStandard, onSecondLine,
     usage::backupUnit},
    {"BootDevice", "BOOTDEVICE", "sets the controller boot device ", S::kStandard, always,
     usage::bootDevice},
    {"BuFlashUpdate", "BUFLASHUPDATE", "updates backup unit flash", S::kNoLead23, always,
     usage::buFlashUpdate},
    {"ClearNvsRam", "CLEARNVSRAM", "clears the SAS NVSRAM layout for the controller", S::kStandard,
     always, usage::clearNvsRam},
    {"DataScrub", "CONSISTENCYCHECK", "toggles the controller background consistency check mode",
     S::kStandard, inHbaMode, usage::consistencyCheck},
    {"Copyback", "COPYBACK", "toggles controller copy back mode", S::kStandard, onSecondLineOrHba,
     usage::copyback},
    {"Cpld", "CPLD", "performs operations regarding CPLD", S::kStandard, onSecondLine, usage::cpld},
    {"Create", "CREATE", "creates a logical device", S::kStandard, inHbaMode, usage::create},
    {"Delete", "DELETE", "deletes one or more logical devices", S::kStandard, inHbaMode,
     usage::deleteCommand},
    {"ErrorTunable", "ERRORTUNABLE", "sets error tunable profiles on the controller", S::kStandard,
     onSecondLine, usage::errorTunable},
    {"ExpanderList", "EXPANDERLIST", "lists the expanders connected to the controller",
     S::kStandard, onSoftwareRaid, usage::expanderList},
    {"ExpanderUpgrade", "EXPANDERUPGRADE", "updates expander firmware", S::kStandard,
     onSoftwareRaid, usage::expanderUpgrade},
    {"FailOver", "FAILOVER", "toggles the controller automatic failover mode", S::kStandard,
     onSecondLineOrHba, usage::failover},
    {"Fairness", "FAIRNESS", "modifies fairness modes and parameters on the controller", S::kWide31,
     always, usage::fairness},
    {"GetConfig", "GETCONFIG", "prints controller information", S::kStandard, never,
     usage::getConfig},
    {"GetException", "GETEXCEPTION", "gets exceptions on controller,logical and physical devices",
     S::kStandard, secondLineNotPro, usage::getException},
    {"GetLogs", "GETLOGS", "gets controller log information", S::kStandard, never, usage::getLogs},
    {"GetObsiConfig", "GETOBSICONFIG", "gets the OBSI configuration", S::kObsi, always,
     usage::getObsiConfig},
    {"GetPerform", "GETPERFORM", "gets the parameters for a performance mode", S::kStandard,
     onSecondLine, usage::getPerform},
    {"GetSmartStats", "GETSMARTSTATS", "gets the SMART statistics", S::kStandard, never,
     usage::getSmartStats},
    {"GetStatus", "GETSTATUS", "displays the status of running tasks", S::kStandard, never,
     usage::getStatus},
    {"GetVersions", "GETVERSION", "prints version information for all controllers", S::kStandard,
     never, usage::getVersion},
    {"GetXML", "GETXML", "returns XML'ized controller info", S::kStandard, always, usage::getXml},
    {"GetConfigJSON", "GETCONFIGJSON", "returns JSON'ized controller info", S::kStandard, always,
     usage::getConfigJson},
    {"Identify", "IDENTIFY", "blinks LEDS on device(s) connected to a controller", S::kStandard,
     never, usage::identify},
    {"ImageUpdate", "IMAGEUPDATE", "update physical device firmware", S::kStandard, never,
     usage::imageUpdate},
    {"QuickstowWrite", "QUICKSTOWWRITECACHE", "toggles controller Quickstow writecache mode",
     S::kWide28, always, usage::quickstowWriteCache},
    {"MfgUpdate", "MFGUPDATE", "updates manufacturing sector on the controller", S::kNoLead23,
     always, usage::mfgUpdate},
    {"List", "LIST", "lists all controllers connected to the system", S::kStandard, never,
     usage::list},
    {"Sealvault", "SEALVAULT", "sets up Sealvault feature for controller", S::kStandard,
     encryptionHidden, usage::sealvault},
    {"SealvaultAccounts", "SEALVAULTACCOUNTS", "Sealvault account related operations", S::kStandard,
     encryptionHidden, usage::sealvaultAccounts},
    {"SealvaultKey", "SEALVAULTKEY", "modifies Sealvault related keys", S::kStandard,
     encryptionHidden, usage::sealvaultKey},
    {"Modify", "MODIFY", "performs RAID Level Migration or Online Capacity Expansion", S::kStandard,
     hbaOrSoftwareRaid, usage::modify},
    {"Passthrough", "PASSTHROUGH", "sends a passthrough SCSI command to a device", S::kStandard,
     always, usage::passthrough},
    {"PhyErrorLog", "PHYERRORLOG",
     "displays PHY error logs for controller or device or an expander PHY", S::kStandard, never,
     usage::phyErrorLog},
    {"PlayConfig", "PLAYCONFIG", "applies the configurations on controller(s) from input XML",
     S::kStandard, never, usage::playConfig},
    {"PreserveCache", "PRESERVECACHE", "changes the cache preservation settings on the controller",
     S::kStandard, onSecondLine, usage::preserveCache},
    {"Requery", "REQUERY", "requeries the devices to get updated firmware information ",
     S::kTrailingBlank, always, usage::requery},
    {"Rescan", "RESCAN", "checks for new or removed drives", S::kStandard, never, usage::rescan},
    {"Reset", "RESET", "resets a .kfi updated controller, avoiding required reboot", S::kStandard,
     always, usage::reset},
    {"ResetStatisticsCounters", "RESETSTATISTICSCOUNTERS",
     "resets the controller statistics counters", S::kStandard, secondLineHbaOrSoftwareRaid,
     usage::resetStatisticsCounters},
    {"Restore", "RESTORE", "restores a configuration from a saved file", S::kStandard, always,
     usage::restore},
    {"RomUpdate", "ROMUPDATE", "updates controller firmware", S::kStandard, onSoftwareRaid,
     usage::romUpdate},
    {"SaveConfig", "SAVECONFIG", "saves the controller(s) information in a XML file", S::kStandard,
     never, usage::saveConfig},
    {"SaveSupportArchive", "SAVESUPPORTARCHIVE", "saves the support archive ", S::kStandard, never,
     usage::saveSupportArchive},
    {"Seeprom", "SEEPROM", "updates the SEEPROM on the controller", S::kStandard, seepromHidden,
     usage::seeprom},
    {"SetAlarm", "SETALARM", "controls the controller alarm, if present", S::kStandard,
     onSecondLine, usage::setAlarm},
    {"SetArrayParam", "SETARRAYPARAM", "sets the parameters of an array", S::kStandard,
     firstFamilyOrHba, usage::setArrayParam},
    {"SetBiosParams", "SETBIOSPARAMS", "changes adapter BIOS settings", S::kStandard, onSecondLine,
     usage::setBiosParams},
    {"SetBoot", "SETBOOT", "marks a physical or device bootable", S::kStandard, firstFamilyInHba,
     usage::setBoot},
    {"SetCache", "SETCACHE", "adjusts physical or logical device cache mode", S::kStandard,
     inHbaMode, usage::setCache},
    {"SetConfig", "SETCONFIG", "restores the default configuration", S::kStandard, never,
     usage::setConfig},
    {"SetConnectorMode", "SETCONNECTORMODE", "changes connector mode settings ", S::kTabBeforeBar,
     connectorHidden, usage::setConnectorMode},
    {"SetFunctionalMode", "SETCONTROLLERMODE", "changes controller mode settings", S::kStandard,
     controllerModeHidden, usage::setControllerMode},
    {"SetControllerParam", "SETCONTROLLERPARAM", "sets the parameters of the controller",
     S::kStandard, never, usage::setControllerParam},
    {"SetCustomMode", "SETCUSTOMMODE", "sets the parameters for user defined mode", S::kStandard,
     onSecondLine, usage::setCustomMode},
    {"SetLogicalDeviceParam", "SETLOGICALDEVICEPARAM", "sets the parameters of logical device(s)",
     S::kStandard, always, usage::setLogicalDeviceParam},
    {"SetQuickstow", "SETQUICKSTOW", "adjusts Quickstow settings for or logical device",
     S::kStandard, quickstowHidden, usage::setQuickstow},
    {"SetMonitorLogSeverity", "SETMONITORLOGSEVERITY",
     "sets the controller's monitor log severity level", S::kWide31, always,
     usage::setMonitorLogSeverity},
    {"SetName", "SETNAME", "renames a logical device given its logical device number", S::kStandard,
     inHbaMode, usage::setName},
    {"SetNCQ", "SETNCQ", "toggles the controller NCQ status", S::kStandard, onSecondLine,
     usage::setNcq},
    {"SetObsiConfig", "SETOBSICONFIG", "sets the OBSI configuration", S::kObsi, always,
     usage::setObsiConfig},
    {"SetPerform", "SETPERFORM", "changes adapter settings based on application", S::kStandard,
     secondLineInHba, usage::setPerform},
    {"SetPhy", "SETPHY", "reconfigures the phy settings", S::kStandard, onSecondLine,
     usage::setPhy},
    {"SetPower", "SETPOWER", "power settings for controller or logical device", S::kStandard,
     powerHidden, usage::setPower},
    {"SetPriority", "SETPRIORITY", "changes specific task priority settings on controller",
     S::kStandard, secondLineInHba, usage::setPriority},
    {"SetState", "SETSTATE", "sets the state of a logical device", S::kStandard, never,
     usage::setState},
    {"SetStatisticDataCollection", "SETSTATSDATACOLLECTION",
     "toggles the controller statistics data collection modes", S::kStandard,
     secondLineHbaOrSoftwareRaid, usage::setStatsDataCollection},
    {"SlotConfig", "SLOTCONFIG", "lists devices attached to each slot in an enclosure",
     S::kStandard, onSoftwareRaid, usage::slotConfig},
    {"SmartStats", "SMARTSTATS", "displays SMARTSTATS for a single drive in SMART table format",
     S::kStandard, always, usage::smartStats},
    {"Smp", "SMP", "sends SMP commands to expander", S::kStandard, onSoftwareRaid, usage::smp},
    {"SplitMirror", "SPLITMIRROR", "manages splitting and backup of a mirror array", S::kStandard,
     splitMirrorHidden, usage::splitMirror},
    {"Task", "TASK", "performs a task which is applicable on a physical or logical device",
     S::kStandard, secondLineInHba, usage::task},
    {"SaveCustomDefaults", "SAVECUSTOMDEFAULTS",
     "save customer configurable settings as defaults and load on NVSRAM CRC error.", S::kStandard,
     always, usage::saveCustomDefaults},
    {"UART", "UARTLOG", "displays UART log via console and sets its controls on the controllers",
     S::kStandard, notPro, usage::uartLog},
    {"Uninit", "UNINIT", "uninitializes the physical devices which are raw or ready", S::kStandard,
     never, usage::uninit},
    {"VerifyWrite", "VERIFYWRITE", "toggles verify write feature on the controller", S::kStandard,
     onSecondLine, usage::verifyWrite},
};

std::string padded(const char* keyword, size_t width) {
  std::string s(keyword);
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

}  // namespace

const CatalogueEntry* catalogue() { return kCatalogue; }
size_t catalogueSize() { return sizeof kCatalogue / sizeof kCatalogue[0]; }

const CatalogueEntry* findCatalogueEntry(const char* keyword) {
  if (keyword == nullptr) return nullptr;
  for (const CatalogueEntry& e : kCatalogue) {
    if (strcasecmp(e.keyword, keyword) == 0) return &e;
  }
  return nullptr;
}

std::string menuLine(const CatalogueEntry& e) {
  switch (e.shape) {
    case MenuShape::kObsi:
      return padded(e.keyword, 23) + "|\t" + e.description + "\n";
    case MenuShape::kNoLead23:
      return padded(e.keyword, 23) + "| " + e.description + "\n";
    case MenuShape::kWide31:
      return " " + padded(e.keyword, 31) + "| " + e.description + "\n";
    case MenuShape::kWide28:
      return " " + padded(e.keyword, 28) + "| " + e.description + "\n";
    case MenuShape::kTabBeforeBar:
      return std::string(" ") + e.keyword + "\t | " + e.description + "\n";
    case MenuShape::kTrailingBlank:
      return " " + padded(e.keyword, 24) + "| " + e.description + "\n ";
    case MenuShape::kStandard:
      break;
  }
  return " " + padded(e.keyword, 24) + "| " + e.description + "\n";
}

}  // namespace velkor::cli
