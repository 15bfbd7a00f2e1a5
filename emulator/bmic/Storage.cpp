#include "emulator/bmic/Storage.h"

#include <algorithm>

#include "emulator/bmic/Backplane.h"
#include "emulator/bmic/BpDiscovery.h"
#include "emulator/bmic/Bytes.h"
#include "emulator/bmic/DriveRecords.h"
#include "emulator/machine/StrictObject.h"

namespace emulator::bmic {

namespace storage_fields {

using nlohmann::json;

std::uint64_t number(StrictObject& o, const std::string& key, std::uint64_t fallback, std::uint64_t max,
                     bool required = false) {
  const json* v = o.find(key);
  if (v == nullptr) {
    if (required) StrictObject::fail(o.path(key), "required");
    return fallback;
  }
  if (!v->is_number_unsigned() || v->get<std::uint64_t>() > max)
    StrictObject::fail(o.path(key), "expected a number from 0 to " + std::to_string(max));
  return v->get<std::uint64_t>();
}

std::string text(StrictObject& o, const std::string& key) {
  const json* v = o.find(key);
  if (v == nullptr) return {};
  if (!v->is_string()) StrictObject::fail(o.path(key), "expected a text");
  return v->get<std::string>();
}

bool flag(StrictObject& o, const std::string& key, bool fallback) {
  const json* v = o.find(key);
  if (v == nullptr) return fallback;
  if (!v->is_boolean()) StrictObject::fail(o.path(key), "expected true or false");
  return v->get<bool>();
}

std::vector<std::uint16_t> numbers(StrictObject& o, const std::string& key, std::uint32_t limit) {
  std::vector<std::uint16_t> out;
  const json* v = o.find(key);
  if (v == nullptr) return out;
  if (!v->is_array()) StrictObject::fail(o.path(key), "expected a list of drive numbers");
  for (const json& n : *v) {
    if (!n.is_number_unsigned() || n.get<std::uint64_t>() >= limit)
      StrictObject::fail(o.path(key), "expected drive numbers below " + std::to_string(limit));
    out.push_back(static_cast<std::uint16_t>(n.get<std::uint64_t>()));
  }
  return out;
}

const json& list(StrictObject& o, const std::string& key) {
  static const json empty = json::array();
  const json* v = o.find(key);
  if (v == nullptr) return empty;
  if (!v->is_array()) StrictObject::fail(o.path(key), "expected a list");
  return *v;
}

// The map length of a controller: 16 bytes up to 128 units, else one bit per unit.
std::size_t mapLength(const Storage& s) { return s.physicalUnits <= 128 ? 16 : (s.physicalUnits + 7) / 8; }

void putLe16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Writes the drive numbers as a map: at the fixed 16-byte place, or, on a
// controller of more than 128 units, at `extended` with its offset in the
// 16-bit field at `pointer`.
void putMap(const Storage& s, std::vector<std::uint8_t>& b, std::size_t fixed, std::size_t pointer,
            std::size_t extended, const std::vector<std::uint16_t>& drives) {
  const bool big = s.physicalUnits > 128;
  const std::size_t at = big ? extended : fixed;
  if (big) putLe16(b, pointer, static_cast<std::uint32_t>(extended));
  for (std::uint16_t n : drives)
    if (n / 8 < mapLength(s)) b[at + n / 8] |= static_cast<std::uint8_t>(1u << (n % 8));
}

const StorageDrive* driveOf(const Storage& s, std::uint16_t index) {
  for (const StorageDrive& d : s.drives)
    if (d.index == index) return &d;
  return nullptr;
}

const StorageLogicalDrive* logicalOf(const Storage& s, std::uint16_t number) {
  for (const StorageLogicalDrive& l : s.logicalDrives)
    if (l.number == number) return &l;
  return nullptr;
}

std::vector<StorageConnector> connectors(StrictObject& o, const std::string& key, bool external) {
  std::vector<StorageConnector> out;
  const json& items = list(o, key);
  if (items.size() > 8) StrictObject::fail(o.path(key), "at most 8 connectors");
  for (std::size_t i = 0; i < items.size(); ++i) {
    StrictObject p(items[i], o.path(key) + "[" + std::to_string(i) + "]");
    StorageConnector c;
    c.name = text(p, "name");
    c.longName = text(p, "longName");
    const std::string sas = text(p, "sas");
    if (!sas.empty()) {
      if (sas.size() != 16 || sas.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        StrictObject::fail(p.path("sas"), "expected 16 hexadecimal digits");
      for (std::size_t b = 0; b < 8; ++b) c.sas[b] = static_cast<std::uint8_t>(std::stoul(sas.substr(2 * b, 2), nullptr, 16));
    }
    c.connection = static_cast<std::uint8_t>(number(p, "connection", 0, 0xFF));
    c.mode = static_cast<std::uint8_t>(number(p, "mode", 0, 0xFF));
    c.pendingMode = static_cast<std::uint8_t>(number(p, "pendingMode", 0, 0xFF));
    c.modeSupport = static_cast<std::uint8_t>(number(p, "modeSupport", 0, 0xFF));
    c.rateLimit = static_cast<std::uint8_t>(number(p, "rateLimit", 0, 0xFF));
    c.boot = flag(p, "boot", false);
    if (external) {
      c.cableState = static_cast<std::uint32_t>(number(p, "cableState", 0, 0xFFFFFFFFu));
      c.cablePart = text(p, "cablePart");
      c.cableRevision = text(p, "cableRevision");
      c.cableSerial = text(p, "cableSerial");
      c.cableLength = static_cast<std::uint16_t>(number(p, "cableLength", 0, 0xFFFF));
    }
    p.done();
    out.push_back(c);
  }
  return out;
}

// A NUL-padded text in a fixed-width field.
void nulText(std::vector<std::uint8_t>& b, std::size_t at, std::size_t width, const std::string& t) {
  for (std::size_t i = 0; i < width && i < t.size(); ++i) b[at + i] = static_cast<std::uint8_t>(t[i]);
}

}  // namespace storage_fields

using nlohmann::json;

Storage storageFromJson(const json& j, const std::string& path) {
  StrictObject o(j, path);
  Storage s;
  s.physicalUnits = static_cast<std::uint32_t>(storage_fields::number(o, "physicalUnits", 128, 2048));
  if (s.physicalUnits == 0) StrictObject::fail(o.path("physicalUnits"), "expected at least 1");
  s.internal = storage_fields::connectors(o, "internalConnectors", false);
  s.external = storage_fields::connectors(o, "externalConnectors", true);
  s.subsystemLength = static_cast<std::uint32_t>(storage_fields::number(o, "subsystemLength", 1712, 2048));
  const json& drives = storage_fields::list(o, "drives");
  for (std::size_t i = 0; i < drives.size(); ++i) {
    StrictObject d(drives[i], o.path("drives") + "[" + std::to_string(i) + "]");
    StorageDrive drive;
    drive.index = static_cast<std::uint16_t>(storage_fields::number(d, "index", 0, s.physicalUnits - 1, true));
    drive.listed = storage_fields::flag(d, "listed", true);
    drive.nonDisk = storage_fields::flag(d, "nonDisk", false);
    drive.blockSize = static_cast<std::uint16_t>(storage_fields::number(d, "blockSize", 512, 0xFFFF));
    drive.deviceType = static_cast<std::uint8_t>(storage_fields::number(d, "deviceType", 0, 0x7F));
    drive.vendor = storage_fields::text(d, "vendor");
    drive.product = storage_fields::text(d, "product");
    drive.serial = storage_fields::text(d, "serial");
    drive.revision = storage_fields::text(d, "revision");
    drive.box = static_cast<std::uint8_t>(storage_fields::number(d, "box", 0xFF, 0xFF));
    drive.bay = static_cast<std::uint8_t>(storage_fields::number(d, "bay", 0xFF, 0xFF));
    if (d.find("peripheralType") != nullptr)
      drive.peripheralType = static_cast<std::uint8_t>(storage_fields::number(d, "peripheralType", 0, 0xFF));
    drive.signature = storage_fields::text(d, "signature");
    drive.pageVendor = storage_fields::text(d, "pageVendor");
    drive.pageProduct = storage_fields::text(d, "pageProduct");
    drive.pageRevision = storage_fields::text(d, "pageRevision");
    drive.port = storage_fields::text(d, "port");
    const std::string wwid = storage_fields::text(d, "wwid");
    if (!wwid.empty()) {
      if (wwid.size() != 16 || wwid.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        StrictObject::fail(d.path("wwid"), "expected 16 hexadecimal digits");
      for (std::size_t b = 0; b < 8; ++b)
        drive.wwid[b] = static_cast<std::uint8_t>(std::stoul(wwid.substr(2 * b, 2), nullptr, 16));
    }
    drive.pathPresent = static_cast<std::uint8_t>(storage_fields::number(d, "pathPresent", 0, 0xFF));
    drive.pathFailure = static_cast<std::uint8_t>(storage_fields::number(d, "pathFailure", 0, 0xFF));
    drive.activePath = static_cast<std::uint8_t>(storage_fields::number(d, "activePath", 0, 0xFF));
    const std::vector<std::uint16_t> connectors = storage_fields::numbers(d, "connectorInfo", 256);
    if (connectors.size() > 4) StrictObject::fail(d.path("connectorInfo"), "at most 4 connection numbers");
    for (std::size_t k = 0; k < connectors.size(); ++k) drive.connectorInfo[k] = static_cast<std::uint8_t>(connectors[k]);
    const json& paths = storage_fields::list(d, "paths");
    if (paths.size() > 8) StrictObject::fail(d.path("paths"), "at most 8 paths");
    for (std::size_t k = 0; k < paths.size(); ++k) {
      StrictObject p(paths[k], d.path("paths") + "[" + std::to_string(k) + "]");
      StorageDrive::Path path;
      path.port = storage_fields::text(p, "port");
      path.connector = storage_fields::text(p, "connector");
      path.box = static_cast<std::uint8_t>(storage_fields::number(p, "box", 0, 0xFF));
      p.done();
      drive.paths.push_back(path);
    }
    drive.boxIndex = static_cast<std::uint8_t>(storage_fields::number(d, "boxIndex", 0xFF, 0xFF));
    driveRecordsFromJson(d, drive);
    if (d.find("partVersions") != nullptr) {
      const json& parts = storage_fields::list(d, "partVersions");
      if (parts.size() > 20) StrictObject::fail(d.path("partVersions"), "at most 20 parts");
      drive.partVersions.emplace();
      for (std::size_t k = 0; k < parts.size(); ++k) {
        StrictObject p(parts[k], d.path("partVersions") + "[" + std::to_string(k) + "]");
        StorageDrive::PartVersion part;
        part.type = static_cast<std::uint8_t>(storage_fields::number(p, "type", 0, 0xFF, true));
        part.revision = storage_fields::text(p, "revision");
        p.done();
        drive.partVersions->push_back(part);
      }
    }
    if (d.find("sesRevision") != nullptr) drive.sesRevision = storage_fields::text(d, "sesRevision");
    drive.protocol = static_cast<std::uint8_t>(storage_fields::number(d, "protocol", 0, 0xFF));
    const json& phys = storage_fields::list(d, "phys");
    if (phys.size() > 256) StrictObject::fail(d.path("phys"), "at most 256 phys");
    for (std::size_t k = 0; k < phys.size(); ++k) {
      StrictObject p(phys[k], d.path("phys") + "[" + std::to_string(k) + "]");
      StorageDrive::Phy phy;
      phy.attachedType = static_cast<std::uint8_t>(storage_fields::number(p, "attachedType", 0xFF, 0xFF));
      phy.attachedIndex = static_cast<std::uint16_t>(storage_fields::number(p, "attachedIndex", 0, 0xFFFF));
      phy.negotiated = static_cast<std::uint8_t>(storage_fields::number(p, "negotiated", 0, 0xFF));
      phy.physical = static_cast<std::uint8_t>(storage_fields::number(p, "physical", 0, 0xFF));
      phy.maximum = static_cast<std::uint8_t>(storage_fields::number(p, "maximum", 0, 0xFF));
      p.done();
      drive.phys.push_back(phy);
    }
    d.done();
    s.drives.push_back(drive);
  }
  const json& boxes = storage_fields::list(o, "boxes");
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    StrictObject b(boxes[i], o.path("boxes") + "[" + std::to_string(i) + "]");
    StorageBox box;
    box.box = static_cast<std::uint8_t>(storage_fields::number(b, "box", 0, 15, true));
    box.target = static_cast<std::uint8_t>(storage_fields::number(b, "target", 0, 0xFF));
    box.expanderNumbers = storage_fields::numbers(b, "expanderNumbers", 0x10000);
    if (box.expanderNumbers.size() > 16) StrictObject::fail(b.path("expanderNumbers"), "at most 16 entries");
    box.inquiryValid = storage_fields::flag(b, "inquiryValid", true);
    box.bays = static_cast<std::uint8_t>(storage_fields::number(b, "bays", 0, 0xFF));
    box.expanders = static_cast<std::uint8_t>(storage_fields::number(b, "expanders", 0, 0xFF));
    box.bus = storage_fields::numbers(b, "bus", s.physicalUnits);
    box.vendor = storage_fields::text(b, "vendor");
    box.product = storage_fields::text(b, "product");
    box.serial = storage_fields::text(b, "serial");
    box.physicalBox = static_cast<std::uint8_t>(storage_fields::number(b, "physicalBox", box.box, 0xFF));
    box.alarm = static_cast<std::uint8_t>(storage_fields::number(b, "alarm", 0, 0xFF));
    box.temperature = static_cast<std::uint8_t>(storage_fields::number(b, "temperature", 0, 0xFF));
    box.validAlarms = static_cast<std::uint8_t>(storage_fields::number(b, "validAlarms", 0, 0xFF));
    box.connectionFlags = static_cast<std::uint16_t>(storage_fields::number(b, "connectionFlags", 0, 0xFFFF));
    box.revision = storage_fields::text(b, "revision");
    box.port = storage_fields::text(b, "port");
    box.firstSepType = static_cast<std::uint8_t>(storage_fields::number(b, "firstSepType", 0, 0xFF));
    box.seps = storage_fields::numbers(b, "seps", s.physicalUnits);
    if (box.seps.size() > 16) StrictObject::fail(b.path("seps"), "at most 16 SEP numbers");
    box.pathPresent = static_cast<std::uint8_t>(storage_fields::number(b, "pathPresent", 0, 0xFF));
    box.pathFailure = static_cast<std::uint8_t>(storage_fields::number(b, "pathFailure", 0, 0xFF));
    box.activePath = static_cast<std::uint8_t>(storage_fields::number(b, "activePath", 0, 0xFF));
    const json& boxPaths = storage_fields::list(b, "paths");
    if (boxPaths.size() > 8) StrictObject::fail(b.path("paths"), "at most 8 paths");
    for (std::size_t k = 0; k < boxPaths.size(); ++k) {
      StrictObject p(boxPaths[k], b.path("paths") + "[" + std::to_string(k) + "]");
      StorageBox::Path path;
      path.port = storage_fields::text(p, "port");
      path.connector = storage_fields::text(p, "connector");
      path.box = static_cast<std::uint8_t>(storage_fields::number(p, "box", 0, 0xFF));
      p.done();
      box.paths.push_back(path);
    }
    box.fixedLength = static_cast<std::uint32_t>(storage_fields::number(b, "fixedLength", 0, 0xFFFFFFFFu));
    box.activeConnectors = static_cast<std::uint8_t>(storage_fields::number(b, "activeConnectors", 0, 0xFF));
    box.connectors = static_cast<std::uint8_t>(storage_fields::number(b, "connectors", 0, 0xFF));
    backplaneFromJson(b, box);
    b.done();
    s.boxes.push_back(box);
  }
  bpProtocolsFromJson(o, s);
  s.drivesPerBus = static_cast<std::uint8_t>(storage_fields::number(o, "drivesPerBus", 0, 0xFF));
  if (o.find("enclosureCount") != nullptr)
    s.enclosureCount = static_cast<std::uint8_t>(storage_fields::number(o, "enclosureCount", 0, 0xFF));
  const json& sensors = storage_fields::list(o, "sensors");
  if (sensors.size() > 32) StrictObject::fail(o.path("sensors"), "at most 32 sensors");
  for (std::size_t i = 0; i < sensors.size(); ++i) {
    StrictObject t(sensors[i], o.path("sensors") + "[" + std::to_string(i) + "]");
    StorageSensor sensor;
    sensor.location = static_cast<std::uint8_t>(storage_fields::number(t, "location", 0, 0xFF));
    sensor.current = static_cast<std::uint32_t>(storage_fields::number(t, "current", 0, 0xFFFFFFFFu));
    sensor.maximum = static_cast<std::uint32_t>(storage_fields::number(t, "maximum", 0, 0xFFFFFFFFu));
    sensor.legacy = static_cast<std::uint16_t>(storage_fields::number(t, "legacy", 1, 0xFFFF));
    t.done();
    s.sensors.push_back(sensor);
  }
  if (o.find("sensorCount") != nullptr)
    s.sensorCount = static_cast<std::uint32_t>(storage_fields::number(o, "sensorCount", 0, 0xFFFFFFFFu));
  if (o.find("surfaceDelay") != nullptr)
    s.surfaceDelay = static_cast<std::uint16_t>(storage_fields::number(o, "surfaceDelay", 0, 0xFFFF));
  const json& logical = storage_fields::list(o, "logicalDrives");
  for (std::size_t i = 0; i < logical.size(); ++i) {
    StrictObject l(logical[i], o.path("logicalDrives") + "[" + std::to_string(i) + "]");
    StorageLogicalDrive ld;
    ld.number = static_cast<std::uint16_t>(storage_fields::number(l, "number", 0, 0xFFFF, true));
    ld.data = storage_fields::numbers(l, "data", s.physicalUnits);
    ld.spares = storage_fields::numbers(l, "spares", s.physicalUnits);
    ld.activeSpares = storage_fields::numbers(l, "activeSpares", s.physicalUnits);
    ld.original = storage_fields::numbers(l, "original", s.physicalUnits);
    ld.flags = static_cast<std::uint8_t>(storage_fields::number(l, "flags", 0, 0xFF));
    ld.moreUnitFlags = static_cast<std::uint8_t>(storage_fields::number(l, "moreUnitFlags", 0, 0xFF));
    ld.unitStatus = static_cast<std::uint8_t>(storage_fields::number(l, "unitStatus", 0, 0xFF));
    ld.failed = storage_fields::numbers(l, "failed", s.physicalUnits);
    ld.replaced = storage_fields::numbers(l, "replaced", s.physicalUnits);
    if (l.find("mirrorPairs") != nullptr) ld.mirrorPairs = storage_fields::numbers(l, "mirrorPairs", 0x10000);
    if (ld.replaced.size() > ld.activeSpares.size())
      l.fail(l.path("replaced"), "one entry per active spare at most");
    l.done();
    s.logicalDrives.push_back(ld);
  }
  o.done();
  return s;
}

std::vector<std::uint8_t> identifyControllerReply(const Storage& s) {
  std::vector<std::uint8_t> b(1024, 0);
  const std::size_t count = s.logicalDrives.size();
  if (count < 255) {
    b[0] = static_cast<std::uint8_t>(count);
  } else {
    b[0] = 255;
    storage_fields::putLe16(b, 154, static_cast<std::uint32_t>(count));
  }
  b[53] = s.drivesPerBus;
  b[160] = s.enclosureCount ? *s.enclosureCount : static_cast<std::uint8_t>(std::min<std::size_t>(s.boxes.size(), 255));
  std::vector<std::uint16_t> present, nonDisk;
  for (const StorageDrive& d : s.drives) {
    if (!d.listed) continue;
    present.push_back(d.index);
    if (d.nonDisk) nonDisk.push_back(d.index);
  }
  const std::size_t length = storage_fields::mapLength(s);
  storage_fields::putMap(s, b, 54, 162, 512, present);
  storage_fields::putMap(s, b, 86, 166, 512 + length, nonDisk);
  return b;
}

std::vector<std::uint8_t> busParametersReply(const Storage& s, std::uint8_t number, std::uint8_t target) {
  std::vector<std::uint8_t> b(1536, 0);
  for (const StorageBox& box : s.boxes) {
    if (box.box != number || box.target != target) continue;
    padText(b, 8, 8, box.vendor);
    padText(b, 16, 16, box.product);
    b[36] = box.inquiryValid ? 1 : 0;
    padText(b, 32, 4, box.revision);
    b[105] = box.physicalBox;
    b[107] = box.alarm;
    b[108] = box.temperature;
    b[109] = box.validAlarms;
    storage_fields::putLe16(b, 128, box.connectionFlags);
    storage_fields::nulText(b, 214, 2, box.port);
    b[266] = box.bays;
    b[267] = box.expanders;
    for (std::size_t k = 0; k < box.expanderNumbers.size(); ++k)
      storage_fields::putLe16(b, 373 + 2 * k, box.expanderNumbers[k]);
    padText(b, 268, 40, box.serial);
    b[324] = static_cast<std::uint8_t>(box.seps.size());
    b[325] = box.firstSepType;
    for (std::size_t k = 0; k < box.seps.size(); ++k) storage_fields::putLe16(b, 341 + 2 * k, box.seps[k]);
    b[423] = box.pathPresent;
    b[424] = box.pathFailure;
    b[425] = box.activePath;
    for (std::size_t k = 0; k < box.paths.size(); ++k) {
      storage_fields::nulText(b, 426 + 2 * k, 2, box.paths[k].port);
      b[442 + k] = box.paths[k].box;
      storage_fields::nulText(b, 1210 + 8 * k, 8, box.paths[k].connector);
    }
    putLe32(b, 482, box.fixedLength);
    b[1274] = box.activeConnectors;
    b[1275] = box.connectors;
    putBackplane(b, box);
    storage_fields::putMap(s, b, 232, 407, 1024, box.bus);
    break;
  }
  return b;
}

std::vector<std::uint8_t> logicalConfigurationReply(const Storage& s, std::uint16_t number, bool original) {
  std::vector<std::uint8_t> b(1024, 0);
  const StorageLogicalDrive* l = storage_fields::logicalOf(s, number);
  if (l == nullptr) return b;
  const std::vector<std::uint16_t>& data = original ? l->original : l->data;
  storage_fields::putLe16(b, 10, static_cast<std::uint32_t>(data.size()));
  b[57] = original ? 0 : l->flags;
  if (!original) b[26] = l->moreUnitFlags;
  const std::size_t length = storage_fields::mapLength(s);
  storage_fields::putMap(s, b, 98, 250, 512, data);
  if (!original) storage_fields::putMap(s, b, 114, 252, 512 + length, l->spares);
  return b;
}

std::vector<std::uint8_t> logicalStatusReply(const Storage& s, std::uint16_t number) {
  std::vector<std::uint8_t> b(3584, 0);
  const StorageLogicalDrive* l = storage_fields::logicalOf(s, number);
  if (l == nullptr) return b;
  b[0] = l->unitStatus;
  storage_fields::putMap(s, b, 827, 1008, 2048, l->activeSpares);
  storage_fields::putMap(s, b, 539, 1004, 2304, l->failed);
  // The spare-to-replace table: one byte per drive number up to 128 units,
  // else 16-bit entries behind the offset at 1012.
  const bool big = s.physicalUnits > 128;
  if (big) storage_fields::putLe16(b, 1012, 2560);
  for (std::size_t k = 0; k < l->replaced.size(); ++k) {
    const std::uint16_t spare = l->activeSpares[k];
    if (!big && spare < 128) b[843 + spare] = static_cast<std::uint8_t>(l->replaced[k]);
    if (big && 2560 + 2 * static_cast<std::size_t>(spare) + 1 < b.size())
      storage_fields::putLe16(b, 2560 + 2 * static_cast<std::size_t>(spare), l->replaced[k]);
  }
  return b;
}

std::optional<std::vector<std::uint8_t>> specialInquiryReply(const Storage& s, std::uint16_t index) {
  const StorageDrive* d = storage_fields::driveOf(s, index);
  if (d == nullptr) return std::nullopt;
  std::vector<std::uint8_t> b(802, 0);
  b[14] = d->peripheralType ? *d->peripheralType : static_cast<std::uint8_t>(d->deviceType & 0x1F);
  storage_fields::nulText(b, 58, 3, d->signature);
  padText(b, 554, 8, d->pageVendor);
  padText(b, 562, 16, d->pageProduct);
  padText(b, 578, 4, d->pageRevision);
  padText(b, 22, 8, d->vendor);
  padText(b, 30, 16, d->product);
  padText(b, 46, 4, d->revision);
  b[280] = d->deviceType;
  b[281] = 0x80;
  b[283] = static_cast<std::uint8_t>(std::min<std::size_t>(d->serial.size(), 64));
  std::copy(d->serial.begin(), d->serial.begin() + b[283], b.begin() + 284);
  return b;
}

std::optional<std::vector<std::uint8_t>> identifyPhysicalDriveReply(const Storage& s, std::uint16_t index) {
  const StorageDrive* d = storage_fields::driveOf(s, index);
  if (d == nullptr) return std::nullopt;
  std::vector<std::uint8_t> b(3072, 0);
  storage_fields::putLe16(b, 2, d->blockSize);
  padText(b, 12, 8, d->vendor);
  padText(b, 20, 16, d->product);
  padText(b, 52, 40, d->serial);
  padText(b, 92, 8, d->revision);
  storage_fields::nulText(b, 112, 2, d->port);
  b[114] = d->box;
  b[115] = d->bay;
  std::copy(d->wwid.begin(), d->wwid.end(), b.begin() + 142);
  b[1736] = d->pathPresent;
  b[1737] = d->pathFailure;
  b[1738] = d->activePath;
  for (std::size_t k = 0; k < d->paths.size(); ++k) {
    storage_fields::nulText(b, 1739 + 2 * k, 2, d->paths[k].port);
    b[1755 + k] = d->paths[k].box;
    storage_fields::nulText(b, 1951 + 8 * k, 8, d->paths[k].connector);
  }
  b[1220] = d->boxIndex;
  std::copy(d->connectorInfo.begin(), d->connectorInfo.end(), b.begin() + 1947);
  b[120] = d->protocol;
  storage_fields::putLe16(b, 194, static_cast<std::uint32_t>(d->phys.size()));
  for (std::size_t p = 0; p < d->phys.size(); ++p) {
    const StorageDrive::Phy& phy = d->phys[p];
    b[196 + p] = phy.attachedType;
    storage_fields::putLe16(b, 708 + 2 * p, phy.attachedIndex);
    b[1224 + p] = phy.negotiated;
    b[2031 + p] = phy.maximum;
    b[2287 + p] = phy.physical;
  }
  putStatusBytes(b, *d);
  return b;
}

const StorageDrive* storageDriveOf(const Storage& s, std::uint16_t index) { return storage_fields::driveOf(s, index); }

std::vector<std::uint8_t> subsystemInformationReply(const Storage& s) {
  std::vector<std::uint8_t> b(2048, 0);
  b[492] = static_cast<std::uint8_t>(s.internal.size());
  b[493] = static_cast<std::uint8_t>(s.external.size());
  putLe32(b, 704, s.subsystemLength);
  for (int external = 0; external < 2; ++external) {
    const std::vector<StorageConnector>& list = external ? s.external : s.internal;
    for (std::size_t k = 0; k < list.size(); ++k) {
      const StorageConnector& c = list[k];
      storage_fields::nulText(b, (external ? 592 : 496) + 12 * k + 8, 2, c.name);
      std::uint8_t* a = b.data() + (external ? 964 : 708) + 32 * k;
      std::copy(c.sas.begin(), c.sas.end(), a);
      a[8] = c.connection;
      a[9] = c.mode;
      a[10] = c.modeSupport;
      a[11] = c.rateLimit;
      a[12] = c.boot ? 1 : 0;
      storage_fields::nulText(b, (external ? 1648 : 1584) + 8 * k, 8, c.longName);
      if (external) {
        const std::size_t at = 1260 + 40 * k;
        putLe32(b, at, c.cableState);
        storage_fields::nulText(b, at + 4, 16, c.cablePart);
        storage_fields::nulText(b, at + 20, 2, c.cableRevision);
        storage_fields::nulText(b, at + 22, 16, c.cableSerial);
        storage_fields::putLe16(b, at + 38, c.cableLength);
      }
    }
  }
  return b;
}

std::vector<std::uint8_t> sensorInfoReply(const Storage& s) {
  std::vector<std::uint8_t> b(1516, 0);
  putLe32(b, 0, s.sensorCount ? *s.sensorCount : static_cast<std::uint32_t>(s.sensors.size()));
  for (std::size_t i = 0; i < s.sensors.size(); ++i) {
    // The description holds at most 32 sensors, which fill the reply exactly.
    if (!common::ByteView(b).has(12 + 47 * i, 47)) break;
    common::ByteWriter r(b.data() + 12 + 47 * i, 47);
    putLe32(r, 4, s.sensors[i].current);
    r.u8(10, s.sensors[i].location);
    r.u16le(13, s.sensors[i].legacy);
    putLe32(r, 15, s.sensors[i].maximum);
  }
  return b;
}

std::optional<std::vector<std::uint8_t>> surfaceStatusReply(const Storage& s) {
  if (!s.surfaceDelay) return std::nullopt;
  std::vector<std::uint8_t> b(7168, 0);
  storage_fields::putLe16(b, 100, *s.surfaceDelay);
  return b;
}

std::vector<std::uint8_t> controllerParametersReply(const Storage& s) {
  std::vector<std::uint8_t> b(512, 0);
  for (const std::vector<StorageConnector>* list : {&s.internal, &s.external})
    for (const StorageConnector& c : *list)
      if (c.connection < 16) b[207 + c.connection] = c.pendingMode;
  return b;
}

}  // namespace emulator::bmic
