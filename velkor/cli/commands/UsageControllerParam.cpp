// Usage of the controller parameter command, assembled from one piece per
// parameter group; a piece is shown when the named controller has its feature.
#include <functional>
#include <vector>

#include "velkor/cli/commands/Usages.h"

namespace velkor::cli::usage {

namespace {

// One parameter group: its usage lines, example lines and parameter block.
struct ParamPiece {
  std::vector<const char*> forms;
  std::vector<const char*> examples;
  std::function<void(UsageText&)> block;
};

void roleBlock(UsageText& t) {
  t.param("USERROLE", "the Sealvault role; PASSWORD is that account's password,")
      .more("asked for at a prompt when absent");
}

ParamPiece queueDepthPiece() {
  return {{"SETCONTROLLERPARAM <Controller#> QUEUEDEPTH <QDepth> [nologs]"},
          {"VELKOR SETCONTROLLERPARAM 1 QUEUEDEPTH 0"},
          [](UsageText& t) {
            t.param("QUEUEDEPTH", "0, 2, 4, 8, 16 or 32; 0 means automatic queue depth");
          }};
}

ParamPiece spareElevatorLatencyPiece() {
  return {
      {"SETCONTROLLERPARAM <Controller#> SPAREACTIVATIONMODE <Mode> [nologs]",
       "SETCONTROLLERPARAM <Controller#> ELEVATORSORT <Enable | Disable> [nologs]",
       "SETCONTROLLERPARAM <Controller#> LATENCY <Latency> [nologs]"},
      {"VELKOR SETCONTROLLERPARAM 1 SPAREACTIVATIONMODE 1",
       "VELKOR SETCONTROLLERPARAM 1 ELEVATORSORT Enable", "VELKOR SETCONTROLLERPARAM 1 LATENCY 2"},
      [](UsageText& t) {
        t.param("SPAREACTIVATIONMODE", "0 : activate on failure (default behaviour)")
            .more("1 : activate on predictive failure")
            .param("ELEVATORSORT", "Enable or Disable elevator sort")
            .param("LATENCY", "flexible latency scheduler, in milliseconds:")
            .more("0 : disable")
            .more("1 : low (250)")
            .more("2 : medium (100)")
            .more("3 : high (50)")
            .more("4 : aggressive level 1 (30)")
            .more("5 : aggressive level 2 (10)");
      }};
}

void clockBlock(UsageText& t) {
  t.more("clock speed: 0 disabled (default), 1 10 kHz, 2 100 kHz,")
      .more("3 400 kHz, 4 800 kHz")
      .more("clock stretching: Enable or Disable");
}

ParamPiece i2cPiece() {
  return {{"SETCONTROLLERPARAM <Controller#> I2CADDRESS <i2cAddress> [i2cClockSpeed] "
           "[i2cClockStretching] [nologs]"},
          {"VELKOR SETCONTROLLERPARAM 1 I2CADDRESS 0xDE 2 Enable"},
          [](UsageText& t) {
            t.param("I2CADDRESS", "I2C address in hexadecimal, 0x00 to 0xFF");
            clockBlock(t);
          }};
}

ParamPiece sanitizePiece() {
  return {{"SETCONTROLLERPARAM <Controller#> SANITIZELOCK <sanitizeLock> "},
          {"VELKOR SETCONTROLLERPARAM 1 SANITIZELOCK Freeze"},
          [](UsageText& t) {
            t.param("SANITIZELOCK", "None       : default")
                .more("Freeze     : freezes sanitize on all supported drives")
                .more("AntiFreeze : blocks the freeze");
          }};
}

ParamPiece encryptionPiece() {
  return {{"SETCONTROLLERPARAM <Controller#> FWLOCK <Enable | Disable> USERROLE <username> "
           "[PASSWORD <password>] [nologs]",
           "SETCONTROLLERPARAM <Controller#> MIXEDVOLUMES <Enable | Disable> USERROLE <username> "
           "[PASSWORD <password>] [nologs]"},
          {"VELKOR SETCONTROLLERPARAM 1 FWLOCK Enable USERROLE crypto PASSWORD <password>",
           "VELKOR SETCONTROLLERPARAM 1 MIXEDVOLUMES Enable USERROLE crypto PASSWORD <password>"},
          [](UsageText& t) {
            t.param("FWLOCK", "Enable locks, Disable unlocks the controller firmware against")
                .more("updates")
                .param("MIXEDVOLUMES", "Enable lets permitted users create plaintext logical")
                .more("drives; Disable makes every new logical drive encrypted");
            roleBlock(t);
          }};
}

ParamPiece oobPiece() {
  return {{"SETCONTROLLERPARAM <Controller#> OOBINTERFACE <OOBinterface>",
           "SETCONTROLLERPARAM <Controller#> OOBINTERFACE OBSI I2CADDRESS <i2cAddress> "
           "I2CCLOCKSPEED <i2cClockSpeed> I2CCLOCKSTRETCH <i2cClockStretch>[nologs] ",
           "SETCONTROLLERPARAM <Controller#> OOBINTERFACE MCTP I2CADDRESS <i2cAddress> "
           "SMBUSDEVICETYPE <SMBusDeviceType> SMBUSCHANNEL <SMBusChannel> STATICEID <StaticEID> "
           "VDMNOTIFICATION <VDMNotification>[nologs] "},
          {"VELKOR SETCONTROLLERPARAM 1 OOBINTERFACE RESET",
           "VELKOR SETCONTROLLERPARAM 1 OOBINTERFACE OBSI I2CADDRESS 0xDE I2CCLOCKSPEED 2 "
           "I2CCLOCKSTRETCH Enable"},
          [](UsageText& t) {
            t.param("OOBINTERFACE", "OBSI, MCTP, DISABLE, or RESET the out-of-band interface")
                .more("OBSI takes I2CADDRESS (0x00 to 0xFF), I2CCLOCKSPEED (0 to 4)")
                .more("and I2CCLOCKSTRETCH (Enable or Disable)")
                .more("MCTP takes I2CADDRESS (see the MCTP SMBus/I2C transport")
                .more("binding specification), SMBUSDEVICETYPE (0 default, 1 fixed,")
                .more("2 ARP), SMBUSCHANNEL, STATICEID and VDMNOTIFICATION (each")
                .more("Enable or Disable)");
          }};
}

ParamPiece expanderScanPiece() {
  return {{"SETCONTROLLERPARAM <Controller#> EXPANDERSCANDURATION <duration>"},
          {"VELKOR SETCONTROLLERPARAM 1 EXPANDERSCANDURATION 30"},
          [](UsageText& t) {
            t.param("EXPANDERSCANDURATION", "the time the controller waits during expander")
                .more("discovery");
          }};
}

ParamPiece discoveryPiece() {
  return {{"SETCONTROLLERPARAM <Controller#> DISCOVERYPROTOCOL <All discoveryProtocol> "
           "[noprompt] [nologs]",
           "SETCONTROLLERPARAM <Controller#> DISCOVERYPROTOCOL <Connector# discoveryProtocol> "
           "[Connector# discoveryProtocol]... [noprompt] [nologs]"},
          {"VELKOR SETCONTROLLERPARAM 1 DISCOVERYPROTOCOL All UBM"},
          [](UsageText& t) {
            t.param("DISCOVERYPROTOCOL", "per connector, or All connectors: UBM or SGPIO, the")
                .more("protocol used to talk to the backplane on the connector");
          }};
}

ParamPiece smartPollPiece() {
  return {{"SETCONTROLLERPARAM <Controller#> SMARTPOLL <Enable | <Disable Raw>> [nologs] "
           "[noprompt]"},
          {"VELKOR SETCONTROLLERPARAM 1 SMARTPOLL Disable Raw"},
          [](UsageText& t) {
            t.param("SMARTPOLL", "Enable, or Disable Raw: SMART polling of raw physical drives")
                .more("only");
          }};
}

ParamPiece metadeadPiece() {
  return {{"SETCONTROLLERPARAM <Controller#> METADEAD <Enable | <Disable | <Clear> [nologs] "
           "[noprompt]"},
          {"VELKOR SETCONTROLLERPARAM 1 METADEAD Clear"},
          [](UsageText& t) {
            t.param("METADEAD", "Enable or Disable the entry of offline physical drives into")
                .more("the Metadead table, or Clear the table");
          }};
}

void printPieces(UsageText& t, const std::vector<ParamPiece>& pieces, bool separator,
                 const char* description, bool someControllers) {
  for (const ParamPiece& p : pieces) {
    for (const char* f : p.forms) t.usage(f);
  }
  for (const ParamPiece& p : pieces) {
    for (const char* e : p.examples) t.example(e);
  }
  if (separator) {
    t.separator();
  } else {
    t.blank();
  }
  t.description(description);
  if (someControllers) t.someControllers().blank();
  for (const ParamPiece& p : pieces) p.block(t);
}

}  // namespace

std::string setControllerParam(const UsageContext& c) {
  UsageText t;
  const char* description = "Change a parameter of a controller.";
  if (c.controllerType == 0) {
    ParamPiece combined{
        {"SETCONTROLLERPARAM <Controller#> QUEUEDEPTH <QDepth> [nologs]",
         "SETCONTROLLERPARAM <Controller#> RAID1WRITEBUFFERING <Enable | Disable> [nologs]",
         "SETCONTROLLERPARAM <Controller#> SPAREACTIVATIONMODE <Mode> [nologs]",
         "SETCONTROLLERPARAM <Controller#> ELEVATORSORT <Enable | Disable> [nologs]",
         "SETCONTROLLERPARAM <Controller#> LATENCY <Latency> [nologs]",
         "SETCONTROLLERPARAM <Controller#> I2CADDRESS <i2cAddress> [nologs]",
         "SETCONTROLLERPARAM <Controller#> FWLOCK <Enable | Disable> USERROLE <username> "
         "[PASSWORD <password>] [nologs]",
         "SETCONTROLLERPARAM <Controller#> UNLOCKVOLUMES CONTROLLERPASSWORD <controllerpassword> "
         "USERROLE <username> [PASSWORD <password>] [nologs]",
         "SETCONTROLLERPARAM <Controller#> CONTROLLERPASSWORD <controllerpassword> USERROLE "
         "<username> [PASSWORD <password>]  [nologs]",
         "SETCONTROLLERPARAM <Controller#> PASSWORDSTATE <state> USERROLE <username> [PASSWORD "
         "<password>] [nologs]",
         "SETCONTROLLERPARAM <Controller#> REMOVEPASSWORD USERROLE <username> [PASSWORD "
         "<password>] [nologs]",
         "SETCONTROLLERPARAM <Controller#> MIXEDVOLUMES <Enable | Disable> USERROLE <username> "
         "[PASSWORD <password>] [nologs]",
         "SETCONTROLLERPARAM <Controller#> SANITIZELOCK <sanitizeLock> ",
         "SETCONTROLLERPARAM <Controller#> SMARTPOLL <Enable | <Disable Raw>> [nologs] "
         "[noprompt]"},
        {"VELKOR SETCONTROLLERPARAM 1 QUEUEDEPTH 0", "VELKOR SETCONTROLLERPARAM 1 LATENCY 2"},
        [](UsageText& u) {
          queueDepthPiece().block(u);
          u.param("RAID1WRITEBUFFERING", "Enable or Disable buffering of RAID 1 writes, which")
              .more("prevents inconsistencies when the host changes buffer contents");
          spareElevatorLatencyPiece().block(u);
          u.param("I2CADDRESS", "I2C address in hexadecimal, 0x00 to 0xFF");
          encryptionPiece().block(u);
          u.param("UNLOCKVOLUMES", "unlocks locked logical drives with the controller password")
              .param("CONTROLLERPASSWORD", "sets the controller password: while one is set, every")
              .more("encrypted logical drive stays offline after start-up until")
              .more("the password is entered; 8 to 32 ASCII characters")
              .param("PASSWORDSTATE", "Suspend (no password prompt at system start-up) or Resume")
              .param("REMOVEPASSWORD", "no controller password is required at boot any more");
          sanitizePiece().block(u);
          smartPollPiece().block(u);
        }};
    printPieces(t, {combined}, true, description, true);
    return t.str();
  }
  if (c.controllerType == 1) {
    std::vector<ParamPiece> pieces{smartPollPiece()};
    if (c.namedFeature("featMetadead")) pieces.push_back(metadeadPiece());
    printPieces(t, pieces, false, description, false);
    return t.str();
  }
  if (!c.secondLine()) return "";
  std::vector<ParamPiece> pieces;
  if (!c.swRaid) pieces.push_back(queueDepthPiece());
  pieces.push_back(spareElevatorLatencyPiece());
  bool oob = c.namedFeature("featOOBInterfaceSettingSupport");
  if (!c.swRaid && !oob) pieces.push_back(i2cPiece());
  if (c.namedFeature("featControllerSanitizeSupport")) pieces.push_back(sanitizePiece());
  if (c.namedFeature("featEncryptionSupport")) pieces.push_back(encryptionPiece());
  if (oob) pieces.push_back(oobPiece());
  if (c.namedFeature("featExpanderMinimumScanDurationSupport")) {
    pieces.push_back(expanderScanPiece());
  }
  if (c.namedFeature("featBackplaneDiscoveryProtocolSupport")) pieces.push_back(discoveryPiece());
  printPieces(t, pieces, true, description, false);
  return t.str();
}

}  // namespace velkor::cli::usage
