// Usage of the physical-device, state and expander commands.
#include "velkor/cli/commands/Usages.h"

namespace velkor::cli::usage {

std::string setState(const UsageContext& c) {
  UsageText t;
  const char* dev = "SETSTATE <Controller#> DEVICE <Channel# ID#> <State> [noprompt] [nologs]";
  const char* devArrays =
      "SETSTATE <Controller#> DEVICE <Channel# ID#> <State> [ARRAY <AR#> [AR#] "
      "... ] [SPARETYPE <TYPE>] [noprompt] [nologs]";
  const char* devLds =
      "SETSTATE <Controller#> DEVICE <Channel# ID#> <State> [LOGICALDRIVE <LD#> "
      "[LD#] ... ] [noprompt] [nologs]";
  const char* devQs = "SETSTATE <Controller#> DEVICE <Channel# ID#> <State> QUICKSTOW";
  bool firstStyle = false;
  if (c.hba()) {
    t.usage(dev);
  } else if (c.controllerType == 0) {
    t.usage(devLds)
        .usage(
            "SETSTATE <Controller#> DEVICE <Channel# ID#> <State> [ARRAY <AR#>] [SPARETYPE "
            "<TYPE>] [noprompt] [nologs]")
        .usage(
            "SETSTATE <Controller#> LOGICALDRIVE <ld#> OPTIMAL [ADVANCED option] [noprompt] "
            "[nologs]")
        .usage(
            "SETSTATE <Controller#> QUICKSTOW <Quickstow ld#> OPTIMAL [ADVANCED option] "
            "[noprompt] [nologs]")
        .usage(devQs);
    firstStyle = true;
  } else if (c.controllerType == 1) {
    t.usage(devLds)
        .usage(
            "SETSTATE <Controller#> LOGICALDRIVE <LogicalDrive#> OPTIMAL [ADVANCED option] "
            "[noprompt] [nologs]")
        .usage(devQs);
    firstStyle = true;
  } else if (c.controllerType == 2) {
    t.usage(dev).usage(devArrays).usage(
        "SETSTATE <Controller#> LOGICALDRIVE <LogicalDrive#>  OPTIMAL [noprompt] [nologs]");
  } else if (c.controllerType == 5) {
    t.usage(dev).usage(devArrays);
    if (!c.swRaid) {
      t.usage("SETSTATE <Controller#> LOGICALDRIVE <ld#>  OPTIMAL [noprompt] [nologs]")
          .usage("SETSTATE <Controller#> QUICKSTOW <Quickstow ld#> OPTIMAL [noprompt] [nologs]");
    }
  } else {
    return "";
  }
  t.example("VELKOR SETSTATE 1 DEVICE 0 1 DDD");
  t.separator().description("Changes the state of a physical or logical device.");
  if (c.hba()) {
    t.param("State", "DDD : forces the drive to failed");
    t.param("noprompt", "no confirmation is asked");
    return t.str();
  }
  t.param("State", "HSP : makes a ready drive a hot spare, dedicated to the listed")
      .more(firstStyle ? "      logical drives when they are given"
                       : "      arrays when they are given")
      .more("RDY : removes a hot-spare designation (from the listed ones only,")
      .more("      when given) and tries to bring a failed drive back to ready")
      .more("DDD : forces a drive to failed");
  if (c.controllerType == 0 || (c.secondLine() && !c.swRaid)) {
    t.more("EED : enables an erased drive");
  }
  if (firstStyle) {
    t.param("QUICKSTOW", "after the state: the drive becomes a dedicated hot spare of the")
        .more("Quickstow cache, if it is an SSD");
  }
  if (c.controllerType != 1) {
    t.param("ARRAY", "the array that the spare serves")
        .param("SPARETYPE", "1 Dedicated   : stands in temporarily, can be shared between arrays")
        .more("2 Autoreplace : replaces the failed drive, cannot be shared");
  }
  if (!(c.controllerType == 5 && c.swRaid)) {
    t.param("OPTIMAL", "forces a logical drive (or the Quickstow cache) to optimal");
  }
  if (firstStyle) {
    t.param("ADVANCED nocheck", "forces it without a consistency check")
        .more("WARNING: advanced options are dangerous and may lose data");
  }
  t.param("noprompt", "no confirmation is asked");
  return t.str();
}

std::string uninit(const UsageContext& c) {
  UsageText t;
  t.usage("UNINIT <Controller#> <CHANNEL# DRIVE#> [Channel# ID#] ... [nologs]  ")
      .usage("UNINIT <Controller#> ALL  ")
      .example("VELKOR UNINIT 1 0 1");
  t.separator();
  if (c.secondLine()) {
    t.description(
        "Uninitializes raw or ready drives so that they can be used in HBA mode. The firmware "
        "reserves 32 MiB at the end of each drive for configuration data, so that a controller "
        "can be replaced or drives moved without losing the configuration. In HBA mode drives "
        "carrying RAID configuration data are hidden from the operating system; uninitializing "
        "clears that data (the reserved information sector) and exposes the drive. Only raw or "
        "ready drives are uninitialized.");
  } else if (c.controllerType == 1) {
    t.description("Uninitializes raw or ready drives so that they can be used in HBA mode.");
  } else {
    t.description(
        "Uninitializes raw or ready drives so that they can be used in HBA mode. Some "
        "controllers do not support this operation.");
  }
  t.param("ALL", "uninitializes every physical drive");
  return t.str();
}

std::string identify(const UsageContext& c) {
  UsageText t;
  bool timed = true;
  if (c.hba()) {
    t.usage(
        "IDENTIFY <Controller#> DEVICE <Channel# ID#> [Channel# ID#] ... [TIME <BlinkTime>] "
        "[START | STOP] [nologs]");
  } else if (c.controllerType == 0) {
    t.usage(
         "IDENTIFY <Controller#> LOGICALDRIVE <LogicalDrive#> [TIME <BlinkTime>] [START | "
         "STOP] [nologs]")
        .usage(
            "IDENTIFY <Controller#> DEVICE <Channel# ID#> [Channel# ID#] ... [TIME "
            "<BlinkTime>] [START | STOP] [nologs]")
        .usage("IDENTIFY <Controller#> QUICKSTOW [TIME <BlinkTime>] [START | STOP] [nologs]")
        .usage(
            "IDENTIFY <Controller#> ARRAY <Array#> [TIME <BlinkTime>]  [START | STOP] "
            "[nologs] ");
  } else if (c.controllerType == 1) {
    t.usage("IDENTIFY <Controller#> LOGICALDRIVE <LogicalDrive#> [nologs]")
        .usage("IDENTIFY <Controller#> DEVICE <Channel# ID#> [nologs]")
        .usage("IDENTIFY <Controller#> QUICKSTOW [nologs]");
    timed = false;
  } else if (c.secondLine()) {
    t.usage("IDENTIFY <Controller#> ALL [TIME <BlinkTime>] [STOP] [nologs]")
        .usage("IDENTIFY <Controller#> LOGICALDRIVE <LogicalDrive#> [TIME <BlinkTime>] [nologs]")
        .usage("IDENTIFY <Controller#> DEVICE <Channel# ID#> [TIME <BlinkTime>] [nologs]")
        .usage("IDENTIFY <Controller#> ARRAY <Array#> [TIME <BlinkTime>] [nologs] ");
    if (!(c.controllerType == 5 && c.swRaid)) {
      t.usage("IDENTIFY <Controller#> QUICKSTOW [TIME <BlinkTime>] [nologs] ");
    }
  } else {
    return "";
  }
  t.example(timed ? "VELKOR IDENTIFY 1 DEVICE 0 1 TIME 60" : "VELKOR IDENTIFY 1 DEVICE 0 1");
  t.separator().description(
      "Blinks the LEDs of a logical drive, physical device, array, the Quickstow cache or all "
      "devices.");
  if (timed) {
    t.param("TIME", "the blink duration in seconds, at most 86400");
    if (!c.secondLine() || c.hba()) {
      t.param("START", "blinks until a STOP is issued");
    }
    t.param("STOP", "stops blinking");
  }
  if (c.secondLine() && !c.hba()) t.param("ALL", "every device of the controller");
  return t.str();
}

std::string requery(const UsageContext&) {
  UsageText t;
  t.usage("REQUERY <Controller#> <CHANNEL# DEVICE#> [Channel# ID#] ... [nologs]  ")
      .usage("REQUERY <Controller#> ALL  ")
      .example("VELKOR REQUERY 1 0 1");
  t.separator().description("Re-reads the firmware information of physical devices.");
  t.param("ALL", "requeries every physical device");
  return t.str();
}

std::string rescan(const UsageContext&) {
  UsageText t;
  t.usage("RESCAN <Controller#> [nologs]").usage("RESCAN ALL [nologs]").example("VELKOR RESCAN 1");
  t.separator().description("Scans for drives that were added or removed.");
  t.param("ALL", "every controller");
  return t.str();
}

std::string passthrough(const UsageContext&) {
  UsageText t;
  const std::string eight(8, ' ');
  t.usage(
       "PASSTHROUGH <Controller#> <Channel# ID#> <read|notransfer> [length] <[> <CDB> <]> "
       "[rawhex] [noprompt] [nologs]")
      .usage(
          "PASSTHROUGH <Controller#> <Channel# ID#> <readwithsense|notransferwithsense> "
          "[length] <[> <CDB> <]> [rawhex] [noprompt] [nologs]")
      .led(eight,
           "PASSTHROUGH <Controller#> <Channel# ID#> <write> [length] <[> <CDB> <]> "
           "<Filename> [rawhex] [noprompt]")
      .led(eight,
           "PASSTHROUGH <Controller#> <Channel# ID#> <writewithsense> [length] <[> <CDB> "
           "<]> <Filename> [rawhex] [noprompt]")
      .led(eight,
           "PASSTHROUGH <Controller#> <Channel# ID#1-ID#2> <read> [length] <[> <CDB> <]> "
           "[rawhex] [noprompt]")
      .led(eight,
           "PASSTHROUGH <Controller#> <Channel# ID#1, ID#2, #ID#3> <read> [length] <[> "
           "<CDB> <]> [rawhex] [noprompt]")
      .example("VELKOR PASSTHROUGH 1 0 1 read [ 12 00 00 00 24 00 ]");
  t.separator().description("Sends a SCSI command to a device.");
  t.param("CDB", "the command block between a \"[\" and a \"]\" word, as space-separated")
      .more("hexadecimal bytes; 6, 10, 12 or 16 bytes long")
      .param("read|notransfer", "the direction of the transfer; read data may be written to a")
      .more("file")
      .param("write", "write data is taken from the named file")
      .param("withsense", "the directions ending in \"withsense\" also return the sense data")
      .param("length", "the transfer length, at most 2048 bytes; inferred for common")
      .more("command blocks unless given")
      .param("rawhex", "prints only the hexadecimal response")
      .param("ID#1-ID#2", "a range or list of device IDs sends the read to several devices")
      .param("noprompt", "no confirmation is asked");
  return t.str();
}

std::string ataPassword(const UsageContext& c) {
  UsageText t;
  const char* lead = c.controllerType == 5 ? " Usage: " : "Usage: ";
  t.led(lead, "ATAPASSWORD <Controller#> SET <NEW PASSWORD> <Channel# ID#> [nologs]")
      .led(lead, "ATAPASSWORD <Controller#> CLEAR <CURRENT PASSWORD> <Channel# ID#> [nologs]")
      .example("VELKOR ATAPASSWORD 1 SET <password> 0 1");
  t.separator().description(
      "Sets or clears the ATA security password of a SATA drive, used by secure erase.");
  if (c.controllerType == 0) t.someControllers().blank();
  t.param("SET", "sets NEW PASSWORD on the drive")
      .param("CLEAR", "clears the password; CURRENT PASSWORD is the one set");
  return t.str();
}

std::string setPhy(const UsageContext& c) {
  UsageText t;
  t.led("Usage: ",
        "SETPHY <Controller#> MAXSASPHYLINKRATE <MaxSASPhylinkrate#> [noprompt] "
        "[nologs]")
      .example("VELKOR SETPHY 1 MAXSASPHYLINKRATE 12");
  t.separator().description("Sets the maximum SAS link rate.");
  t.param("MaxSASPhylinkrate#", "6 : 6 Gb/s").more("12 : 12 Gb/s");
  if (c.secondLine()) t.blank().notSupported();
  return t.str();
}

std::string phyErrorLog(const UsageContext& c) {
  UsageText t;
  if (c.controllerType == 1) {
    t.usage("PHYERRORLOG <Controller#>")
        .usage("PHYERRORLOG <Controller#> DEVICE <Channel# ID#>")
        .usage("PHYERRORLOG <Controller#> DEVICE ALL")
        .usage(
            "PHYERRORLOG <Controller#> ENCLOSURE <Channel# ID#> EXPANDER <Expander#> PHY "
            "<PHY#>")
        .usage(
            "PHYERRORLOG <Controller#> ENCLOSURE <Channel# ID#> EXPANDER <Expander#> PHY  "
            "ALL");
  } else if (c.controllerType == 0 || c.secondLine()) {
    const char* expander = c.controllerType == 0 ? "<Expander#>" : "<ExpanderID#>";
    t.usage("PHYERRORLOG <Controller#> [noprompt]")
        .usage("PHYERRORLOG <Controller#> DEVICE <Channel# ID#> [noprompt]")
        .usage("PHYERRORLOG <Controller#> DEVICE ALL [noprompt]")
        .usage(std::string("PHYERRORLOG <Controller#> ENCLOSURE <Connector# Channel# ID#> "
                           "EXPANDER ") +
               expander + " PHY <PHY#> [noprompt]")
        .usage(std::string("PHYERRORLOG <Controller#> ENCLOSURE <Connector# Channel# ID#> "
                           "EXPANDER ") +
               expander + " PHY ALL [noprompt]");
  } else {
    return "";
  }
  t.example("VELKOR PHYERRORLOG 1 DEVICE ALL");
  t.separator(62).description(
      "Shows the PHY error logs of the controller, of physical devices or of expander PHYs.");
  t.param("ALL", "every physical device, or every expander PHY")
      .param("Expander#", "the expander that receives the request")
      .param("PHY#", "the PHY identifier");
  return t.str();
}

std::string smp(const UsageContext& c) {
  UsageText t;
  const std::string eight(8, ' ');
  if (c.controllerType == 0) {
    t.led("Usage: ",
          "SMP <Controller#> Enclosure <Channel# ID#> Expander <Expander#> "
          "<CommandType1> [rawhex] [ASCII]")
        .led(eight,
             "SMP <Controller#> Enclosure <Channel# ID#> Expander <Expander#> "
             "<CommandType2> PHY <PHY#> [rawhex] [ASCII]")
        .led(eight,
             "SMP <Controller#> Enclosure <Channel# ID#> Expander <Expander#> "
             "<CommandType2> PHY <PHY#1,PHY#2,PHY#3, etc..> [rawhex] [ASCII]")
        .led(eight,
             "SMP <Controller#> Enclosure <Channel# ID#> Expander <Expander#> "
             "<CommandType2> PHY <PHY#1-PHY#2> [rawhex] [ASCII]");
    t.separator(62);
    t.example("VELKOR SMP 1 Enclosure 0 2 Expander 0 RGR")
        .example("VELKOR SMP 1 Enclosure 0 2 Expander 0 DR PHY 4")
        .blank();
    t.description("Sends an SMP request to an expander.");
  } else if (c.controllerType == 1 || c.secondLine()) {
    const char* where = c.controllerType == 1 ? "<Channel# ID#>" : "<Connector# Channel# Device#>";
    t.usage(std::string("SMP <Controller#> Enclosure ") + where +
            " Expander <Expander#> <CommandType1>      [ASCII]")
        .led(eight, std::string("SMP <Controller#> Enclosure ") + where +
                        " Expander <Expander#> <CommandType2> PHY <PHY#> [ASCII]")
        .example(c.controllerType == 1 ? "VELKOR SMP 1 Enclosure 0 2 Expander 0 RGR"
                                       : "VELKOR SMP 1 Enclosure 0 0 2 Expander 0 RGR");
    t.separator().description("Sends an SMP request to an expander.");
  } else {
    return "";
  }
  t.param("CommandType1", "RGR : report general")
      .more("RMR : report manufacturer information")
      .param("CommandType2", "DR    : discover (needs PHY)")
      .more("RPELR : report PHY error log (needs PHY)");
  if (c.controllerType == 0) t.param("rawhex", "prints only the hexadecimal response");
  t.param("ASCII", "adds an ASCII dump to the hex dump");
  return t.str();
}

std::string expanderList(const UsageContext&) {
  UsageText t;
  t.usage("EXPANDERLIST <Controller#>").example("VELKOR EXPANDERLIST 1");
  t.separator(56).description("Lists the expanders connected to the controller.");
  return t.str();
}

std::string slotConfig(const UsageContext& c) {
  UsageText t;
  bool firstForms = c.controllerType == 0 || c.controllerType == 1;
  bool lastForms = c.controllerType == 0 || c.secondLine();
  if (!firstForms && !lastForms) return "";
  if (firstForms) {
    t.usage("SLOTCONFIG <Controller#> <EnclosureID#> <Slot#>")
        .usage("SLOTCONFIG <Controller#> <EnclosureID#> MAP");
  }
  if (lastForms) {
    t.usage("SLOTCONFIG <Controller#> <ConnectorID# EnclosureID#> <Slot#>")
        .usage("SLOTCONFIG <Controller#> <ConnectorID# EnclosureID#> MAP")
        .usage("SLOTCONFIG <Controller#> <ConnectorName EnclosureID#> <Slot#>")
        .usage("SLOTCONFIG <Controller#> <ConnnecorName EnclosureID#> MAP")
        .usage("SLOTCONFIG <Controller#> ALL MAP");
  }
  t.example(firstForms ? "VELKOR SLOTCONFIG 1 2 MAP" : "VELKOR SLOTCONFIG 1 CN0 2 MAP");
  t.separator().description(
      "Lists the channel and device ID of the device in each slot of an enclosure; a slot "
      "without a device is shown as EMPTY.");
  t.param("Slot#", "the one slot's drive").param("MAP", "the whole enclosure");
  if (lastForms) {
    t.param("ALL MAP", "every enclosure of the controller")
        .param("ConnectorName", "an enclosure may be named by connector number or connector")
        .more("name (such as CN0) with its enclosure ID");
  }
  return t.str();
}

}  // namespace velkor::cli::usage
