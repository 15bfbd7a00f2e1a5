// Usage texts of every command, one function per keyword.
#pragma once

#include <string>

#include "velkor/cli/commands/UsageText.h"

namespace velkor::cli::usage {

// Information, log and configuration-file commands.
std::string getConfig(const UsageContext& c);
std::string getConfigJson(const UsageContext& c);
std::string getXml(const UsageContext& c);
std::string getStatus(const UsageContext& c);
std::string getVersion(const UsageContext& c);
std::string list(const UsageContext& c);
std::string getLogs(const UsageContext& c);
std::string getException(const UsageContext& c);
std::string getSmartStats(const UsageContext& c);
std::string smartStats(const UsageContext& c);
std::string uartLog(const UsageContext& c);
std::string saveSupportArchive(const UsageContext& c);
std::string saveConfig(const UsageContext& c);
std::string playConfig(const UsageContext& c);
std::string backup(const UsageContext& c);
std::string restore(const UsageContext& c);
// Logical-drive and array commands.
std::string create(const UsageContext& c);
std::string deleteCommand(const UsageContext& c);
std::string modify(const UsageContext& c);
std::string setName(const UsageContext& c);
std::string setBoot(const UsageContext& c);
std::string splitMirror(const UsageContext& c);
std::string setArrayParam(const UsageContext& c);
std::string setLogicalDeviceParam(const UsageContext& c);
// Task, priority and cache commands.
std::string task(const UsageContext& c);
std::string setPriority(const UsageContext& c);
std::string setCache(const UsageContext& c);
std::string preserveCache(const UsageContext& c);
std::string setQuickstow(const UsageContext& c);
std::string quickstowWriteCache(const UsageContext& c);
// Physical-device, state and expander commands.
std::string setState(const UsageContext& c);
std::string uninit(const UsageContext& c);
std::string identify(const UsageContext& c);
std::string requery(const UsageContext& c);
std::string rescan(const UsageContext& c);
std::string passthrough(const UsageContext& c);
std::string ataPassword(const UsageContext& c);
std::string setPhy(const UsageContext& c);
std::string phyErrorLog(const UsageContext& c);
std::string smp(const UsageContext& c);
std::string expanderList(const UsageContext& c);
std::string slotConfig(const UsageContext& c);
// The controller parameter command.
std::string setControllerParam(const UsageContext& c);
// Controller mode, performance and power commands.
std::string setControllerMode(const UsageContext& c);
std::string setConnectorMode(const UsageContext& c);
std::string setCustomMode(const UsageContext& c);
std::string getPerform(const UsageContext& c);
std::string setPerform(const UsageContext& c);
std::string setPower(const UsageContext& c);
std::string fairness(const UsageContext& c);
std::string errorTunable(const UsageContext& c);
std::string setBiosParams(const UsageContext& c);
std::string bootDevice(const UsageContext& c);
// Controller switch and maintenance commands.
std::string setAlarm(const UsageContext& c);
std::string setNcq(const UsageContext& c);
std::string copyback(const UsageContext& c);
std::string failover(const UsageContext& c);
std::string consistencyCheck(const UsageContext& c);
std::string verifyWrite(const UsageContext& c);
std::string setStatsDataCollection(const UsageContext& c);
std::string resetStatisticsCounters(const UsageContext& c);
std::string setMonitorLogSeverity(const UsageContext& c);
std::string setConfig(const UsageContext& c);
std::string saveCustomDefaults(const UsageContext& c);
std::string clearNvsRam(const UsageContext& c);
std::string setObsiConfig(const UsageContext& c);
std::string getObsiConfig(const UsageContext& c);
std::string backupUnit(const UsageContext& c);
// Firmware and image commands.
std::string romUpdate(const UsageContext& c);
std::string imageUpdate(const UsageContext& c);
std::string expanderUpgrade(const UsageContext& c);
std::string seeprom(const UsageContext& c);
std::string cpld(const UsageContext& c);
std::string reset(const UsageContext& c);
std::string mfgUpdate(const UsageContext& c);
std::string buFlashUpdate(const UsageContext& c);
// Sealvault commands.
std::string sealvault(const UsageContext& c);
std::string sealvaultAccounts(const UsageContext& c);
std::string sealvaultKey(const UsageContext& c);

}  // namespace velkor::cli::usage
