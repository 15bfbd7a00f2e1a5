// The second line's command table: what the controller, the devices behind
// it and its logical drives answer.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "emulator/bmic/BpDiscovery.h"
#include "emulator/bmic/Bytes.h"
#include "emulator/bmic/DriveRecords.h"
#include "emulator/bmic/Command.h"
#include "emulator/bmic/AddressedRecords.h"
#include "emulator/bmic/EncryptionSenses.h"
#include "emulator/bmic/ControllerReadings.h"
#include "emulator/bmic/Csmi.h"
#include "emulator/bmic/KeptRows.h"
#include "emulator/bmic/Medium.h"
#include "emulator/bmic/Nvme.h"
#include "emulator/bmic/SepPages.h"
#include "emulator/bmic/SettingsRows.h"

namespace emulator::bmic {

namespace {

using core::Effect;
using core::Reply;

void putBe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}


// INQUIRY's allocation length (bytes 3-4).
std::size_t allocation6(const Command& c) {
  return c.cdbLength >= 5 ? std::size_t{c.cdb[3]} << 8 | c.cdb[4] : 0;
}

void cut(Reply& r, std::size_t limit) {
  if (r.data.size() > limit) r.data.resize(limit);
}

std::vector<std::uint8_t> standardInquiry(std::uint8_t peripheral, const std::string& vendor,
                                          const std::string& product) {
  std::vector<std::uint8_t> b(96, 0);
  b[0] = peripheral;
  b[2] = 0x06;  // SPC-4
  b[3] = 0x02;
  b[4] = 91;
  padText(b, 8, 8, vendor);
  padText(b, 16, 16, product);
  padText(b, 32, 4, "1.00");
  return b;
}

std::vector<std::uint8_t> serialPage(const std::string& serial) {
  std::vector<std::uint8_t> b(4 + serial.size(), 0);
  b[1] = 0x80;
  b[3] = static_cast<std::uint8_t>(std::min<std::size_t>(serial.size(), 255));
  std::copy(serial.begin(), serial.begin() + b[3], b.begin() + 4);
  b.resize(4 + b[3]);
  return b;
}

// --- the controller -------------------------------------------------------

void controllerInquiry(Command& c, Reply& r) {
  r.data = standardInquiry(0x0C, "", "");
  cut(r, allocation6(c));
}

void controllerSerial(Command& c, Reply& r) {
  r.data = serialPage(c.controller.serial);
  cut(r, allocation6(c));
}

void controllerPages(Command& c, Reply& r) {
  r.data = {0x0C, 0x00, 0x00, 0x02, 0x00, 0x80};
  cut(r, allocation6(c));
}

// REPORT LUNS' allocation length (bytes 6-9); only the extended form (CDB
// byte 1) is kept by this firmware.
bool reportLunsHeader(Command& c, Reply& r, std::uint8_t form, std::size_t& allocation) {
  if (c.cdbLength < 12 || c.cdb[1] != form) {
    r.status = kInvalidField;
    return false;
  }
  allocation = c.cdbBytes().u32be(6).value_or(0);
  return true;
}

void reportPhysicalLuns(Command& c, Reply& r) {
  std::size_t allocation = 0;
  if (!reportLunsHeader(c, r, 0x02, allocation)) return;
  const auto& drives = c.controller.drives;
  r.data.assign(8 + 24 * drives.size(), 0);
  putBe32(r.data, 0, static_cast<std::uint32_t>(24 * drives.size()));
  for (std::size_t i = 0; i < drives.size(); ++i) {
    std::uint8_t* e = r.data.data() + 8 + 24 * i;
    std::copy(drives[i].lun.begin(), drives[i].lun.end(), e);
    e[16] = drives[i].type;
    e[17] = drives[i].flags;
  }
  cut(r, allocation);
}

void reportLogicalLuns(Command& c, Reply& r) {
  std::size_t allocation = 0;
  if (!reportLunsHeader(c, r, 0x01, allocation)) return;
  const auto& logical = c.controller.logicalDrives;
  std::vector<std::size_t> reported;  // a deleted logical drive is gone
  for (std::size_t i = 0; i < logical.size(); ++i)
    if (reportedLogicalDrive(c, i)) reported.push_back(i);
  r.data.assign(8 + 24 * reported.size(), 0);
  putBe32(r.data, 0, static_cast<std::uint32_t>(24 * reported.size()));
  for (std::size_t k = 0; k < reported.size(); ++k) {
    const std::size_t i = reported[k];
    std::uint8_t* e = r.data.data() + 8 + 24 * k;
    std::copy(logical[i].lun.begin(), logical[i].lun.end(), e);
    std::copy(logical[i].identifier.begin(), logical[i].identifier.end(), e + 8);
  }
  cut(r, allocation);
}

// BMIC read (0x26): the record the controller keeps for the opcode, as long
// as the transfer length of the block (bytes 7-8) asks.
void bmicRead(Command& c, Reply& r) {
  if (c.cdbLength < 10) {
    r.status = kInvalidField;
    return;
  }
  auto it = c.controller.records.find(c.cdb[6]);
  if (it == c.controller.records.end()) {
    r.status = kInvalidOpcode;
    return;
  }
  r.data = it->second;
  cut(r, std::size_t{c.cdb[7]} << 8 | c.cdb[8]);
}

// --- the storage the BMIC reads report --------------------------------------

// The block's addressing: a logical drive in bytes 1 and 9, a physical drive
// in bytes 2 and 9, a box in byte 5.
std::uint16_t logicalNumber(const Command& c) { return static_cast<std::uint16_t>(c.cdb[9] << 8 | c.cdb[1]); }
std::uint16_t driveIndex(const Command& c) { return static_cast<std::uint16_t>(c.cdb[9] << 8 | c.cdb[2]); }

// Answers from the storage when the controller has one, else the kept record.
template <class Build>
void storageRead(Command& c, Reply& r, Build build) {
  if (c.cdbLength < 10) {
    r.status = kInvalidField;
    return;
  }
  if (!c.controller.storage) {
    bmicRead(c, r);
    return;
  }
  std::optional<std::vector<std::uint8_t>> data = build(*c.controller.storage);
  if (!data) {
    r.status = kInvalidField;
    return;
  }
  r.data = std::move(*data);
  cut(r, std::size_t{c.cdb[7]} << 8 | c.cdb[8]);
}

void storedIdentifyController(Command& c, Reply& r) {
  storageRead(c, r, [](const Storage& s) { return std::optional(identifyControllerReply(s)); });
}
void storedSenseBusParameters(Command& c, Reply& r) {
  storageRead(c, r, [&c](const Storage& s) { return std::optional(busParametersReply(s, c.cdb[5], c.cdb[4])); });
}
void storedSenseLogicalConfiguration(Command& c, Reply& r) {
  if (c.cdbLength >= 10 && keptLogicalConfiguration(c, r)) return;
  storageRead(c, r, [&c](const Storage& s) {
    return std::optional(logicalConfigurationReply(s, logicalNumber(c), false));
  });
}
void storedSenseOriginalLogicalConfiguration(Command& c, Reply& r) {
  if (c.cdbLength >= 10 && keptOriginalConfiguration(c, r)) return;
  storageRead(c, r, [&c](const Storage& s) {
    return std::optional(logicalConfigurationReply(s, logicalNumber(c), true));
  });
}
void storedSenseLogicalStatus(Command& c, Reply& r) {
  if (c.cdbLength >= 10 && keptLogicalStatus(c, r)) return;
  storageRead(c, r, [&c](const Storage& s) { return std::optional(logicalStatusReply(s, logicalNumber(c))); });
}
void storedSpecialInquiry(Command& c, Reply& r) {
  storageRead(c, r, [&c](const Storage& s) { return specialInquiryReply(s, driveIndex(c)); });
}
void storedIdentifyPhysicalDrive(Command& c, Reply& r) {
  storageRead(c, r, [&c](const Storage& s) { return identifyPhysicalDriveReply(s, driveIndex(c)); });
}

void storedSubsystemInformation(Command& c, Reply& r) {
  storageRead(c, r, [](const Storage& s) { return std::optional(subsystemInformationReply(s)); });
}
void storedControllerParameters(Command& c, Reply& r) {
  if (c.cdbLength >= 10 && keptControllerParameters(c, r)) return;
  storageRead(c, r, [](const Storage& s) { return std::optional(controllerParametersReply(s)); });
}

// BMIC write 0x68 carries a wrapped request to a device behind the
// controller; the node unwraps and runs it. This row checks the wrapper.
void carryWrapped(Command& c, Reply& r) {
  const std::size_t total = c.cdbLength >= 9 ? std::size_t{c.cdb[7]} << 8 | c.cdb[8] : 0;
  const bool ssp = c.cdbLength >= 6 && c.cdb[5] == 0x18;
  const bool smp = c.cdbLength >= 6 && c.cdb[5] == 0x17;
  if ((!ssp && !smp) || total < (smp ? 2092u : 372u) || c.dataOut.size() < total)
    r.status = kInvalidField;
}

// --- devices behind the controller ----------------------------------------

void driveInquiry(Command& c, Reply& r) {
  r.data = standardInquiry(c.drive->peripheral, c.drive->vendor, c.drive->product);
  if (c.drive->medium && !c.drive->medium->revision.empty()) padText(r.data, 32, 4, c.drive->medium->revision);
  cut(r, allocation6(c));
}

void driveSerial(Command& c, Reply& r) {
  r.data = serialPage(c.drive->serial);
  cut(r, allocation6(c));
}

// The device identification page of a device behind the controller (an
// external controller): its designators as the description gives them.
void driveIdentification(Command& c, Reply& r) {
  if (!c.drive->identification) {
    if (c.drive->medium) {
      answerDriveMedium(c, r);
      return;
    }
    r.status = kInvalidField;
    return;
  }
  const std::vector<std::uint8_t>& body = *c.drive->identification;
  r.data.assign(4, 0);
  r.data[0] = c.drive->peripheral;
  r.data[1] = 0x83;
  r.data[2] = static_cast<std::uint8_t>(body.size() >> 8);
  r.data[3] = static_cast<std::uint8_t>(body.size());
  r.data.insert(r.data.end(), body.begin(), body.end());
  cut(r, allocation6(c));
}

void ready(Command&, Reply&) {}

// ATA PASS-THROUGH (16) to a SATA drive: IDENTIFY DEVICE (command 0xEC in
// CDB byte 14) answers its 512 bytes and, as the block asks for CHECK
// CONDITION, descriptor sense with the ATA status return descriptor
// (status 0x50); another command is aborted (status 0x51, error 0x04).
void ataPassThrough(Command& c, Reply& r) {
  if (!c.drive->sata) {
    r.status = kInvalidOpcode;
    return;
  }
  if (c.cdbLength < 16) {
    r.status = kInvalidField;
    return;
  }
  std::vector<std::uint8_t> sense(22, 0);
  sense[0] = 0x72;
  sense[1] = 0x01;  // recovered error
  sense[3] = 0x1D;  // ATA pass-through information available
  sense[7] = 14;
  sense[8] = 0x09;
  sense[9] = 0x0C;
  if (c.cdb[14] == 0xEC) {
    r.data.assign(512, 0);
    // Words 10-19: the serial number, two characters per word, first in the high byte.
    const std::string& serial = c.drive->serial;
    for (std::size_t i = 0; i < 20; ++i) {
      const char ch = i < serial.size() ? serial[i] : ' ';
      r.data[20 + (i ^ 1)] = static_cast<std::uint8_t>(ch);
    }
    std::size_t limit = std::size_t{c.cdb[6]} * 512;
    if (limit == 0 || limit > c.dataInLength) limit = c.dataInLength;
    cut(r, limit);
    sense[21] = 0x50;
  } else {
    sense[11] = 0x04;  // error: aborted
    sense[21] = 0x51;
  }
  r.response = sense;
}

// --- logical drives --------------------------------------------------------

// READ (16) / WRITE (16) of a logical drive reach its block store
// (Kept.cpp: keptLogicalRead, keptLogicalWrite).

void logicalInquiry(Command& c, Reply& r) {
  r.data = standardInquiry(0x00, "", "LOGICAL VOLUME");
  cut(r, allocation6(c));
}

void logicalPages(Command& c, Reply& r) {
  r.data = {0x00, 0x00, 0x00, 0x03, 0x00, 0x80, 0x83};
  cut(r, allocation6(c));
}

void logicalSerial(Command& c, Reply& r) {
  std::string text;
  for (std::uint8_t b : c.logical->identifier) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", b);
    text += pair;
  }
  r.data = serialPage(text);
  cut(r, allocation6(c));
}

