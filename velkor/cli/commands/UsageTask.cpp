// Usage of the task, priority and cache commands.
#include "velkor/cli/commands/Usages.h"

namespace velkor::cli::usage {

namespace {

void erasePatterns(UsageText& t) {
  t.param("PATTERN", "1 Zero                     : all blocks to zero")
      .more("2 Random Zero              : random data, then zeros")
      .more("3 Random Random Zero       : random data twice, then zeros")
      .more("4 Crypto Scramble Sanitize : HDDs and SSDs; the drive changes its keys")
      .more("5 Block Erase Sanitize     : SSDs only")
      .more("6 Overwrite Sanitize       : HDDs only")
      .param("unrestricted", "leaves the drive usable for configuration if a sanitize erase")
      .more("fails or cannot complete; the default is restricted, where after a")
      .more("failed sanitize only another sanitize is allowed");
}

void sealvaultTaskArguments(UsageText& t, bool decode) {
  t.param("cryptoerase", "Userrole <Userrole> [PASSWORD <Password>]")
      .param("encode", "DATA <preserve|discard> USERROLE <crypto|user> [PASSWORD <Password>]")
      .more("preserve keeps the data and converts more slowly, discard drops it");
  if (decode) t.param("decode", "USERROLE <crypto|user> [PASSWORD <Password>]");
  t.param("rekey", "USERROLE <crypto|user> [PASSWORD <Password>]")
      .param("USERROLE", "the Sealvault role; the crypto user may do every Sealvault")
      .more("operation and create user accounts")
      .param("PASSWORD", "the account's password; asked for at a prompt when absent");
}

}  // namespace

std::string task(const UsageContext& c) {
  enum { kHba, kCombined, kFirst, kSwRaid, kEncryption, kSecondLine } v;
  if (c.hba()) {
    v = kHba;
  } else if (c.controllerType == 0) {
    v = kCombined;
  } else if (c.controllerType == 1) {
    v = kFirst;
  } else if (c.secondLine()) {
    v = c.swRaid ? kSwRaid : c.namedFeature("featEncryptionSupport") ? kEncryption : kSecondLine;
  } else {
    return "";
  }
  const char* stopDevice = "TASK STOP  <Controller#> DEVICE <Channel# ID#> [nologs] ";
  const char* allUninit = "TASK START  <Controller#> DEVICE ALL <uninitialize> [nologs] ";
  UsageText t;
  switch (v) {
    case kCombined:
    case kFirst:
      t.usage("TASK START <Controller#> LOGICALDRIVE <LogicalDrive#> <task> [noprompt] [nologs]")
          .usage("TASK STOP  <Controller#> LOGICALDRIVE <LogicalDrive#> [nologs] ");
      if (v == kCombined) {
        t.usage(
            "TASK START <Controller#> DEVICE <Channel# ID#> <task> [<password>][PATTERN "
            "<erasePattern>] [unrestricted] [noprompt] [nologs]");
      } else {
        t.usage(
            "TASK START <Controller#> DEVICE <Channel# ID#> <task> [<password>][noprompt] "
            "[nologs]");
      }
      t.usage("TASK START <Controller#> QUICKSTOW <task> [noprompt] [nologs] ")
          .usage(stopDevice)
          .usage("TASK STOP  <Controller#> QUICKSTOW");
      break;
    case kHba:
      t.usage(
           "TASK START <Controller#> DEVICE <Channel# ID#> <task> [<password>] [PATTERN "
           "<erasePattern>] [unrestricted] [noprompt] [nologs]")
          .usage(stopDevice);
      break;
    case kSecondLine:
      t.usage(
           "TASK START <Controller#> DEVICE <Channel# ID#> <task> [PATTERN "
           "<erasePattern>][noprompt] [nologs]")
          .usage(allUninit)
          .usage(stopDevice);
      break;
    case kEncryption:
      t.usage(
           "TASK START <Controller#> DEVICE <Channel# ID#> <Physical Tasks> [PATTERN "
           "<erasePattern>] [unrestricted] [noprompt] [nologs]")
          .usage(allUninit)
          .usage(stopDevice)
          .usage("TASK START  <Controller#> ARRAY <Array# ID#> <Array Tasks> [nologs] ")
          .usage(
              "TASK START  <Controller#> LOGICALDRIVE <Logicaldrive# ID#> <Logical Tasks> "
              "[nologs] ")
          .usage("TASK STOP  <Controller#> LOGICALDRIVE <Logicaldrive# ID#> [nologs] ");
      break;
    case kSwRaid:
      t.usage(allUninit);
      break;
  }
  if (v == kSwRaid) {
    t.example("VELKOR TASK START 1 DEVICE ALL uninitialize");
  } else {
    t.example("VELKOR TASK START 1 DEVICE 0 1 secureerase");
  }
  t.separator().description(
      "Performs a task on logical drives, arrays, physical devices or the Quickstow cache.");
  switch (v) {
    case kCombined:
      t.param("Logical tasks", "verify_fix, verify, clear, cryptoerase, encode, decode, rekey")
          .param("Quickstow tasks", "verify_fix, verify, coherencycheck <once | always>")
          .param("Physical tasks", "verify_fix, verify, clear, initialize, uninitialize,")
          .more("secureerase, cryptoerase, encode, decode, rekey");
      sealvaultTaskArguments(t, true);
      break;
    case kFirst:
      t.param("Logical tasks", "verify_fix, verify, clear")
          .param("Quickstow tasks", "verify_fix, verify, coherencycheck <once | always>")
          .param("Physical tasks", "verify_fix, verify, clear, initialize, uninitialize,")
          .more("secureerase");
      break;
    case kHba:
      t.param("Physical tasks", "verify_fix, verify, clear, initialize, secureerase");
      break;
    case kSecondLine:
      t.param("Physical tasks", "secureerase, uninitialize");
      break;
    case kEncryption:
      t.param("Physical Tasks", "secureerase, uninitialize")
          .param("Array Tasks", "cryptoerase, encode, rekey")
          .param("Logical Tasks", "cryptoerase, encode, rekey");
      sealvaultTaskArguments(t, false);
      break;
    case kSwRaid:
      t.param("Physical tasks", "uninitialize");
      break;
  }
  t.param("Channel# ID#", "the drive");
  if (v == kCombined || v == kFirst || v == kHba) {
    t.param("ALL", "every ready drive, with the initialize task");
    t.param("password", "the drive's ATA password, for the secure-erase task");
  } else {
    t.param("ALL", "every ready drive, with the uninitialize task");
  }
  if (v != kFirst && v != kSwRaid) erasePatterns(t);
  if (v != kSwRaid) t.param("noprompt", "no confirmation is asked");
  return t.str();
}

std::string setPriority(const UsageContext& c) {
  UsageText t;
  const char* current = "SETPRIORITY <Controller#> [Task ID#] <New Priority> [current] [nologs]";
  const char* rebuild = "SETPRIORITY <Controller#> REBUILD <New Priority>";
  const char* expand = "SETPRIORITY <Controller#> EXPAND <New Priority>";
  bool task = false;
  bool second = false;
  if (c.hba() || c.controllerType == 1) {
    t.usage(current);
    task = true;
  } else if (c.controllerType == 0) {
    t.usage(current).usage(rebuild).usage(expand);
    task = second = true;
  } else if (c.controllerType == 5 && c.swRaid) {
    t.usage(rebuild);
    second = true;
  } else if (c.secondLine()) {
    t.usage(rebuild).usage(expand);
    second = true;
  } else {
    return "";
  }
  t.example(task ? "VELKOR SETPRIORITY 1 HIGH" : "VELKOR SETPRIORITY 1 REBUILD HIGH");
  t.separator().description(
      "Changes a logical drive's current task priority, the controller's global background task "
      "priority, or its rebuild or expand priority.");
  if (task) {
    t.param("Task ID#", "the task (see GETSTATUS); without it the global task priority is set")
        .param("current", "also applies the new global priority to running tasks (by default")
        .more("it does not)");
  }
  t.param("New Priority", "LOW, MEDIUM, HIGH");
  if (second) {
    t.param("REBUILD", "MEDIUMHIGH is also accepted when the controller supports rapid")
        .more("rebuild priority; an unsupported rebuild priority falls back to MEDIUM");
  }
  return t.str();
}

std::string setCache(const UsageContext& c) {
  enum {
    kCombined,
    kTextA,
    kFirst,
    kFirstHba,
    kDeviceAllOnly,
    kSecondHba,
    kPolicyHba,
    kPolicy,
    kDeviceAll,
    kSwRaid
  } v;
  bool named = c.adapter >= 0;
  switch (c.controllerType) {
    case 0:
      v = c.hba() ? kTextA : kCombined;
      break;
    case 1:
      v = c.hba() ? kFirstHba : kFirst;
      break;
    case 2:
      v = c.hba() ? kSecondHba : kDeviceAllOnly;
      break;
    case 5:
      if (c.hba()) {
        v = !named ? kTextA : c.namedFeature("featDriveWCPolicySupport") ? kPolicyHba : kSecondHba;
      } else if (c.swRaid) {
        v = kSwRaid;
      } else if (!named) {
        v = kCombined;
      } else {
        v = c.namedFeature("featDriveWCPolicySupport") ? kPolicy : kDeviceAll;
      }
      break;
    default:
      return "";
  }
  const char* f1 =
      "SETCACHE <Controller#> LOGICALDRIVE <LogicalDrive#> <logical mode> [noprompt] "
      "[nologs]";
  const char* f2 =
      "SETCACHE <Controller#> LOGICALDRIVE <LogicalDrive# | All> <logical mode> "
      "[noprompt] [nologs]";
  const char* f3 =
      "SETCACHE <Controller#> DRIVEWRITECACHEPOLICY <drive type> <drive cache policy> "
      "[noprompt] [nologs]";
  const char* f4 =
      "SETCACHE <Controller#> DRIVEWRITECACHEPOLICY <drive Type> <drive cache policy> "
      "[noprompt] [nologs]";
  const char* f5 = "SETCACHE <Controller#> DEVICE <Channel# ID#> <physical mode> [nologs]";
  const char* f6 = "SETCACHE <Controller#> DEVICEALL <policy> [noprompt] [nologs]";
  const char* f7 = "SETCACHE <Controller#> CACHERATIO <read#> <write#>";
  const char* f8 = "SETCACHE <Controller#> WAITFORCACHEROOM <enable | disable>";
  const char* f9 = "SETCACHE <Controller#> NOBATTERYWRITECACHE <enable | disable>";
  const char* f10 = "SETCACHE <Controller#> WRITECACHEBYPASSTHRESHOLD <threshold size>";
  const char* f11 = "SETCACHE <Controller#> RECOVERCACHEMODULE";
  UsageText t;
  switch (v) {
    case kCombined:
      t.usage(f1).usage(f3).usage(f5).usage(f6).usage(f7).usage(f8).usage(f9).usage(f11);
      break;
    case kTextA:
      t.usage(f5).usage(f3).usage(f6).usage(f7);
      break;
    case kFirst:
      t.usage(f1).usage(f5).usage(f6);
      break;
    case kFirstHba:
      t.usage(f5).usage(f6);
      break;
    case kDeviceAllOnly:
      t.usage(f2).usage(f6);
      break;
    case kSecondHba:
      t.usage(f6).usage(f7);
      break;
    case kPolicyHba:
      t.usage(f3).usage(f7);
      break;
    case kPolicy:
      t.usage(f2).usage(f4).usage(f7).usage(f8).usage(f9).usage(f10).usage(f11);
      break;
    case kDeviceAll:
      t.usage(f2).usage(f6).usage(f7).usage(f8).usage(f9).usage(f10).usage(f11);
      break;
    case kSwRaid:
      t.usage(f4);
      break;
  }
  t.example("VELKOR SETCACHE 1 DEVICEALL enable");
  t.separator().description("Changes a device's cache mode or a controller's cache setting.");
  bool logical =
      v == kCombined || v == kFirst || v == kDeviceAllOnly || v == kPolicy || v == kDeviceAll;
  if (logical) {
    if (v == kCombined || v == kFirst) {
      t.param("logical mode", "ron  : read cache on")
          .more("roff : read cache off")
          .more("wt   : write-through")
          .more("wb   : write-back")
          .more("wbb  : write-back with battery or QVD protection")
          .more("con  : cache on")
          .more("coff : cache off");
    } else {
      t.param("logical mode", "con : cache on")
          .more("coff : cache off")
          .more("All applies the mode to every logical drive");
    }
  }
  if (v == kCombined || v == kTextA || v == kFirst || v == kFirstHba) {
    t.param("physical mode", "wt : write-through").more("wb : write-back");
  }
  if (v != kPolicyHba && v != kPolicy && v != kSwRaid) {
    t.param("DEVICEALL policy", "disable : write-through on every drive")
        .more("enable  : write-back on every drive");
    if (v == kCombined || v == kFirst || v == kFirstHba || v == kTextA) {
      t.more("drivespecific : each drive keeps its own setting");
    }
  }
  if (v == kCombined || v == kTextA || v == kPolicyHba || v == kPolicy || v == kSwRaid) {
    t.param("DRIVEWRITECACHEPOLICY", "pairs of drive type (Configured, Unconfigured, HBA)")
        .more("and policy (0 default, 1 enable, 2 disable), for example")
        .more("\"Configured  0 Unconfigured 1 hba 2\"");
  }
  if (v == kCombined || v == kTextA || v == kSecondHba || v == kPolicyHba || v == kPolicy ||
      v == kDeviceAll) {
    t.param("CACHERATIO", "the read and the write share of the cache, in per cent");
  }
  if (v == kCombined || v == kPolicy || v == kDeviceAll) {
    t.param("WAITFORCACHEROOM", "enable makes the controller wait for room in the read/write")
        .more("cache instead of bypassing it (prevents RAID 1 inconsistencies")
        .more("when the host changes buffers during writes, at some cost in speed)")
        .param("NOBATTERYWRITECACHE", "enable allows write caching without a present or charged")
        .more("battery or capacitor, for all logical drives; at least one")
        .more("logical drive must exist");
  }
  if (v == kPolicy || v == kDeviceAll) {
    t.param("WRITECACHEBYPASSTHRESHOLD", "large writes above this size bypass the cache: in KB,")
        .more("a multiple of 16, from 16 to 1040");
  }
  if (v == kCombined || v == kPolicy || v == kDeviceAll) {
    t.param("RECOVERCACHEMODULE", "recovers a failed cache module");
  }
  return t.str();
}

std::string preserveCache(const UsageContext& c) {
  UsageText t;
  t.usage("PRESERVECACHE <Controller#> <ENABLE | DISABLE>")
      .usage("PRESERVECACHE <Controller#> CLEAR LOGICALDRIVE <LD# | ALL> [noprompt]")
      .usage("PRESERVECACHE <Controller#> LD [LD#]")
      .example("VELKOR PRESERVECACHE 1 ENABLE");
  t.separator().description(
      "Toggles the controller's cache-preservation policy, lists the logical drives whose cache "
      "is preserved, and clears preserved cache.");
  if (!c.secondLine()) t.someControllers().blank();
  t.param("ENABLE | DISABLE", "the cache-preservation policy")
      .param("CLEAR", "clears the preserved cache of a logical drive or of ALL")
      .param("LD", "lists the logical drives whose cache is preserved")
      .param("noprompt", "no confirmation is asked");
  if (c.secondLine()) t.blank().notSupported();
  return t.str();
}

std::string setQuickstow(const UsageContext& c) {
  UsageText t;
  if (c.secondLine()) {
    t.line(" Write Caching: ")
        .usage(
            "SETQUICKSTOW <Controller#> LOGICALDRIVE <LD#> [<LD#> <LD#>..] "
            "QUICKSTOWWRITEPOLICY <Policy> [nologs]")
        .example("VELKOR SETQUICKSTOW 1 LOGICALDRIVE 0 QUICKSTOWWRITEPOLICY WB");
    t.separator().description(
        "Changes the Quickstow settings of the controller's cache pool and of logical drives.");
    t.param("Policy", "WB : write-back").more("WT : write-through");
    return t.str();
  }
  if (c.controllerType != 0 && c.controllerType != 1) return "";
  t.line(" Read Caching:")
      .usage(
          "SETQUICKSTOW <Controller#> LOGICALDRIVE <LD#> [<LD#> <LD#>..] READCACHE "
          "<ENABLE/DISABLE> [nologs]")
      .blank()
      .line(" Write Caching:")
      .usage("SETQUICKSTOW <Controller#> DIRTYPAGETHRESHOLD <DIRTYPAGETHRESHOLD#> [nologs]")
      .usage(
          "SETQUICKSTOW <Controller#> LOGICALDRIVE <LD#> [<LD#> <LD#>..] WRITECACHE "
          "<ENABLE/DISABLE> [QUICKSTOWWRITEPOLICY <Policy>] [nologs]")
      .usage(
          "SETQUICKSTOW <Controller#> LOGICALDRIVE <LD#> [<LD#> <LD#>..] QUICKSTOWWRITEPOLICY "
          "<Policy> [nologs]")
      .blank()
      .line(" General Quickstow Commands:")
      .usage("SETQUICKSTOW <Controller#> ADDTOPOOL <Channel# ID#> [Channel# ID#] ... [nologs] ")
      .usage(
          "SETQUICKSTOW <Controller#> REMOVEFROMPOOL <Channel# ID#> [Channel# ID#] ... "
          "[nologs] ")
      .usage("SETQUICKSTOW <Controller#> CLEAR [nologs]")
      .usage("SETQUICKSTOW <Controller#> FLUSHANDFETCHRATE <FLUSHANDFETCHRATE#> [nologs]")
      .usage("SETQUICKSTOW <Controller#> RWBALANCE <READ#> <WRITE#> [nologs]")
      .example("VELKOR SETQUICKSTOW 1 ADDTOPOOL 0 4");
  t.separator().description(
      "Changes the Quickstow settings of the controller's cache pool and of logical drives.");
  t.someControllers().blank();
  t.param("ADDTOPOOL", "adds drives to the Quickstow pool")
      .param("REMOVEFROMPOOL", "removes drives from the Quickstow pool")
      .param("CLEAR", "clears the pool")
      .param("FLUSHANDFETCHRATE", "1 to 1000: 1 to 50 low, 51 to 100 medium, 101 to 1000 high")
      .param("RWBALANCE", "read and write factors, 1 to 10")
      .param("DIRTYPAGETHRESHOLD", "the share of the pool used for write cache, 1 to 100 (%)")
      .param("READCACHE", "enables or disables Quickstow read caching on the logical drives")
      .param("WRITECACHE", "enables or disables Quickstow write caching on the logical drives")
      .param("Policy", "WB     : write-back")
      .more("INSTWB : instant write-back")
      .more("WT     : write-through");
  return t.str();
}

std::string quickstowWriteCache(const UsageContext& c) {
  UsageText t;
  t.usage("QUICKSTOWWRITECACHE <Controller#> <on|off> [nologs]")
      .example("VELKOR QUICKSTOWWRITECACHE 1 on");
  t.separator().description("Toggles the controller's Quickstow write-cache mode.");
  t.param("on|off", "turns Quickstow write caching on or off");
  if (c.secondLine()) t.blank().notSupported();
  return t.str();
}

}  // namespace velkor::cli::usage
