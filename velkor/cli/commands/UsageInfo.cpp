// Usage of the information, log and configuration-file commands.
#include "velkor/cli/commands/Usages.h"

namespace velkor::cli::usage {

std::string getConfig(const UsageContext& c) {
  UsageText t;
  const char* form = nullptr;
  if (c.hba()) {
    form = "GETCONFIG <Controller#> [AD | PD [Channel# ID#  Channel# ID#...]| CN | [AL]] [nologs]";
  } else if (c.controllerType == 0) {
    form =
        "GETCONFIG <Controller#> [AD | LD [LD#] | AR [AR#] | PD [Channel# ID# Channel# ID#...] "
        "| MC | CN | [AL]] [nologs]";
  } else if (c.controllerType == 1) {
    form =
        "GETCONFIG <Controller#> [AD | LD [LD#] | PD [Channel# ID# Channel# ID#...]| MC | CN | "
        "[AL]] [nologs]";
  } else if (c.controllerType == 2) {
    form = "GETCONFIG <Controller#> [AD | LD [LD#] | AR [AR#] | PD | CN | [AL]] [nologs]";
  } else if (c.controllerType == 5) {
    form =
        "GETCONFIG <Controller#> [AD | LD [LD#] | AR [AR#] | PD [Channel# ID# Channel# "
        "ID#...]| MC | CN | [AL]] [nologs]";
  } else {
    return "";
  }
  t.usage(form).example("VELKOR GETCONFIG 1 AL").example("VELKOR GETCONFIG 1 AD");
  t.separator().description("Prints controller configuration information.");
  bool arrays = !c.hba() && c.controllerType != 1;
  bool lds = !c.hba();
  bool quickstow = !c.hba() && c.controllerType != 2 && !(c.controllerType == 5 && c.swRaid);
  t.param("Option", "AD : controller information only");
  if (lds) t.more("LD : all logical devices, or with LD# the one logical device");
  if (arrays) t.more("AR : all arrays, or with AR# the one array");
  if (c.controllerType == 2 && !c.hba()) {
    t.more("PD : physical device information");
  } else {
    t.more("PD : all physical devices, or only the devices given as Channel# ID# pairs");
  }
  if (quickstow) t.more("MC : Quickstow information only");
  if (c.controllerType == 0 && !c.hba()) {
    t.more("CN : connector information of the adapter");
  } else if (c.controllerType == 5 && !c.hba()) {
    t.more("CN : connector information only");
  } else {
    t.more("CN : connector information, for VantleHBA controllers only");
  }
  t.more("AL : all information (the default when no option is given)");
  return t.str();
}

std::string getConfigJson(const UsageContext&) {
  UsageText t;
  t.usage("GETCONFIGJSON ALL [FILENAME] [nologs]")
      .usage("GETCONFIGJSON <Controller#> [FILENAME] [nologs]")
      .usage("GETCONFIGJSON <Controller#> LOGICALDRIVE <LogicalDrive#> [FILENAME] [nologs]")
      .usage("GETCONFIGJSON <Controller#> DEVICE <Channel# ID#> [FILENAME] [nologs]")
      .usage("GETCONFIGJSON <Controller#> ARRAY <Array#> [FILENAME] [nologs]")
      .example("VELKOR GETCONFIGJSON ALL config.json")
      .example("VELKOR GETCONFIGJSON 1 LOGICALDRIVE 0");
  t.separator().description("Displays the current system configuration in JSON format.");
  t.param("ALL", "the configuration of every controller")
      .param("Controller#", "the configuration of one controller")
      .param("LOGICALDRIVE", "narrows the output to one logical drive")
      .param("DEVICE", "narrows the output to one physical device (Channel# ID#)")
      .param("ARRAY", "narrows the output to one array")
      .param("FILENAME", "writes the JSON to this file instead of the screen;")
      .more("give the name a \".json\" extension");
  return t.str();
}

std::string getXml(const UsageContext&) {
  UsageText t;
  t.usage("GETXML [tabular] [nologs]").example("VELKOR GETXML").example("VELKOR GETXML tabular");
  t.separator().description("Displays the current system configuration.");
  t.param("tabular", "prints the configuration as a table instead of XML");
  return t.str();
}

std::string getStatus(const UsageContext&) {
  UsageText t;
  t.usage("GETSTATUS <Controller#> [nologs]").example("VELKOR GETSTATUS 1");
  t.separator().description("Displays the status of every background task that is running.");
  return t.str();
}

std::string getVersion(const UsageContext&) {
  UsageText t;
  t.usage("GETVERSION [Controller#] [nologs]")
      .example("VELKOR GETVERSION")
      .example("VELKOR GETVERSION 1");
  t.separator().description("Prints version information for all controllers.");
  t.param("Controller#", "reports only this controller");
  return t.str();
}

std::string list(const UsageContext&) {
  UsageText t;
  t.usage("LIST [Controller#]").example("VELKOR LIST").example("VELKOR LIST 1");
  t.separator().description("Lists all controllers connected to the system.");
  t.param("Controller#", "lists the configuration of this controller in brief");
  return t.str();
}

std::string getLogs(const UsageContext& c) {
  UsageText t;
  const char* more = "      : ";
  if (c.hba()) {
    t.usage("GETLOGS <Controller#> <Type1>  [clear|tabular] [nologs]")
        .led(more, "GETLOGS <Controller#> EVENT <tabular> ");
  } else if (c.controllerType == 0 || c.controllerType == 1) {
    bool combined = c.controllerType == 0;
    t.usage("GETLOGS <Controller#> <Type1>  [clear|tabular] [nologs]")
        .led(more, "GETLOGS <Controller#> <Type2> [tabular] [nologs]")
        .led(more, "GETLOGS <Controller#> <Type3> LOGICALDRIVE <LD#> [tabular] [nologs]")
        .led(more, "GETLOGS <Controller#> <Type3> LOGICALDRIVE ALL [tabular] [nologs]");
    if (combined) t.led(more, "GETLOGS <Controller#> <Type4> <HardwareType#> [nologs]");
    t.led(more, "GETLOGS <Controller#> DEVICE <clear> <ErrorType#> <Channel# ID#> [nologs]")
        .led(more, "GETLOGS <Controller#> DEVICE <clear> <ErrorType#> ALL [nologs]");
    if (combined) {
      t.led(more, "GETLOGS <Controller#> DEVICE <clear> <Channel# ID#> [nologs]")
          .led(more, "GETLOGS <Controller#> DEVICE <clear> ALL [nologs]");
    }
  } else if (c.secondLine()) {
    t.usage("GETLOGS <Controller#> <Type1>  [tabular] [nologs]")
        .led(more, "GETLOGS <Controller#> <Type2> [tabular] [nologs]")
        .led(more, "GETLOGS <Controller#> <Type2> LOGICALDRIVE <LD#> [tabular] [nologs]")
        .led(more, "GETLOGS <Controller#> DEVICE <clear> <Channel# ID#> [nologs]")
        .led(more, "GETLOGS <Controller#> DEVICE <clear> ALL [nologs]");
  } else {
    return "";
  }
  t.example("VELKOR GETLOGS 1 EVENT tabular");
  t.separator().description("Obtains controller log information.");
  bool eventOnly = c.hba() || c.secondLine();
  if (eventOnly) {
    t.param("Type1", "EVENT  : controller event log");
  } else {
    t.param("Type1", "DEVICE : device error log")
        .more("DEAD   : dead (failed) drive log")
        .more("EVENT  : controller event log");
  }
  if (!c.hba()) {
    t.param("Type2", "STATS  : controller statistics");
    if (c.secondLine()) {
      t.more("with LOGICALDRIVE <LD#> the statistics of one logical drive");
    } else {
      t.param("Type3", "CACHE  : cache statistics of one logical drive or of all");
    }
  }
  if (c.controllerType == 0 && !c.hba()) {
    t.param("Type4", "HARDWARE : hardware logs of the controller, shown as a table")
        .param("HardwareType#", "1 : Fenlow Backup")
        .more("2 : cache memory")
        .more("3 : NVSRAM");
  }
  t.param("clear", "clears the named log; with DEVICE it clears the error counters of")
      .more("one drive (Channel# ID#) or of ALL drives");
  if (!c.hba() && !c.secondLine()) {
    t.param("ErrorType#", "clears one counter only: 1 parity errors, 2 link failures,")
        .more("3 hardware errors, 4 aborted commands, 5 medium errors,")
        .more("6 SMART warnings");
  }
  t.more("Counters reported as not supported are not cleared.");
  t.param("tabular", "prints the statistics as a table instead of XML");
  return t.str();
}

std::string getException(const UsageContext& c) {
  UsageText t;
  if (c.controllerType == 0) {
    t.usage("GETEXCEPTION <Controller#> [ AD | LD | PD | AR | AL] [on/off][nologs]");
  } else if (c.controllerType == 1) {
    t.usage("GETEXCEPTION <Controller#> [ AD | LD | PD | AL] [on/off][nologs]");
  } else if (c.secondLine()) {
    t.usage("GETEXCEPTION <Controller#> [ AD | LD | PD | AR | AL] [nologs]");
  } else {
    return "";
  }
  t.example("VELKOR GETEXCEPTION 1 AL");
  t.separator().description("Prints the exception information.");
  t.param("AD", "controller exceptions");
  if (c.controllerType != 1) t.param("AR", "array exceptions");
  t.param("LD", "logical-drive exceptions")
      .param("PD", "physical-device exceptions")
      .param("AL", "all exceptions (the default)");
  if (!c.secondLine()) t.param("on/off", "turns the warning exceptions on or off");
  return t.str();
}

std::string getSmartStats(const UsageContext&) {
  UsageText t;
  t.led(" Usage ", "GETSMARTSTATS <Controller#> [forcespinup] [tabular] [nologs]")
      .example("VELKOR GETSMARTSTATS 1 tabular");
  t.separator().description(
      "Obtains the SMART statistics of all hard drives attached to the controller.");
  t.param("tabular", "prints a table instead of XML")
      .param("forcespinup", "reads the statistics from the drives even when SMART polling")
      .more("is disabled on the controller");
  return t.str();
}

std::string smartStats(const UsageContext&) {
  UsageText t;
  t.usage("SMARTSTATS <Controller#> <Channel# ID#>").example("VELKOR SMARTSTATS 1 0 3");
  t.separator().description("Displays the SMART statistics of one drive in SMART table format.");
  t.param("Channel# ID#", "the drive; some controllers do not support this operation");
  return t.str();
}

std::string uartLog(const UsageContext& c) {
  UsageText t;
  bool secondLine = c.secondLine();
  if (!secondLine && c.controllerType != 0 && c.controllerType != 1) return "";
  if (!secondLine) {
    t.usage("UARTLOG <Controller#> PERM/TEMP ON/OFF [dump] [noprompt] [nologs]");
  }
  t.usage("UARTLOG <Controller#> CONSOLE [noprompt] [nologs]");
  if (!secondLine) t.example("VELKOR UARTLOG 1 PERM ON dump");
  t.example("VELKOR UARTLOG 1 CONSOLE");
  t.separator().description("Updates the UART control on the controller.");
  if (!secondLine) {
    t.param("PERM/TEMP", "PERM makes the change permanent, TEMP temporary")
        .param("ON/OFF", "enables or disables the UART logs on the controller")
        .param("dump", "dumps the UART log");
  }
  if (c.controllerType == 1) {
    t.param("CONSOLE", "starts a non-interactive UART console; type \"exit\" to stop it");
  } else {
    t.param("CONSOLE", "starts an interactive UART console: enter commands one line at a")
        .more("time; type \"exit\" to stop it");
  }
  t.param("noprompt", "no confirmation is asked");
  return t.str();
}

std::string saveSupportArchive(const UsageContext& c) {
  UsageText t;
  if (c.controllerType == 1) {
    t.usage("SAVESUPPORTARCHIVE [Path] [Firmware|GUI|Velkor|Kestlib|Basecode|Redfish] ");
  } else if (c.controllerType == 5) {
    t.usage(
        "SAVESUPPORTARCHIVE [Path] [Firmware|GUI|Velkor|Kestlib|Basecode|Redfish] [Firmware "
        "Uartlog|Diagnostics] ");
  } else if (c.controllerType == 0 || c.controllerType == 2) {
    t.usage(
        "SAVESUPPORTARCHIVE [Path] [Firmware|GUI|Velkor|Kestlib|Basecode|Redfish] [Firmware "
        "Uartlog|Diagnostics]");
  } else {
    return "";
  }
  t.example("VELKOR SAVESUPPORTARCHIVE").example("VELKOR SAVESUPPORTARCHIVE .");
  if (c.controllerType != 1) t.example("VELKOR SAVESUPPORTARCHIVE . Firmware Uartlog");
  t.separator().description("Saves all the logs.");
  t.param("Path", "a directory other than the default")
      .param("Firmware", "controller firmware logs only")
      .param("GUI", "logs of the graphical manager only")
      .param("Velkor", "this program's logs only")
      .param("Kestlib", "the storage library's logs only")
      .param("Basecode", "basecode logs only")
      .param("Redfish", "Redfish logs only");
  if (c.controllerType != 1) {
    t.param("Firmware Uartlog", "saves the controller serial logs")
        .param("Firmware Diagnostics", "saves the Dirva report and the SSD report");
  }
  t.more("Every argument is optional.");
  return t.str();
}

std::string saveConfig(const UsageContext&) {
  UsageText t;
  t.usage("SAVECONFIG [<config xml file name> <log file name>] [nologs]")
      .example("VELKOR SAVECONFIG")
      .example("VELKOR SAVECONFIG config.xml config.log");
  t.separator().description("Saves the controllers' configuration XML.");
  t.param("config xml file name", "the file that receives the configuration")
      .param("log file name", "the file that receives the log of the save");
  return t.str();
}

std::string playConfig(const UsageContext& c) {
  UsageText t;
  t.usage(
       "PLAYCONFIG <config xml file name> [<log file name> <FORCE [ALL | LOGICALSIZE]> "
       "<SLOTID>]")
      .example("VELKOR PLAYCONFIG config.xml")
      .example("VELKOR PLAYCONFIG config.xml play.log FORCE ALL");
  t.separator().description("Applies the configurations on controllers from an input XML file.");
  t.param("config xml file name", "the saved configuration to apply")
      .param("log file name", "the file that receives the log of the replay")
      .param("FORCE", "applies the configuration although the controller lacks some")
      .more("features or the drive capacities differ between the file and")
      .more("the target system")
      .param("FORCE ALL", "forces past every constraint")
      .param("FORCE LOGICALSIZE", "forces past the logical-size constraint only: logical")
      .more("drives shrink or grow to fit the target")
      .param("SLOTID", "matches drives by slot instead of device ID");
  if (c.secondLine()) t.blank().notSupported();
  return t.str();
}

std::string backup(const UsageContext& c) {
  UsageText t;
  t.usage("BACKUP <Controller#> <File Name> [nologs]").example("VELKOR BACKUP 1 backup.cfg");
  t.separator().description("Saves the controller's current configuration to a file.");
  if (c.controllerType == 0) t.someControllers().blank();
  t.param("File Name", "the file to write");
  if (c.secondLine()) t.blank().notSupported();
  return t.str();
}

std::string restore(const UsageContext& c) {
  UsageText t;
  t.usage("RESTORE <Controller#> <Filename> [noprompt] [nologs]")
      .example("VELKOR RESTORE 1 backup.cfg");
  t.separator().description(
      "Restores the controller's configuration from a file. The current configuration is "
      "deleted and a reboot is needed before the change takes effect.");
  if (!c.secondLine()) t.someControllers().blank();
  t.param("Filename", "the file to read").param("noprompt", "no confirmation is asked");
  if (c.secondLine()) t.blank().notSupported();
  return t.str();
}

}  // namespace velkor::cli::usage
