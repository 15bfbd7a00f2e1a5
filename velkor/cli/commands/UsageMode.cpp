// Usage of the controller mode, performance and power commands.
#include "velkor/cli/commands/Usages.h"

namespace velkor::cli::usage {

namespace {

// 0 combined, 1 first family, 2 second line, -1 none.
int threeWay(const UsageContext& c) {
  if (c.controllerType == 0) return 0;
  if (c.controllerType == 1) return 1;
  if (c.secondLine()) return 2;
  return -1;
}

void performanceModes(UsageText& t) {
  t.param("Performance Mode", "1 : Default/Dynamic")
      .more("2 : OLTP/Database")
      .more("3 : Big Block Bypass")
      .more("4 : User defined");
}

}  // namespace

std::string setControllerMode(const UsageContext& c) {
  int v = threeWay(c);
  if (v < 0) return "";
  UsageText t;
  t.usage("SETCONTROLLERMODE <Controller#> <Controller Mode> [nologs]")
      .example("VELKOR SETCONTROLLERMODE 1 2");
  t.separator().description("Changes the controller's mode.");
  if (v == 0) t.line(" Some controllers do not support all modes listed below.").blank();
  if (v == 2) {
    t.param("Controller Mode", "2 : HBA Mode").more("3 : RAID: Hide RAW").more("5 : Mixed");
  } else {
    t.param("Controller Mode", "0 : RAID: Expose RAW")
        .more("1 : Auto Volume Mode")
        .more("2 : HBA Mode")
        .more("3 : RAID: Hide RAW")
        .more("4 : Simple Volume Mode");
    if (v == 0) t.more("5 : Mixed");
  }
  return t.str();
}

std::string setConnectorMode(const UsageContext& c) {
  int v = threeWay(c);
  if (v < 0) return "";
  UsageText t;
  t.usage(
       "SETCONNECTORMODE <Controller#> <Connector #> <Functional Mode#> <Connector #> "
       "<Functional Mode#> ... [noprompt] [nologs]")
      .example("VELKOR SETCONNECTORMODE 1 0 1 1 2");
  t.separator().description(
      "Changes the functional mode of one or more connectors of a "
      "controller.");
  if (v == 0) t.someControllers().blank();
  t.param("Functional Mode#", "1 : HBA mode").more("2 : RAID: Hide RAW");
  if (v != 1) t.more("3 : Mixed");
  t.param("noprompt", "no confirmation is asked");
  if (v == 1) t.blank().notSupported();
  return t.str();
}

std::string setCustomMode(const UsageContext& c) {
  int v = threeWay(c);
  if (v < 0) return "";
  UsageText t;
  t.usage("SETCUSTOMMODE <controller#>  ENABLE  <Flag1> [Flag2 ... ]  [DISABLE Flag1 Flag2 ...] ")
      .line(std::string(37, ' ') + "[PARAMS <Field1 Value1> [Field2 Value2] ... ] [nologs]")
      .usage("SETCUSTOMMODE <controller#>    DISABLE <Flag1> [Flag2 ... ]  [nologs]")
      .usage("SETCUSTOMMODE <controller#>    PARAMS <Field1 Value1> [Field2 Value2] ...  [nologs]")
      .usage("SETCUSTOMMODE <controller#> FILE [File name] [nologs]  ")
      .example("VELKOR SETCUSTOMMODE 1 ENABLE IOSORT DYNSHARE PARAMS MAXDIRTY 50");
  t.separator().description("Sets the parameters of the user-defined performance mode.");
  if (v == 0) t.someControllers().blank();
  t.param("ENABLE/DISABLE", "lists of flags")
      .param("PARAMS", "field and value pairs")
      .param("FILE", "reads the settings from a file, by default \"PerformanceMode.cfg\"")
      .param("Flags", "REPPREFET    : CACHE_REPRESSPREFETCHING")
      .more("IOSORT       : CACHE_IO_SORTING")
      .more("INSLRU       : CACHE_INSERT_LRU")
      .more("DYNSHARE     : CACHE_DYNAMIC_SHARING")
      .more("RLOADBYPASS  : CACHE_READ_LOAD_BYPASS_VALID")
      .more("WLOADBYPASS  : CACHE_WRITE_LOAD_BYPASS_VALID")
      .more("LWRITEBYPASS : CACHE_LARGE_WRITE_BYPASS")
      .more("IOCOAL       : IO_COALESCING")
      .param("Fields", "MAXDIRTY       : CACHE_MAX_DIRTY")
      .more("DMDFLUSHTHR    : CACHE_DEMAND_FLUSH_THRESHOLD")
      .more("PAGESIZE       : CACHE_PAGE_SIZE")
      .more("RFINACTIVE     : CACHE_RESERVED_FOR_INACTIVE")
      .more("ADDWRITES      : CACHE_ADDITIONAL_WRITES")
      .more("MINFLUSHSTRIPE : CACHE_MIN_FLUSH_STRIPE")
      .more("BYPASSWRIOSIZE : CACHE_BYPASS_WRITE_IO_SIZE")
      .more("IOLIMSASHDD    : IO_LIMIT_SAS_HDD")
      .more("IOLIMSASSSD    : IO_LIMIT_SAS_SSD")
      .more("IOLIMSATAHDD   : IO_LIMIT_SATA_HDD")
      .more("IOLIMSATASSD   : IO_LIMIT_SATA_SSD");
  if (v == 0) {
    t.more("R1SEQRDLOQDTHR : RAID1_SEQUENTIAL_READ_LOW_QD_THRESHOLD")
        .more("R1SEQDETTHR    : RAID1_SEQUENTIAL_DETECTION_THRESHOLD");
  }
  if (v == 2) t.blank().notSupported();
  return t.str();
}

std::string getPerform(const UsageContext& c) {
  int v = threeWay(c);
  if (v < 0) return "";
  UsageText t;
  t.led(" Usage:  ", "GETPERFORM <controller#> [Performance Mode] [save [file name] ] [nologs]")
      .example("VELKOR GETPERFORM 1 2 save");
  t.separator().description(
      "Fetches the parameters of a performance mode, by default the current one.");
  if (v == 0) t.someControllers().blank();
  performanceModes(t);
  t.param("save", "writes the parameters to the named file, by default")
      .more("\"PerformanceMode.cfg\"");
  if (v == 2) t.blank().notSupported();
  return t.str();
}

std::string setPerform(const UsageContext& c) {
  UsageText t;
  bool modes = false;
  bool mnp = false;
  bool dpo = false;
  if (c.controllerType == 0) {
    t.usage("SETPERFORM <Controller#> <Performance Mode> [nologs]")
        .usage("SETPERFORM <Controller#> MNPDELAY <Delay> [no logs]")
        .usage("SETPERFORM <Controller#> DPO <Enable | Disable> [no logs]");
    modes = mnp = dpo = true;
  } else if (c.controllerType == 1) {
    t.usage("SETPERFORM <Controller#> <Performance Mode> [nologs]");
    modes = true;
  } else if (c.controllerType == 5 && c.swRaid) {
    t.usage("SETPERFORM <Controller#> MNPDELAY <Delay> [nologs]");
    mnp = true;
  } else if (c.secondLine()) {
    t.usage("SETPERFORM <Controller#> MNPDELAY <Delay> [nologs]")
        .usage("SETPERFORM <Controller#> DPO <Enable | Disable> [nologs]");
    mnp = dpo = true;
  } else {
    return "";
  }
  t.example(modes ? "VELKOR SETPERFORM 1 2" : "VELKOR SETPERFORM 1 MNPDELAY 60");
  t.separator().description("Changes the controller's performance mode or performance settings.");
  if (modes) performanceModes(t);
  if (mnp) t.param("MNPDELAY", "the monitor and performance delay, in minutes");
  if (dpo) t.param("DPO", "enables or disables degraded-mode performance optimization");
  return t.str();
}

std::string setPower(const UsageContext& c) {
  UsageText t;
  const std::string eight(8, ' ');
  if (c.controllerType == 0 || c.controllerType == 1) {
    t.usage("SETPOWER <Controller#> <stayawake <disable | starttime# endtime# [DAYS]>> [nologs]")
        .led(eight, "SETPOWER <Controller#> <spinup internal# external#> [nologs]")
        .led(eight,
             "SETPOWER <Controller#> LD <LD#> <disable | [slowdown st#] |  [poweroff pt#] "
             "| [verify vt#]> [nologs]")
        .led(eight, "SETPOWER <Controller#> POWERMODE <mode>");
    if (c.controllerType == 0) t.led("\t\t  ", "SETPOWER <Controller#> SURVIVALMODE <mode>");
    t.example("VELKOR SETPOWER 1 stayawake 0800 1800")
        .example("VELKOR SETPOWER 1 LD 0 slowdown 3 poweroff 5");
    t.separator().description("Changes the power-management settings.");
    t.param("stayawake", "disable, or a start and end time as HHMM and optional days")
        .more("(default every day); disable also clears the timers of a")
        .more("logical drive when LD is given")
        .param("spinup", "the largest number of internal and of external drives powered")
        .more("on at once, each 0 to 20")
        .param("LD timers", "slowdown and poweroff after 0 (never), 3, 5, 10, 20, 30, 60,")
        .more("120 or 180 minutes; verify after 0 (never), 1, 2, 3, 8, 12 or 24")
        .more("hours; the slowdown time must be less than the power-off time,")
        .more("and that less than the verify time; one, two or all three may")
        .more("be given")
        .param("POWERMODE", "1 : minimum power")
        .more("2 : balanced")
        .more("3 : maximum performance");
    if (c.controllerType == 0) {
      t.param("SURVIVALMODE", "Enable lets the controller throttle its dynamic power settings")
          .more("to their minimum when the temperature passes the warning")
          .more("threshold; Disable");
    }
    return t.str();
  }
  if (c.controllerType == 2) {
    t.usage("SETPOWER <Controller#> POWERMODE <mode>").example("VELKOR SETPOWER 1 POWERMODE 2");
    t.separator().description("Changes the power-management settings.");
    t.param("POWERMODE", "1 : minimum power").more("2 : balanced").more("3 : maximum power");
    t.blank().notSupported();
    return t.str();
  }
  if (c.controllerType == 5) {
    t.usage("SETPOWER <Controller#> POWERMODE <mode> SURVIVALMODE <mode>")
        .example("VELKOR SETPOWER 1 POWERMODE 2 SURVIVALMODE Enable");
    t.separator().description("Changes the power-management settings.");
    t.param("POWERMODE", "1 : minimum power")
        .more("2 : balanced (default)")
        .more("3 : maximum performance")
        .param("SURVIVALMODE", "Enable lets the controller throttle its dynamic power settings")
        .more("to their minimum when the temperature passes the warning")
        .more("threshold; Disable");
    t.blank().line(" * Some controller(s) do not support this mode.");
    return t.str();
  }
  return "";
}

std::string fairness(const UsageContext&) {
  UsageText t;
  t.usage("FAIRNESS <Controller#> SETMODE <FairnessMode#>")
      .usage("FAIRNESS <Controller#> GETPARAMS")
      .usage("FAIRNESS <Controller#> SETPARAMS <Param1 ParamValue1> [Param2 ParamValue2]...")
      .example("VELKOR FAIRNESS 1 SETMODE 2");
  t.separator().description("Modifies fairness modes and parameters on the controller.");
  t.param("FairnessMode#", "1 : Disabled")
      .more("2 : Default")
      .param("Param", "IOREAD256KTO512K, IOWRITE256KTO512K, IOREADABOVE512K,")
      .more("IOWRITEABOVE512K");
  return t.str();
}

std::string errorTunable(const UsageContext& c) {
  int v = threeWay(c);
  if (v < 0) return "";
  UsageText t;
  t.usage("ERRORTUNABLE <Controller#> SETPROFILE   <Profile#>")
      .usage("ERRORTUNABLE <Controller#> GETPARAMS    [Profile#] [SAVE [filename]] [noprompt]")
      .usage("ERRORTUNABLE <Controller#> CONFIGPARAMS FILE [filename]")
      .usage("ERRORTUNABLE <Controller#> CONFIGPARAMS <Param1> <Value1> [Param2] [Value2] ...")
      .example("VELKOR ERRORTUNABLE 1 SETPROFILE 2");
  t.separator().description("Sets the error-tunable profile of the controller.");
  if (v == 0) t.someControllers().blank();
  t.param("Profile#", "1 : Aggressive")
      .more("2 : Normal")
      .more("3 : Relaxed")
      .param("GETPARAMS", "reports the current profile's parameters unless a profile is named")
      .param("SAVE / FILE", "the parameter file, by default \"ErrorTunableParams.cfg\"")
      .param("Param", "MAX_ALLOWED_CRC_ERROR_COUNT, CRC_ERROR_DURATION_SEC,")
      .more("MAX_ALLOWED_NOT_READY_COUNT, MAX_ALLOWED_SEL_TIMEOUT_COUNT,")
      .more("MAX_ALLOWED_ASYNC_FREEZE_COUNT, ASYNC_FREEZE_DURATION_SEC,")
      .more("NEXUS_BUSY_DURATION_SEC, MAX_IO_TIMEOUT_SEC,")
      .more("PER_ITERATION_IO_TIMEOUT_SEC, MAX_RETRY_COUNT,")
      .more("ALLOW_BBR_ON_WRITE_FAILURE, MAX_ALLOWED_MEDIUM_ERROR_COUNT,")
      .more("MEDIUM_ERROR_DURATION_SEC");
  if (v == 2) t.blank().notSupported();
  return t.str();
}

std::string setBiosParams(const UsageContext& c) {
  UsageText t;
  t.usage("SETBIOSPARAMS <Controller#> BIOSHALTONMISSINGDRIVECOUNT <count> ")
      .usage("SETBIOSPARAMS <Controller#> DISPLAYPDONPOST [enable| disable]  ")
      .usage("SETBIOSPARAMS <Controller#> RUNTIMEBIOS [enable| disable]  ")
      .usage("SETBIOSPARAMS <Controller#> ARRAYBBSSUPPORT [enable| disable]  ")
      .usage("SETBIOSPARAMS <Controller#> BACKPLANEMODE <mode>  ")
      .example("VELKOR SETBIOSPARAMS 1 RUNTIMEBIOS enable")
      .blank();
  t.description("Changes the controller's BIOS settings.");
  t.param("BIOSHALTONMISSINGDRIVECOUNT", "the BIOS halts when this many drives are missing,")
      .more("1 to 255")
      .param("DISPLAYPDONPOST", "show physical drives in the BIOS")
      .param("RUNTIMEBIOS", "the runtime BIOS")
      .param("ARRAYBBSSUPPORT", "array-based BBS")
      .param("BACKPLANEMODE", "0 : IBPI")
      .more("1 : SGPIO")
      .more("3 : disabled");
  if (c.secondLine()) t.blank().line(" Controller(s) detected do not support this operation.");
  return t.str();
}

std::string bootDevice(const UsageContext& c) {
  UsageText t;
  if (c.controllerType != 0 && c.controllerType != 1 && !c.secondLine()) return "";
  t.usage("BOOTDEVICE <Controller#> DEVICE <Channel# ID#>[noprompt]")
      .usage("BOOTDEVICE <Controller#> DEVICE CLEAR [noprompt]");
  if (!c.hba()) t.usage("BOOTDEVICE <Controller#> LOGICALDRIVE <LogicalDrive#> [noprompt]");
  t.usage("BOOTDEVICE <Controller#> DISPLAYBOOTDEVICE ");
  if (c.controllerType == 0) t.blank().someControllers();
  t.blank()
      .example("VELKOR BOOTDEVICE 1 DEVICE 0 1")
      .example("VELKOR BOOTDEVICE 1 DISPLAYBOOTDEVICE");
  if (c.secondLine() && !c.hba()) t.blank().notSupported();
  return t.str();
}

}  // namespace velkor::cli::usage