void logicalIdentification(Command& c, Reply& r) {
  r.data.assign(24, 0);
  r.data[1] = 0x83;
  r.data[3] = 20;
  r.data[4] = 0x01;  // binary
  r.data[5] = 0x03;  // NAA, associated with the logical unit
  r.data[7] = 16;
  std::copy(c.logical->identifier.begin(), c.logical->identifier.end(), r.data.begin() + 8);
  cut(r, allocation6(c));
}

void noSuchUnit(Command&, Reply& r) { r.status = kNoSuchUnit; }

// --- the driver's calls ----------------------------------------------------

// Version word, PCI information, new-disk registration, reset: the node
// fills the answers from the controller; the rows count and plan them.
void driverCall(Command&, Reply&) {}

Rows scsiRows() {
  using core::kAny;
  const Effect reads = Effect::reads();
  return Rows({
      {{kController, 0x12, kStandardInquiry}, "controller inquiry", reads, controllerInquiry},
      {{kController, 0x12, 0x00}, "controller vital product pages", reads, controllerPages},
      {{kController, 0x12, 0x80}, "controller serial number", reads, controllerSerial},
      {{kController, 0x00}, "controller test unit ready", reads, ready},
      {{kController, 0xC3}, "report physical luns", reads, reportPhysicalLuns},
      {{kController, 0xC2}, "report logical luns", reads, reportLogicalLuns},
      {{kController, 0xC4}, "report logical luns (first-family form)", reads, reportLogicalLuns},
      {{kController, 0x26, kAny}, "bmic read of a kept record", reads, bmicRead},
      {{kController, 0x26, 0x11}, "identify controller", reads, storedIdentifyController},
      {{kController, 0x26, 0x12}, "sense logical drive status", reads, storedSenseLogicalStatus},
      {{kController, 0x26, 0x15}, "identify physical drive", reads, storedIdentifyPhysicalDrive},
      {{kController, 0x26, 0x50}, "sense logical drive configuration", reads, storedSenseLogicalConfiguration},
      {{kController, 0x26, 0x55}, "sense original logical drive configuration", reads,
       storedSenseOriginalLogicalConfiguration},
      {{kController, 0x26, 0x64}, "sense controller parameters", reads, storedControllerParameters},
      {{kController, 0x26, 0x65}, "sense bus parameters", reads, storedSenseBusParameters},
      {{kController, 0x26, 0x66}, "sense subsystem information", reads, storedSubsystemInformation},
      {{kController, 0x26, 0x92}, "pass-through special inquiry", reads, storedSpecialInquiry},
      {{kController, 0x27, 0x68}, "bmic carry a wrapped request", reads, carryWrapped},
      {{kDrive, 0x12, kStandardInquiry}, "device inquiry", reads, driveInquiry},
      {{kDrive, 0x12, 0x80}, "device serial number", reads, driveSerial},
      {{kDrive, 0x12, 0x83}, "device identification", reads, driveIdentification},
      {{kDrive, 0x00}, "device test unit ready", reads, ready},
      {{kDrive, 0x85}, "device ata pass-through", reads, ataPassThrough},
      {{kLogical, 0x12, kStandardInquiry}, "logical drive inquiry", reads, logicalInquiry},
      {{kLogical, 0x12, 0x00}, "logical drive vital product pages", reads, logicalPages},
      {{kLogical, 0x12, 0x80}, "logical drive serial number", reads, logicalSerial},
      {{kLogical, 0x12, 0x83}, "logical drive identification", reads, logicalIdentification},
      {{kLogical, 0x00}, "logical drive test unit ready", reads, ready},
      {{kLogical, 0x88}, "logical drive read", reads, keptLogicalRead},
      {{kLogical, 0x8A}, "logical drive write", Effect::changes({core::Part::Drives}), keptLogicalWrite},
      {{kNoDevice, kAny}, "no device at the address", reads, noSuchUnit},
      {{kDriverCall, kAny}, "driver call", reads, driverCall},
  });
}

