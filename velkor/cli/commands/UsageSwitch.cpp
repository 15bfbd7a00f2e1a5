// Usage of the controller switch and maintenance commands.
#include "velkor/cli/commands/Usages.h"

namespace velkor::cli::usage {

namespace {

// The combined text adds " Some controllers..." after the description, the
// second-line text ends with the not-supported note, the first family has
// neither. Returns false when no variant applies.
bool supportVariant(const UsageContext& c) {
  return c.controllerType == 0 || c.controllerType == 1 || c.secondLine();
}

void afterDescription(UsageText& t, const UsageContext& c) {
  if (c.controllerType == 0) t.someControllers().blank();
}

void atEnd(UsageText& t, const UsageContext& c) {
  if (c.secondLine()) t.blank().notSupported();
}

}  // namespace

std::string setAlarm(const UsageContext& c) {
  if (!supportVariant(c)) return "";
  UsageText t;
  t.usage("SETALARM <Controller#> <on|off|silence|test> [nologs]")
      .usage("SETALARM <Controller#> <Channel#> <Device#> <on|off|silence|test> [nologs]")
      .example("VELKOR SETALARM 1 silence");
  t.separator().description(
      "Sets the state of the controller's or an enclosure's audible alarm, if present.");
  afterDescription(t, c);
  t.param("on", "enables the alarm")
      .param("off", "disables the alarm")
      .param("silence", "silences the sounding alarm")
      .param("test", "triggers the alarm")
      .param("Channel# Device#", "the enclosure whose alarm is set");
  atEnd(t, c);
  return t.str();
}

std::string setNcq(const UsageContext& c) {
  if (!supportVariant(c)) return "";
  UsageText t;
  t.usage("SETNCQ <Controller#> <NCQ mode> [nologs]").example("VELKOR SETNCQ 1 Enable");
  t.separator().description("Sets the controller's native command queuing.");
  afterDescription(t, c);
  t.param("NCQ mode", "Enable or Disable");
  atEnd(t, c);
  return t.str();
}

std::string copyback(const UsageContext& c) {
  if (!supportVariant(c)) return "";
  UsageText t;
  t.usage("COPYBACK <Controller#> <on|off> [nologs]").example("VELKOR COPYBACK 1 on");
  t.separator().description(
      "Toggles copy-back mode, which keeps the drives in the slot order they had before a "
      "rebuild.");
  afterDescription(t, c);
  t.param("on|off", "turns copy-back mode on or off");
  atEnd(t, c);
  return t.str();
}

std::string failover(const UsageContext& c) {
  if (!supportVariant(c)) return "";
  UsageText t;
  t.usage("FAILOVER <Controller#> <on/off> [nologs]").example("VELKOR FAILOVER 1 on");
  t.separator().description("Toggles the controller's automatic failover mode.");
  afterDescription(t, c);
  t.param("on/off", "turns automatic failover on or off");
  atEnd(t, c);
  return t.str();
}

std::string consistencyCheck(const UsageContext& c) {
  UsageText t;
  const char* parallel = "CONSISTENCYCHECK <Controller#> PARALLELCOUNT <Count> ";
  const char* notify = "CONSISTENCYCHECK <Controller#> EVENTNOTIFY <Enable | Disable> ";
  const char* repair =
      "CONSISTENCYCHECK <Controller#> INCONSISTENCYREPAIRPOLICY <Enable | "
      "Disable> ";
  if (c.controllerType == 0) {
    t.usage("CONSISTENCYCHECK <Controller#> <On [Delay]|Off|Period <Days>> [noprompt] [nologs]")
        .usage(parallel)
        .usage(notify)
        .usage(repair);
  } else if (c.controllerType == 1) {
    t.usage("CONSISTENCYCHECK <Controller#> <On|Off|Period <Days>> [noprompt] [nologs]");
  } else if (c.secondLine()) {
    t.usage("CONSISTENCYCHECK <Controller#> <On [Delay]|Off> [noprompt] [nologs]")
        .usage(parallel)
        .usage(notify)
        .usage(repair);
  } else {
    return "";
  }
  t.example("VELKOR CONSISTENCYCHECK 1 On");
  t.separator().description("Toggles the background consistency check and sets its parameters.");
  t.param("On", "turns the check on");
  if (c.controllerType != 1) {
    t.param("Delay", "the controller idle time in seconds, 0 to 30, after which the")
        .more("check starts");
    if (c.secondLine()) {
      t.more("without a delay the mode becomes HIGH, with one it becomes IDLE");
    }
  }
  t.param("Off", c.secondLine() ? "sets the mode to disabled" : "turns the check off");
  if (!c.secondLine()) {
    t.param("Period", "the number of days for one check cycle, 10 (quick) to 365 (slow);")
        .more("turns the check on");
  }
  if (c.controllerType != 1) {
    t.param("PARALLELCOUNT", "the number of parallel checks; 1 disables parallel checking")
        .param("EVENTNOTIFY", "enables or disables inconsistency events and serial debug")
        .more("messages for mirrored volumes")
        .param("INCONSISTENCYREPAIRPOLICY", "enables or disables the alternate inconsistency")
        .more("repair policy for RAID 6 and RAID 60 logical drives");
  }
  t.param("noprompt", "no confirmation is asked");
  return t.str();
}

std::string verifyWrite(const UsageContext&) {
  UsageText t;
  t.usage("VERIFYWRITE <Controller#>  <ENABLE | DISABLE> [nologs]");
  t.separator().description("Enables or disables the controller's verify-write feature.");
  return t.str();
}

std::string setStatsDataCollection(const UsageContext& c) {
  if (!supportVariant(c)) return "";
  UsageText t;
  t.usage("SETSTATSDATACOLLECTION <Controller#> <STATSDATACOLLECTIONMODE> [nologs]")
      .example("VELKOR SETSTATSDATACOLLECTION 1 Enable");
  t.separator().description("Sets the controller's statistics data collection.");
  afterDescription(t, c);
  t.param("STATSDATACOLLECTIONMODE", "Enable or Disable");
  return t.str();
}

std::string resetStatisticsCounters(const UsageContext& c) {
  UsageText t;
  t.usage("RESETSTATISTICSCOUNTERS<Controller#> [nologs]")
      .example("VELKOR RESETSTATISTICSCOUNTERS 1");
  t.separator().description("Resets the controller's statistics counters.");
  if (c.secondLine()) t.blank();
  return t.str();
}

std::string setMonitorLogSeverity(const UsageContext& c) {
  UsageText t;
  t.usage("SETMONITORLOGSEVERITY <Controller#> <Severity Level#>")
      .example("VELKOR SETMONITORLOGSEVERITY 1 3");
  t.separator().description("Sets the severity level up to which the controller logs events.");
  t.param("Severity Level#", "0 : Emergency")
      .more("1 : Alert")
      .more("2 : Critical")
      .more("3 : Error")
      .more("4 : Warning")
      .more("5 : Notice")
      .more("6 : Information")
      .more("7 : Debug")
      .blank()
      .line(" To log events up to level 1 (ALERT):")
      .line("   VELKOR SETMONITORLOGSEVERITY <Controller#> 1");
  if (c.secondLine()) t.blank().notSupported();
  return t.str();
}

std::string setConfig(const UsageContext& c) {
  UsageText t;
  bool sealvault = c.namedFeature("featEncryptionSupport");
  if (sealvault) {
    t.usage("SETCONFIG <Controller#> <DEFAULT | CLEARSEALVAULTCONFIG> [noprompt] [nologs]");
  } else {
    t.usage("SETCONFIG <Controller#> <DEFAULT> [noprompt] [nologs]");
  }
  t.example("VELKOR SETCONFIG 1 DEFAULT");
  t.separator().description("Resets or clears the controller's configuration.");
  t.param("DEFAULT", "resets the controller's configuration: logical drives are deleted")
      .more("and hard drives return to the ready state");
  if (sealvault) {
    t.param("CLEARSEALVAULTCONFIG", "clears all secrets, keys and passwords from the")
        .more("controller, the crypto user's password included, and returns")
        .more("it to the factory-new state");
  }
  t.param("noprompt", "no confirmation is asked");
  return t.str();
}

std::string saveCustomDefaults(const UsageContext&) {
  UsageText t;
  t.usage("SAVECUSTOMDEFAULTS <Controller#> <ENABLE | DISABLE | APPLY> [noprompt] [nologs]")
      .example("VELKOR SAVECUSTOMDEFAULTS 1 APPLY");
  t.separator().description(
      "Saves customer settings as defaults, to be loaded after an NVSRAM CRC error.");
  t.param("ENABLE", "after an NVSRAM CRC error the firmware restores the customer defaults")
      .param("DISABLE", "the factory state: the firmware restores the factory defaults")
      .param("APPLY", "the current controller settings are committed to the customer-default")
      .more("region and become the customer defaults")
      .param("noprompt", "no confirmation is asked");
  return t.str();
}

std::string clearNvsRam(const UsageContext& c) {
  if (!supportVariant(c)) return "";
  UsageText t;
  t.usage("CLEARNVSRAM <Controller#> [nologs]").example("VELKOR CLEARNVSRAM 1");
  t.separator().description("Clears the controller's SAS NVSRAM layout.");
  if (c.controllerType == 0) t.someControllers();
  if (c.controllerType == 2) t.notSupported();
  return t.str();
}

std::string setObsiConfig(const UsageContext&) {
  UsageText t;
  t.led(" Usage:  ", "SETOBSICONFIG <Controller#> FREQUENCY <frequency> [noprompt]")
      .led(" Usage:  ", "SETOBSICONFIG <Controller#> CLOCKSTRETCH <clockstretch> [noprompt]")
      .led(" Usage:  ", "SETOBSICONFIG <Controller#> SLAVEADDRESS <slave address> [noprompt]")
      .led(" Usage:  ", "SETOBSICONFIG <Controller#> OBSI <enable/disable> [noprompt]")
      .example("VELKOR SETOBSICONFIG 1 FREQUENCY 2");
  t.separator().description("Sets one OBSI setting of the controller.");
  t.param("FREQUENCY", "0 : disabled (default)")
      .more("1 : 10 kHz")
      .more("2 : 100 kHz")
      .more("3 : 400 kHz")
      .more("4 : 800 kHz")
      .more("(some controllers do not support every level)")
      .param("CLOCKSTRETCH", "enable or disable")
      .param("SLAVEADDRESS", "a hexadecimal address from 0x00 to 0xFF")
      .param("OBSI", "enables or disables the interface");
  return t.str();
}

std::string getObsiConfig(const UsageContext&) {
  UsageText t;
  t.led(" Usage:  ", "GETOBSICONFIG <Controller#>").led(" Exampele: ", "VELKOR GETOBSICONFIG 1");
  t.separator().description("Prints the controller's OBSI configuration.");
  return t.str();
}

std::string backupUnit(const UsageContext&) {
  UsageText t;
  t.usage("BACKUPUNIT <Controller#>  RESET [nologs]");
  t.separator().description("Operations on the cache backup unit.");
  t.param("RESET", "resets the backup unit");
  t.blank().line("Some controllers do not support this operation.");
  return t.str();
}

}  // namespace velkor::cli::usage
