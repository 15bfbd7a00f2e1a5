// Usage of the firmware and image commands.
#include "velkor/cli/commands/Usages.h"

namespace velkor::cli::usage {

std::string romUpdate(const UsageContext& c) {
  UsageText t;
  if (c.controllerType == 0 || c.controllerType == 1) {
    t.usage(
         "ROMUPDATE <Controller#|all> <BaseName> [newversion <build#> [force]] [noprompt] "
         "[nologs]")
        .example("VELKOR ROMUPDATE 1 fw")
        .example("VELKOR ROMUPDATE all fw newversion 12345 force");
    t.separator().description("Updates controller firmware.");
    t.someControllers().blank();
    t.param("all", "applies the update to every controller for which it is valid")
        .param("BaseName", "the base name of a set of controller ROM images, or a fully")
        .more("qualified image name")
        .param("newversion", "announces the build number of the new image; build# is then")
        .more("required")
        .param("force", "allows a downlevel update; applies only with newversion")
        .param("noprompt", "no confirmation is asked");
    return t.str();
  }
  if (!c.secondLine()) return "";
  bool ofa = c.controllerType == 5 && c.namedOfaEnabled();
  t.usage("ROMUPDATE <Controller#> <ImagePath> [once] [noprompt] [nologs]");
  if (c.controllerType == 2) {
    t.usage("ROMUPDATE 1 toggle [noprompt]");
  } else {
    t.usage("ROMUPDATE <Controller#> toggle [noprompt]");
  }
  if (ofa) t.usage("ROMUPDATE <Controller#> OFA <OFA subcommand> [delay] [ImagePath] [noprompt]");
  t.example("VELKOR ROMUPDATE 1 /tmp/image.bin");
  t.separator().description("Updates controller firmware.");
  t.param("ImagePath", "the full path of the ROM image")
      .param("toggle", "makes the backup ROM image the active one")
      .param("once", "flashes only the active ROM image; leave it out so that both the")
      .more("active and the backup image are flashed (recommended)");
  if (ofa) {
    t.param("OFA Initiate", "starts online firmware activation of the latest ROM image,")
        .more("optionally after a delay of 1 to 65535 minutes (default 1) and")
        .more("optionally with an image path")
        .param("OFA Abort", "cancels it");
  }
  t.param("noprompt", "no confirmation is asked");
  return t.str();
}

std::string imageUpdate(const UsageContext& c) {
  UsageText t;
  const char* lead = " Physical  Device Usage : ";
  bool second = c.secondLine();
  if (c.controllerType == 0 || c.controllerType == 1) {
    t.led(lead,
          "IMAGEUPDATE <Controller#> DEVICE <Channel# ID# ChunkSize# Filename> [Mode#] "
          "[Rescan] [noprompt]");
  } else if (second) {
    t.led(lead,
          "IMAGEUPDATE <Controller#> DEVICE <Channel# ID# ChunkSize# Filename> [Mode#] "
          "[BufferID#] [noprompt]");
  } else {
    return "";
  }
  t.example("VELKOR IMAGEUPDATE 1 DEVICE 0 1 32768 /tmp/drive.fw 7");
  t.separator().description("Updates the firmware of a physical device.");
  if (c.controllerType == 0) t.someControllers().blank();
  t.param("ChunkSize#", "the transfer chunk size in bytes");
  if (c.controllerType == 1) t.more("(optional with mode 7 for SATA drives)");
  t.param("Filename", "the absolute path of the firmware file");
  if (second) {
    t.param("BufferID#", "required for tape-drive firmware");
  } else {
    t.param("Rescan", "rescans the controller's drives after the update");
  }
  if (c.controllerType == 0) {
    t.param("Mode#", "SATA 3 : download with offsets and save for immediate and future use")
        .more("SATA 5 : download in a single transfer and activate")
        .more("SATA 7 : download and save for immediate and future use")
        .more("SAS 7   : download in ChunkSize chunks")
        .more("SAS 14  : (E) download in chunks without activating")
        .more("SAS 239 : (E+F) download in chunks and activate")
        .more("Some controllers do not support all modes.");
  } else if (c.controllerType == 1) {
    t.param("Mode#", "SATA 3 : download with offsets and save for immediate and future use")
        .more("SAS 7  : download with offsets, save and activate");
  } else {
    t.param("Mode#", "3   : download with offsets and save for immediate and future use")
        .more("5   : download in a single transfer and activate")
        .more("7   : download in ChunkSize chunks")
        .more("14  : (E) download in chunks without activating")
        .more("239 : (E+F) download in chunks and activate");
  }
  t.param("noprompt", "no confirmation is asked");
  return t.str();
}

std::string expanderUpgrade(const UsageContext& c) {
  UsageText t;
  const char* lead = " Enclosure Device Usage : ";
  const char* plain =
      "EXPANDERUPGRADE <Controller#> ENCLOSURE <Channel# ID#> [ChunkSize#] "
      "<UpgradeType> [Filename] [Mode#] [noprompt]";
  const char* connector =
      "EXPANDERUPGRADE <Controller#> ENCLOSURE <Connector# Channel# ID#> "
      "[ChunkSize#] <UpgradeType> [Filename] [Mode#] [noprompt]";
  const char* named =
      "EXPANDERUPGRADE <Controller#> ENCLOSURE <ConnectorName Channel# ID#> "
      "[ChunkSize#] <UpgradeType> [Filename] [Mode#] [noprompt]";
  switch (c.controllerType) {
    case 0:
      t.led(lead, plain).led(lead, connector).led(lead, named);
      break;
    case 1:
      t.led(lead, plain);
      break;
    case 2:
      t.led(lead, connector);
      break;
    case 5:
      t.led(lead, connector).led(lead, named);
      break;
    default:
      return "";
  }
  t.example("VELKOR EXPANDERUPGRADE 1 ENCLOSURE 0 2 EXPANDER /tmp/expander.bin 7");
  t.separator().description(
      "Updates the firmware, manufacturing image or CPLD image of an enclosure's expander.");
  if (c.controllerType == 0) t.someControllers().blank();
  t.param("ChunkSize#", "in bytes, default 4096 (see the expander vendor's manual for")
      .more("supported sizes)")
      .param("UpgradeType", "EXPANDER : firmware image")
      .more("MFG      : manufacturing image")
      .more("CPLD     : CPLD image")
      .param("Mode#", "for EXPANDER and MFG:")
      .more("2 : download microcode data only, activated by a system reset or")
      .more("    power cycle (the default)")
      .more("6 : download with offsets and activate")
      .more("7 : download with offsets, save and activate")
      .more("E : download with offsets and defer activation")
      .more("F : activate deferred microcode, without a file name")
      .param("noprompt", "no confirmation is asked");
  return t.str();
}

std::string seeprom(const UsageContext& c) {
  UsageText t;
  bool withPath = c.secondLine();
  if (withPath) {
    t.usage("SEEPROM <Controller#> UPDATE <Path> [noprompt] [nologs]")
        .example("VELKOR SEEPROM 1 UPDATE /tmp/seeprom.bin");
  } else {
    t.usage("SEEPROM <Controller#> UPDATE [noprompt] [nologs]").example("VELKOR SEEPROM 1 UPDATE");
  }
  t.separator().description("Updates the SEEPROM on the controller.");
  if (c.controllerType != 1 && !withPath) t.someControllers().blank();
  t.param("UPDATE", "the only subcommand");
  if (withPath) t.param("Path", "the image file");
  t.param("noprompt", "no confirmation is asked");
  return t.str();
}

std::string cpld(const UsageContext& c) {
  if (c.controllerType != 0 && c.controllerType != 1 && !c.secondLine()) return "";
  UsageText t;
  t.usage("CPLD <Controller#> FLASHUPDATE [noprompt] [nologs] ")
      .usage("CPLD <Controller#> FORCERELOAD [noprompt] [nologs] ")
      .example("VELKOR CPLD 1 FLASHUPDATE");
  t.separator().description("Shows the controller's CPLD version and runs CPLD commands.");
  if (c.controllerType == 0) t.someControllers().blank();
  t.param("FLASHUPDATE", "updates the CPLD flash")
      .param("FORCERELOAD", "reloads the CPLD")
      .param("noprompt", "no confirmation is asked");
  if (c.secondLine()) t.blank().notSupported();
  return t.str();
}

std::string reset(const UsageContext& c) {
  UsageText t;
  bool types = true;
  switch (c.controllerType) {
    case 0:
      t.usage("RESET <Controller#> [Reset type] [nologs]");
      break;
    case 2:
      t.usage("RESET <Controller#> <Reset type> [nologs]");
      break;
    case 1:
    case 5:
      t.usage("RESET <Controller#> [nologs]");
      types = false;
      break;
    default:
      return "";
  }
  t.example("VELKOR RESET 1");
  t.separator().description(
      "Resets a controller with updated firmware so that no reboot is needed.");
  if (c.controllerType == 0) t.line(" Some controllers do not support Reset type.").blank();
  if (types) {
    t.param("Reset type", "0 : IOP reset").more("1 : driver soft reset").more("2 : full reset");
  }
  return t.str();
}

std::string mfgUpdate(const UsageContext&) {
  UsageText t;
  t.usage("MFGUPDATE <Controller#> <WWN> <New WorldWide Name> [nologs] [noprompt]")
      .usage("MFGUPDATE <Controller#> <SN>  <New Serial Number> [nologs] [noprompt]");
  t.separator().description("Updates the manufacturing sector of the controller.");
  t.param("WWN", "sets the controller's worldwide name")
      .param("SN", "sets the controller's serial number");
  return t.str();
}

std::string buFlashUpdate(const UsageContext&) {
  UsageText t;
  t.usage("BUFLASHUPDATE <Controller#> <SN> <New Serial Number> [nologs] [noprompt]");
  t.separator().description("Updates the backup unit's flash.");
  t.param("SN", "sets the backup unit's serial number");
  return t.str();
}

}  // namespace velkor::cli::usage