Table makeTable() {
  Rows rows = scsiRows();
  for (Rows (*group)() : {csmiRows, nvmeRows, keptRows, sepRows, controllerReadingRows, bpDiscoveryRows,
                          settingsRows, driveRecordRows, mediumRows, mirrorPairRows, addressedRecordRows,
                          encryptionSenseRows}) {
    Rows more = group();
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return Table(std::move(rows));
}

bool refusable(const core::Key& key) { return key.levels[0] != kDriverCall; }

}  // namespace

core::Key keyOf(Target target, const std::uint8_t* cdb, std::size_t cdbLength) {
  if (cdbLength == 0) return {target, 0x100};
  const std::uint32_t op = cdb[0];
  if (op == 0x12) {
    if (cdbLength < 6) return {target, op};
    return {target, op, (cdb[1] & 1) != 0 ? std::uint32_t{cdb[2]} : kStandardInquiry};
  }
  if ((op == 0x26 || op == 0x27) && cdbLength >= 10) return {target, op, cdb[6]};
  return {target, op};
}

std::string countName(const core::Key& key) {
  char text[64];
  const std::uint32_t target = key.levels[0];
  if (target == kDriverCall) {
    std::snprintf(text, sizeof text, "ioctl 0x%X", key.levels[1]);
    return text;
  }
  if (target == kCsmi) {
    std::snprintf(text, sizeof text, "csmi 0x%08X", key.levels[1]);
    return text;
  }
  if (target == kExpander) {
    std::snprintf(text, sizeof text, "smp 0x%02X", key.levels[1]);
    return text;
  }
  if (target == kNvme) {
    std::snprintf(text, sizeof text, "nvme 0x%02X", key.levels[1]);
    return text;
  }
  static const char* const where[] = {"", "device ", "logical ", "absent "};
  const char* prefix = target < 4 ? where[target] : "";
  const std::uint32_t op = key.levels[1];
  if (op == 0x12 && key.depth == 3) {
    if (key.levels[2] == kStandardInquiry)
      std::snprintf(text, sizeof text, "%sinquiry", prefix);
    else
      std::snprintf(text, sizeof text, "%svpd 0x%02X", prefix, key.levels[2]);
  } else if ((op == 0x26 || op == 0x27) && key.depth == 3) {
    std::snprintf(text, sizeof text, "%sbmic %s 0x%02X", prefix, op == 0x26 ? "read" : "write",
                  key.levels[2]);
  } else {
    std::snprintf(text, sizeof text, "%sscsi 0x%02X", prefix, op);
  }
  return text;
}

std::vector<std::uint8_t> senseOf(std::uint32_t status) {
  std::vector<std::uint8_t> s(18, 0);
  s[0] = 0x70;
  s[2] = static_cast<std::uint8_t>(status >> 16 & 0x0F);
  s[7] = 10;
  s[12] = static_cast<std::uint8_t>(status >> 8);
  s[13] = static_cast<std::uint8_t>(status);
  return s;
}

const Table& commandTable() {
  static const Table table = makeTable();
  return table;
}

core::FamilySpec familySpec() {
  core::FamilySpec spec;
  spec.family = "bmic";
  spec.invalidCommand = kInvalidOpcode;
  spec.unreadable = kInternalFailure;
  spec.statusMask = 0xFFFFFF;
  spec.countName = countName;
  spec.refusable = refusable;
  spec.bigEndianWords = true;
  return spec;
}

}  // namespace emulator::bmic
