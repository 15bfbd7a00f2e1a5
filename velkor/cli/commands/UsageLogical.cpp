// Usage of the logical-drive and array commands.
#include "velkor/cli/commands/Usages.h"

namespace velkor::cli::usage {

namespace {

enum class CreateText { kCombined, kFirstFamily, kSecondLine, kEncryption, kQuickstow, kSwRaid };

void stripeSize(UsageText& t, const char* defaultSize) {
  t.param("Stripesize <STRIPE>", "16, 32, 64, 128, 256, 512, 1024 (KB)")
      .more(std::string("default ") + defaultSize + " *");
}

}  // namespace

std::string create(const UsageContext& c) {
  CreateText v;
  switch (c.controllerType) {
    case 0:
      v = CreateText::kCombined;
      break;
    case 1:
      v = CreateText::kFirstFamily;
      break;
    case 2:
      v = c.namedFeature("featEncryptionSupport") ? CreateText::kEncryption
                                                  : CreateText::kSecondLine;
      break;
    case 5:
      v = c.swRaid                                  ? CreateText::kSwRaid
          : c.namedFeature("featEncryptionSupport") ? CreateText::kEncryption
                                                    : CreateText::kQuickstow;
      break;
    default:
      return "";
  }
  bool combined = v == CreateText::kCombined;
  bool first = v == CreateText::kFirstFamily;
  bool oldForms = combined || first;
  bool qsData = combined || v == CreateText::kQuickstow || v == CreateText::kEncryption;
  UsageText t;
  t.usage(
      "CREATE <Controller#> LOGICALDRIVE [Options] <Size> <RAID#> <Channel# ID#> [Channel# "
      "ID#] ... [noprompt] [nologs]");
  if (combined) t.blank();
  if (!first) {
    t.usage(
        "CREATE <Controller#> LOGICALDRIVE [Options] <Size> <RAID#> ARRAY "
        "<Array#>[noprompt] [nologs]");
  }
  if (oldForms) {
    t.usage("CREATE <Controller#> LOGICALDRIVE RVOLUME <LD#> <LD#> [LD#] ... [noprompt] [nologs]")
        .usage("CREATE <Controller#> JBOD <Channel# ID#> [Channel# ID#] ... [noprompt] [nologs]")
        .usage(
            "CREATE <Controller#> QUICKSTOW [options] <size> <RAID#> <Channel# ID#> [Channel# "
            "ID#] ... [noprompt] [nologs]");
  }
  if (qsData) {
    t.usage(
         "CREATE <Controller#> QUICKSTOW [options] DataLD <LogicalDrive#> <Size> <RAID#> "
         "<Channel# ID#> [Channel# ID#] ... [noprompt] [nologs]")
        .usage(
            "CREATE <Controller#> QUICKSTOW [Options] DataLD <LogicalDrive#> <Size> <RAID#> "
            "ARRAY <Array#>[noprompt] [nologs]");
  }
  if (!first) {
    t.usage(
         "CREATE <Controller#> RAIDZEROARRAY <Channel# ID#> [Channel# ID#] ...  [noprompt] "
         "[nologs]")
        .usage("CREATE <Controller#> RAIDZEROARRAY ALL [noprompt] [nologs]");
  }
  t.example("VELKOR CREATE 1 LOGICALDRIVE Stripesize 64 Name data 1024 5 0 0 0 1 0 2");
  t.example("VELKOR CREATE 1 LOGICALDRIVE MAX 1 0 0 0 1");
  t.separator().description("Creates a new logical drive, a JBOD or a Quickstow cache.");
  t.line(" Options:");
  stripeSize(t, oldForms ? "256" : "128");
  if (v != CreateText::kSecondLine && v != CreateText::kSwRaid) {
    t.param("Legs <LEG>", "number of sub-logical drives of a RAID 50 or 60");
    if (!first) t.more("default 2");
    if (oldForms) {
      t.more("RAID 50: 2 to 16 legs, 3 to 32 drives per leg, 128 drives at most")
          .more("RAID 60: 2 to 16 legs, 4 to 16 drives per leg, 128 drives at most");
    }
  }
  t.param("Name <NAME>", "name of the logical drive (also for a Quickstow cache)");
  if (oldForms) t.param("Priority <PRIORITY>", "initialization priority: HIGH *, MED, LOW");
  if (oldForms) {
    t.param("Method <METHOD>", "BUILD, CLEAR, QUICK, DEFAULT *")
        .more("SKIP skips initialization (recovery only)");
  } else {
    t.param("Method <METHOD>", "BUILD, DEFAULT *");
  }
  if (oldForms) t.param("Rcache <RCACHE>", "RON *, ROFF");
  if (oldForms) {
    t.param("Wcache <WCACHE>", "WT  write-through (disabled)")
        .more("WB  write-back (enabled)")
        .more("WBB write-back when protected by battery or QVD *");
  } else if (v != CreateText::kSecondLine && v != CreateText::kSwRaid) {
    t.param("Wcache <WCACHE>", "WT write-through, WB write-back; for Quickstow creation only");
  }
  if (combined || v == CreateText::kEncryption) {
    t.param("Encode <ENCODE>", "Disable: creates a plaintext logical drive; without it an")
        .more("encrypted drive is created. Plaintext is allowed only when the")
        .more("controller's mixed-volumes setting is enabled.")
        .param("USERROLE <Userrole>", "the Sealvault role that permits it; the crypto user may")
        .more("do every Sealvault operation and create user accounts")
        .param("PASSWORD <Password>", "the account's password; asked for when absent");
  }
  if (combined || v == CreateText::kQuickstow || v == CreateText::kEncryption) {
    t.param("LDcache <LDCACHE>", "LON, LOFF");
  }
  if (oldForms) {
    t.param("QuickstowReadCache", "<QUICKSTOW> ION, IOFF")
        .param("QuickstowWriteCache", "<QUICKSTOW> ION, IOFF")
        .param("QuickstowWritePolicy", "<POLICY> WB, WT, INSTWB, WBWITHWT;")
        .more("only when QuickstowWriteCache is ION");
  }
  if (combined) t.param("Sectors <SECTORS>", "sectors per track: 32, 63");
  if (combined || (c.secondLine() && v != CreateText::kSwRaid)) {
    t.param("SSDOverProvisioningOptimization", "enable | disable: initialize SSDs that")
        .more("support rapid parity initialization");
  }
  if (combined || v == CreateText::kQuickstow) {
    t.param("CacheLineSize", "<CACHELINESIZE> Quickstow cache line size in KB: 64 *, 128 or")
        .more("256 as the controller supports");
  }
  t.blank();
  t.param("Size", "size in megabytes, MAX for all remaining space, MAXMBR for 2 TB");
  switch (v) {
    case CreateText::kCombined:
      t.param("RAID#", "0, 1, 1Triple, 1E, 10, 10Triple, 5, 5EE, 50, 6, 60, volume")
          .more("Quickstow caches: simple volume, 0, 1, 1E, 5");
      break;
    case CreateText::kFirstFamily:
      t.param("RAID#", "0, 1, 1E, 10, 5, 5EE, 50, 6, 60, volume");
      break;
    case CreateText::kEncryption:
    case CreateText::kQuickstow:
      t.param("RAID#", "0, 1, 1Triple, 10, 10Triple, 5, 6, 50, 60");
      break;
    case CreateText::kSecondLine:
      t.param("RAID#", "0, 1, 10, 5");
      break;
    case CreateText::kSwRaid:
      t.param("RAID#", "0, 1, 10");
      break;
  }
  if (oldForms) {
    t.param("RVOLUME", "concatenates two or more distinct logical drives of one RAID")
        .more("level (0, 1 or 5) into a RAID volume");
  }
  if (qsData) t.param("DataLD", "the data logical drive that the new cache logical drive serves");
  t.param("Channel# ID#", "the drives to use");
  if (!first) t.param("ARRAY <Array#>", "an existing array");
  if (oldForms) t.param("QUICKSTOW", "creates the Quickstow cache container, from SSDs only");
  if (!first) {
    t.param("RAIDZEROARRAY", "one array per listed drive (ALL: per drive of the controller),")
        .more("each with one RAID 0 logical drive and default settings");
  }
  t.param("noprompt", "no confirmation is asked");
  t.blank().line(" * default in MOST circumstances");
  return t.str();
}

std::string deleteCommand(const UsageContext& c) {
  UsageText t;
  const char* ld1 = "DELETE <Controller#> LOGICALDRIVE <ld#> [noprompt] [nologs]";
  const char* ldAllPlain = "DELETE <Controller#> LOGICALDRIVE ALL [noprompt] [nologs]";
  const char* ar1 = "DELETE <Controller#> ARRAY <arr#> [noprompt] [nologs]";
  const char* arAll = "DELETE <Controller#> ARRAY ALL [noprompt] [nologs]";
  const char* qs1 = "DELETE <Controller#> QUICKSTOW <Quickstow ld#> [noprompt] [nologs]";
  const char* qsAll = "DELETE <Controller#> QUICKSTOW ALL [noprompt] [nologs]";
  bool combined = c.controllerType == 0;
  bool first = c.controllerType == 1;
  if (combined || first) {
    t.usage(ld1)
        .usage(
            "DELETE <Controller#> LOGICALDRIVE <ld#> <ld#> ... [PRESERVEPARTITION] [noprompt] "
            "[nologs]")
        .usage("DELETE <Controller#> LOGICALDRIVE ALL [PRESERVEPARTITION] [noprompt] [nologs]")
        .usage("DELETE <Controller#> JBOD <Channel# ID#> [Channel# ID#] ... [noprompt] [nologs]")
        .usage("DELETE <Controller#> JBOD ALL [noprompt] [nologs]")
        .usage("DELETE <Controller#> QUICKSTOW");
    if (combined) {
      t.usage(qs1)
          .usage(qsAll)
          .usage(ar1)
          .usage("DELETE <Controller#> ARRAY <arr#> <arr#> ... [noprompt] [nologs]")
          .usage(arAll);
    }
  } else if (c.controllerType == 5 && !c.swRaid) {
    t.usage(ld1).usage(ldAllPlain).usage(ar1).usage(arAll).usage(qs1).usage(qsAll);
  } else if (c.secondLine()) {
    t.usage(ld1).usage(ldAllPlain).usage(ar1).usage(arAll);
  } else {
    return "";
  }
  t.example("VELKOR DELETE 1 LOGICALDRIVE 1").example("VELKOR DELETE 1 LOGICALDRIVE ALL");
  t.separator().description(
      "Deletes one or more logical drives, JBODs, Quickstow caches or arrays.");
  t.param("ld#", "a logical drive number");
  if (combined || c.controllerType == 5)
    t.param("Quickstow ld#", "the Quickstow cache's logical drive number");
  if (!first) t.param("arr#", "an array id");
  t.param("ALL", "every logical drive (or JBOD, array, cache)");
  if (combined || first) {
    t.param("PRESERVEPARTITION", "deletes only logical drives that carry no partitions;")
        .more("applies only with ALL or several drive numbers");
  }
  t.param("noprompt", "no confirmation is asked");
  if (combined)
    t.blank().line(" Some controllers do not support multiple Logical Drive/Array deletion.");
  return t.str();
}

std::string modify(const UsageContext& c) {
  if (c.controllerType != 0 && c.controllerType != 1 && !c.secondLine()) return "";
  UsageText t;
  t.usage("MODIFY <Controller#> FROM <LogicalDrive#>")
      .line(std::string(15, ' ') +
            "TO [Options] <Size> <RAID#> <Channel# ID#> [Channel# ID#] ... [noprompt] [nologs]");
  const char* expand =
      "MODIFY <Controller#> ARRAY <Array#> EXPAND [modifyparitygroups] <Channel# "
      "ID#> [Channel# ID#] ... [nologs]";
  const char* shrink =
      "MODIFY <Controller#> ARRAY <Array#> SHRINK [modifyparitygroups] <Channel# "
      "ID#> [Channel# ID#] ... [nologs]";
  const char* move =
      "MODIFY <Controller#> ARRAY <Array#> MOVE <Channel# ID#> [Channel# ID#] ... "
      "[nologs]";
  const char* heal =
      "MODIFY <Controller#> ARRAY <Array#> HEAL <Channel# ID#> [Channel# ID#] ... "
      "[nologs]";
  const char* moveArray = "MODIFY <Controller#> LOGICALDRIVE <LD#> MOVEARRAY <Array#> [nologs]";
  const char* newArray =
      "MODIFY <Controller#> LOGICALDRIVE <LD#> NEWARRAY <Channel# ID#> "
      "[Channel# ID#] ... [nologs]";
  if (c.controllerType == 0) {
    t.usage(expand).usage(shrink).usage(move).usage(heal).usage(moveArray).usage(newArray);
  } else if (c.controllerType == 5) {
    t.usage(move).usage(heal).usage(expand).usage(shrink).usage(moveArray).usage(newArray);
  } else if (c.controllerType == 2) {
    t.usage(move).usage(heal).usage(moveArray).usage(newArray);
  }
  t.example("VELKOR MODIFY 1 FROM 1 TO 2048 5 0 0 0 1 0 2");
  t.separator().description(
      "Migrates a logical drive from one RAID level to another (RAID level migration) or to a "
      "larger capacity (online capacity expansion); expands, shrinks, moves or heals arrays and "
      "moves logical drives between arrays.");
  t.line(" Options:");
  t.param("Stripesize", "16, 32, 64, 128, 256, 512, 1024 (KB)");
  if (c.controllerType <= 1) {
    t.param("Legs", "RAID 50 or 60: 2 to 16 legs, 3 to 16 drives per leg, 48 drives at most");
  } else if (c.controllerType == 5) {
    t.param("Legs", "RAID 50 or 60; default 2");
  }
  if (c.controllerType <= 1) t.param("Init_Priority", "HIGH, MED, LOW");
  t.blank().param("Size", "size in megabytes, MAX for all available space");
  if (c.controllerType <= 1) {
    t.param("RAID#", "0, 1, 10, 5, 5EE, 6, 1Triple, 10Triple, 50, 60, SIMPLE_VOLUME")
        .more("for RAID 1 to simple volume the channel and drive parameters are ignored");
  } else {
    t.param("RAID#", "0, 1, 10, 5");
  }
  if (c.controllerType != 1) {
    if (c.controllerType != 2) {
      t.param("EXPAND", "adds the listed drives to the array")
          .param("SHRINK", "removes the listed drives from the array");
    }
    t.param("MOVE", "moves the array to as many new drives as it has now")
        .param("HEAL", "replaces the array's failed drives with the listed ones")
        .param("MOVEARRAY", "moves the logical drive to an existing array")
        .param("NEWARRAY", "moves the logical drive to a new array built from the listed drives");
    if (c.controllerType != 2) {
      t.param("modifyparitygroups", "re-forms the parity groups of the logical drives for the")
          .more("final drive count (without it they are left as they are)");
    }
  }
  return t.str();
}

std::string setName(const UsageContext& c) {
  UsageText t;
  t.usage("SETNAME <Controller#> LOGICALDRIVE <LogicalDrive#> <New Name> [nologs]")
      .example("VELKOR SETNAME 1 LOGICALDRIVE 1 data");
  t.separator().description("Renames a logical drive.");
  if (c.controllerType != 0) {
    t.param("New Name", "1 to 16 characters long, ASCII only");
  } else {
    t.param("New Name", "the new name of the logical drive");
  }
  return t.str();
}

std::string setBoot(const UsageContext& c) {
  UsageText t;
  const char* device = "SETBOOT <Controller#> DEVICE <Channel# ID#> TYPE <Boot Type> [nologs] ";
  const char* enable = "SETBOOT <Controller#> ENABLE ";
  if (c.hba()) {
    t.usage(device).usage(enable);
  } else if (c.controllerType == 1) {
    t.usage("SETBOOT <Controller#> LOGICALDRIVE <LogicalDrive#> [nologs] ");
  } else if (c.controllerType == 0 || c.secondLine()) {
    t.usage("SETBOOT <Controller#> LOGICALDRIVE <LogicalDrive#> [TYPE <Mode>] [nologs] ")
        .usage(device)
        .usage(enable);
  } else {
    return "";
  }
  t.example("VELKOR SETBOOT 1 LOGICALDRIVE 0");
  t.separator().description(
      "Marks a logical drive or physical device bootable, or makes the controller the boot "
      "controller.");
  if (c.controllerType != 1 || c.hba()) {
    t.param("TYPE", "Primary   : primary boot device")
        .more("Secondary : secondary boot device")
        .more("All       : primary and secondary")
        .more("None      : not bootable")
        .param("ENABLE", "makes the controller the boot controller");
  }
  return t.str();
}

std::string splitMirror(const UsageContext& c) {
  if (c.controllerType != 0 && c.controllerType != 1 && !c.secondLine()) return "";
  UsageText t;
  t.usage("SPLITMIRROR <Controller#> ARRAY <Array#> SPLITWITHBACKUP")
      .usage("SPLITMIRROR <Controller#> ARRAY <Array#> REMIRROR")
      .usage("SPLITMIRROR <Controller#> ARRAY <Array#> ROLLBACK")
      .usage("SPLITMIRROR <Controller#> ARRAY <Array#> ACTIVATEBACKUP")
      .example("VELKOR SPLITMIRROR 1 ARRAY 0 SPLITWITHBACKUP");
  t.separator().description(
      "Splits an array of one or more RAID 1, RAID 10, RAID 1 Triple or RAID 10 Triple logical "
      "drives into two arrays with identical contents, and undoes or completes such a split.");
  if (c.controllerType == 0) t.someControllers().blank();
  t.param("SPLITWITHBACKUP", "creates a primary array (RAID 1 and RAID 10 become RAID 0,")
      .more("RAID 1 Triple becomes RAID 1, RAID 10 Triple becomes RAID 1+0)")
      .more("visible to the operating system, and a backup array of RAID 0")
      .more("logical drives hidden from it")
      .param("REMIRROR", "re-creates the mirrored array from the primary array and")
      .more("discards the backup")
      .param("ROLLBACK", "re-creates it from the backup array and discards the current")
      .more("data (not recommended while the logical drive is mounted or in use)")
      .param("ACTIVATEBACKUP", "makes the backup array visible to the operating system");
  if (c.controllerType == 1) t.blank().notSupported();
  return t.str();
}

std::string setArrayParam(const UsageContext& c) {
  UsageText t;
  const char* spare = "SETARRAYPARAM <Controller#> <Array#> SPARETYPE <Type> [nologs]";
  if (c.controllerType == 0 || c.controllerType == 5) {
    t.usage(spare).usage(
        "SETARRAYPARAM <Controller#> <Array#> SSDIOBYPASS <enable/disable> [nologs]");
  } else if (c.controllerType == 1) {
    t.usage(spare).usage("SETARRAYPARAM <Controller#> <Array#> CONSOLIDATESPACE [nologs]");
  } else if (c.controllerType == 2) {
    t.usage(spare);
  } else {
    return "";
  }
  t.example("VELKOR SETARRAYPARAM 1 0 SPARETYPE 1");
  t.separator().description("Changes a parameter of an array.");
  if (c.controllerType == 0) t.someControllers().blank();
  t.param("SPARETYPE", "1 Dedicated   : a spare that stands in temporarily for a failed")
      .more("                drive and can be shared between arrays")
      .more("2 Autoreplace : replaces a failed drive and cannot be shared");
  if (c.controllerType == 0 || c.controllerType == 5) {
    t.param("SSDIOBYPASS", "enables or disables I/O bypass for every logical drive of the array");
  }
  if (c.controllerType == 1) {
    t.param("CONSOLIDATESPACE", "relocates the array's logical drives so that all free space")
        .more("lies at the end of the array");
  }
  return t.str();
}

std::string setLogicalDeviceParam(const UsageContext&) {
  UsageText t;
  t.usage(
       "SETLOGICALDEVICEPARAM <Controller#> <LogicalDrive# | ALL > OSVISIBILITY  <Enable | "
       "Disable> [no logs]")
      .example("VELKOR SETLOGICALDEVICEPARAM 1 0 OSVISIBILITY Disable");
  t.separator().description("Changes a parameter of logical drives.");
  t.param("ALL", "every logical drive of the controller")
      .param("OSVISIBILITY", "Enable exposes the logical drive to the operating system,")
      .more("Disable hides it");
  return t.str();
}

}  // namespace velkor::cli::usage
