#include "emulator/dcmd/State.h"

#include "emulator/dcmd/Records.h"

#include "emulator/dcmd/InfoRecord.h"
#include "emulator/machine/StrictObject.h"

#include <cctype>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <utility>

namespace emulator::zorvath {

namespace {

using nlohmann::json;

// "DDDD:BB:DD.F": domain, bus, device (0 to 31) and function (0 to 7) in hex.
bool isPciAddress(const std::string& text) {
  if (text.size() != 12 || text[4] != ':' || text[7] != ':' || text[10] != '.') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  const unsigned long device = std::stoul(text.substr(8, 2), nullptr, 16);
  return device <= 31 && text[11] >= '0' && text[11] <= '7';
}

[[noreturn]] void fail(const std::string& field, const std::string& what) {
  StrictObject::fail(field, what);
}

// Reads the fields of one object, remembering which it read, so that
// whatever is left over is a key nobody knows.
class Fields : public StrictObject {
 public:
  Fields(const json& j, std::string where) : StrictObject(j, std::move(where)) {}
  std::string at(const char* key) const { return path(key); }
  void number(const char* key, std::optional<std::int64_t>& out) {
    if (const json* v = find(key)) out = asNumber(*v, at(key));
  }
  void unsignedNumber(const char* key, std::optional<std::uint64_t>& out) {
    if (const json* v = find(key)) {
      if (!v->is_number_unsigned()) fail(at(key), "expected a non-negative whole number");
      out = v->get<std::uint64_t>();
    }
  }
  void flag(const char* key, std::optional<bool>& out) {
    if (const json* v = find(key)) {
      if (!v->is_boolean()) fail(at(key), "expected true or false");
      out = v->get<bool>();
    }
  }
  void text(const char* key, std::optional<std::string>& out) {
    if (const json* v = find(key)) {
      if (!v->is_string()) fail(at(key), "expected a string");
      out = v->get<std::string>();
    }
  }
  std::int64_t id(const char* key, const char* what) {
    const json* v = find(key);
    if (v == nullptr) fail(at(key), std::string("required (") + what + ")");
    return asNumber(*v, at(key));
  }
  // Null stands for "none" where the firmware reads an object or a list.
  void object(const char* key, json& out) {
    if (const json* v = find(key)) {
      if (!v->is_object() && !v->is_null()) fail(at(key), "expected an object");
      out = *v;
    }
  }
  void list(const char* key, json& out) {
    if (const json* v = find(key)) {
      if (!v->is_array() && !v->is_null()) fail(at(key), "expected a list");
      out = *v;
    }
  }
  void numbers(const char* key, std::optional<std::vector<std::int64_t>>& out) {
    if (const json* v = find(key)) {
      if (!v->is_array()) fail(at(key), "expected a list");
      std::vector<std::int64_t> values;
      for (size_t i = 0; i < v->size(); ++i)
        values.push_back(asNumber((*v)[i], at(key) + "[" + std::to_string(i) + "]"));
      out = std::move(values);
    }
  }
  template <class T, class Read>
  void items(const char* key, std::optional<std::vector<T>>& out, Read read) {
    if (const json* v = find(key)) {
      if (!v->is_array()) fail(at(key), "expected a list");
      std::vector<T> values;
      for (size_t i = 0; i < v->size(); ++i)
        values.push_back(read((*v)[i], at(key) + "[" + std::to_string(i) + "]"));
      out = std::move(values);
    }
  }
  static std::int64_t asNumber(const json& v, const std::string& field) {
    if (!v.is_number_integer()) fail(field, "expected a whole number");
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
      fail(field, "expected a whole number");
    return v.get<std::int64_t>();
  }

};

// Writes the fields that are set.
class Out {
 public:
  template <class T>
  Out& put(const char* key, const std::optional<T>& v) {
    if (v) j_[key] = *v;
    return *this;
  }
  Out& put(const char* key, const json& v) {
    if (!v.is_null()) j_[key] = v;
    return *this;
  }
  template <class T>
  Out& set(const char* key, const T& v) {
    j_[key] = v;
    return *this;
  }
  template <class T, class Write>
  Out& items(const char* key, const std::optional<std::vector<T>>& v, Write write) {
    if (!v) return *this;
    json list = json::array();
    for (const T& item : *v) list.push_back(write(item));
    j_[key] = std::move(list);
    return *this;
  }
  json take() { return std::move(j_); }

 private:
  json j_ = json::object();
};

Span spanFromJson(const json& j, const std::string& where) {
  Fields f(j, where);
  Span s;
  f.number("array", s.array);
  f.number("start", s.start);
  f.number("blocks", s.blocks);
  f.done();
  return s;
}

json spanToJson(const Span& s) {
  return Out().put("array", s.array).put("start", s.start).put("blocks", s.blocks).take();
}

Drive driveFromJson(const json& j, const std::string& where) {
  Fields f(j, where);
  Drive d;
  d.deviceId = f.id("deviceId", "the drive's device id");
  for (auto [key, field] : std::initializer_list<std::pair<const char*, std::optional<std::int64_t>*>>{
           {"enclosure", &d.enclosure}, {"enclosureIndex", &d.enclosureIndex}, {"slot", &d.slot},
           {"state", &d.state}, {"blocks", &d.blocks}, {"coercedBlocks", &d.coercedBlocks},
           {"interface", &d.interface}, {"medium", &d.medium}, {"blockSize", &d.blockSize},
           {"scsiType", &d.scsiType}, {"flags", &d.flags}, {"security", &d.security},
           {"powerState", &d.powerState}, {"interfaceType", &d.interfaceType},
           {"pciVendor", &d.pciVendor}, {"progress", &d.progress}})
    f.number(key, *field);
  f.unsignedNumber("sasAddress", d.sasAddress);
  for (auto [key, field] : std::initializer_list<std::pair<const char*, std::optional<std::string>*>>{
           {"vpd83", &d.vpd83}, {"vendor", &d.vendor}, {"model", &d.model}, {"serial", &d.serial},
           {"firmware", &d.firmware}})
    f.text(key, *field);
  for (auto [key, field] : std::initializer_list<std::pair<const char*, std::optional<bool>*>>{
           {"nvme", &d.nvme}, {"piEligible", &d.piEligible}, {"unsupported", &d.unsupported},
           {"satBridge", &d.satBridge}, {"epd", &d.epd}, {"copybackAllowed", &d.copybackAllowed},
           {"exposed", &d.exposed}})
    f.flag(key, *field);
  f.object("raw", d.raw);
  f.done();
  return d;
}

json driveToJson(const Drive& d) {
  Out o;
  o.set("deviceId", d.deviceId)
      .put("enclosure", d.enclosure).put("enclosureIndex", d.enclosureIndex).put("slot", d.slot)
      .put("state", d.state).put("blocks", d.blocks).put("coercedBlocks", d.coercedBlocks)
      .put("interface", d.interface).put("medium", d.medium).put("blockSize", d.blockSize)
      .put("scsiType", d.scsiType).put("flags", d.flags).put("security", d.security)
      .put("powerState", d.powerState).put("interfaceType", d.interfaceType)
      .put("pciVendor", d.pciVendor).put("progress", d.progress).put("sasAddress", d.sasAddress)
      .put("vpd83", d.vpd83).put("vendor", d.vendor).put("model", d.model).put("serial", d.serial)
      .put("firmware", d.firmware).put("nvme", d.nvme).put("piEligible", d.piEligible)
      .put("unsupported", d.unsupported).put("satBridge", d.satBridge).put("epd", d.epd)
      .put("copybackAllowed", d.copybackAllowed).put("exposed", d.exposed).put("raw", d.raw);
  return o.take();
}

Array arrayFromJson(const json& j, const std::string& where) {
  Fields f(j, where);
  Array a;
  a.ref = f.id("ref", "the array's reference");
  f.number("size", a.size);
  std::optional<std::vector<std::int64_t>> drives;
  f.numbers("drives", drives);
  a.hasDrives = drives.has_value();
  if (drives) a.drives = std::move(*drives);
  f.done();
  return a;
}

json arrayToJson(const Array& a) {
  Out o;
  o.set("ref", a.ref).put("size", a.size);
  if (a.hasDrives) o.set("drives", a.drives);
  return o.take();
}

VirtualDrive virtualDriveFromJson(const json& j, const std::string& where) {
  Fields f(j, where);
  VirtualDrive v;
  v.target = f.id("target", "the virtual drive's target id");
  f.text("name", v.name);
  f.text("vpd83", v.vpd83);
  for (auto [key, field] : std::initializer_list<std::pair<const char*, std::optional<std::int64_t>*>>{
           {"level", &v.level}, {"qualifier", &v.qualifier}, {"secondaryLevel", &v.secondaryLevel},
           {"drivesPerSpan", &v.drivesPerSpan}, {"state", &v.state}, {"cachePolicy", &v.cachePolicy},
           {"accessPolicy", &v.accessPolicy}, {"diskCache", &v.diskCache}, {"ssdCache", &v.ssdCache},
           {"blocks", &v.blocks}, {"progress", &v.progress}})
    f.number(key, *field);
  for (auto [key, field] : std::initializer_list<std::pair<const char*, std::optional<bool>*>>{
           {"consistent", &v.consistent}, {"keepOnRemoval", &v.keepOnRemoval},
           {"flashVolume", &v.flashVolume}, {"exposed", &v.exposed}, {"epd", &v.epd}})
    f.flag(key, *field);
  f.items("spans", v.spans, spanFromJson);
  f.done();
  return v;
}

json virtualDriveToJson(const VirtualDrive& v) {
  Out o;
  o.set("target", v.target).put("name", v.name).put("vpd83", v.vpd83).put("level", v.level)
      .put("qualifier", v.qualifier).put("secondaryLevel", v.secondaryLevel)
      .put("drivesPerSpan", v.drivesPerSpan).put("state", v.state).put("cachePolicy", v.cachePolicy)
      .put("accessPolicy", v.accessPolicy).put("diskCache", v.diskCache).put("ssdCache", v.ssdCache)
      .put("blocks", v.blocks).put("progress", v.progress).put("consistent", v.consistent)
      .put("keepOnRemoval", v.keepOnRemoval).put("flashVolume", v.flashVolume)
      .put("exposed", v.exposed).put("epd", v.epd).items("spans", v.spans, spanToJson);
  return o.take();
}

Spare spareFromJson(const json& j, const std::string& where) {
  Fields f(j, where);
  Spare s;
  s.deviceId = f.id("deviceId", "the spare drive's device id");
  f.numbers("dedicated", s.dedicated);
  f.flag("revertible", s.revertible);
  f.flag("enclosureAffinity", s.enclosureAffinity);
  f.done();
  return s;
}

json spareToJson(const Spare& s) {
  return Out()
      .set("deviceId", s.deviceId)
      .put("dedicated", s.dedicated)
      .put("revertible", s.revertible)
      .put("enclosureAffinity", s.enclosureAffinity)
      .take();
}

ForeignConfig foreignFromJson(const json& j, const std::string& where) {
  Fields f(j, where);
  ForeignConfig c;
  f.items("arrays", c.arrays, arrayFromJson);
  f.items("virtualDrives", c.virtualDrives, virtualDriveFromJson);
  f.items("spares", c.spares, spareFromJson);
  f.done();
  return c;
}

json foreignToJson(const ForeignConfig& c) {
  Out o;
  o.items("arrays", c.arrays, arrayToJson)
      .items("virtualDrives", c.virtualDrives, virtualDriveToJson)
      .items("spares", c.spares, spareToJson);
  return o.take();
}

EnclosurePath pathFromJson(const json& j, const std::string& where) {
  Fields f(j, where);
  EnclosurePath p;
  f.unsignedNumber("sasAddress", p.sasAddress);
  f.number("connector", p.connector);
  f.number("port", p.port);
  f.done();
  return p;
}

json pathToJson(const EnclosurePath& p) {
  return Out().put("sasAddress", p.sasAddress).put("connector", p.connector).put("port", p.port).take();
}

Enclosure enclosureFromJson(const json& j, const std::string& where) {
  Fields f(j, where);
  Enclosure e;
  e.deviceId = f.id("deviceId", "the enclosure's device id");
  for (auto [key, field] : std::initializer_list<std::pair<const char*, std::optional<std::int64_t>*>>{
           {"slots", &e.slots}, {"powerSupplies", &e.powerSupplies}, {"fans", &e.fans},
           {"tempSensors", &e.tempSensors}, {"alarms", &e.alarms}, {"sims", &e.sims},
           {"type", &e.type}, {"subtype", &e.subtype}, {"further", &e.further},
           {"position", &e.position}, {"connector", &e.connector}, {"drives", &e.drives},
           {"partner", &e.partner}, {"bays", &e.bays}})
    f.number(key, *field);
  f.unsignedNumber("logicalId", e.logicalId);
  for (auto [key, field] : std::initializer_list<std::pair<const char*, std::optional<std::string>*>>{
           {"vendor", &e.vendor}, {"product", &e.product}, {"revision", &e.revision},
           {"vendorSpecific", &e.vendorSpecific}})
    f.text(key, *field);
  f.flag("faulty", e.faulty);
  f.flag("listed", e.listed);
  f.items("paths", e.paths, pathFromJson);
  f.done();
  return e;
}

json enclosureToJson(const Enclosure& e) {
  Out o;
  o.set("deviceId", e.deviceId).put("slots", e.slots).put("powerSupplies", e.powerSupplies)
      .put("fans", e.fans).put("tempSensors", e.tempSensors).put("alarms", e.alarms)
      .put("sims", e.sims).put("type", e.type).put("subtype", e.subtype).put("further", e.further)
      .put("position", e.position).put("connector", e.connector).put("drives", e.drives)
      .put("partner", e.partner).put("bays", e.bays).put("logicalId", e.logicalId)
      .put("vendor", e.vendor).put("product", e.product).put("revision", e.revision)
      .put("vendorSpecific", e.vendorSpecific).put("faulty", e.faulty).put("listed", e.listed)
      .items("paths", e.paths, pathToJson);
  return o.take();
}

ImageComponent componentFromJson(const json& j, const std::string& where) {
  Fields f(j, where);
  ImageComponent c;
  std::optional<std::string> name, version;
  f.text("name", name);
  f.text("version", version);
  f.done();
  if (!name || name->empty()) fail(f.at("name"), "required (such as \"APP\")");
  if (name->size() > 8) fail(f.at("name"), "at most 8 characters");
  if (version && version->size() > 32) fail(f.at("version"), "at most 32 characters");
  c.name = *name;
  c.version = version.value_or("");
  return c;
}

json componentToJson(const ImageComponent& c) {
  return Out().set("name", c.name).set("version", c.version).take();
}

}  // namespace

InfoComponents infoComponentsOf(const Controller& c) {
  InfoComponents out;
  for (const ImageComponent& i : itemsOf(c.imageComponents)) out.running.emplace_back(i.name, i.version);
  for (const ImageComponent& i : itemsOf(c.pendingComponents)) out.pending.emplace_back(i.name, i.version);
  return out;
}

Controller controllerFromJson(const json& j, const std::string& where) {
  Fields f(j, where);
  Controller c;
  std::optional<std::string> family;
  f.text("family", family);
  if (family) c.family = *family;
  const json* host = f.find("host");
  if (host == nullptr) fail(f.at("host"), "required (the SCSI host number)");
  c.host = Fields::asNumber(*host, f.at("host"));
  std::optional<std::string> pci;
  f.text("pci", pci);
  if (!pci) fail(f.at("pci"), "required (such as \"0000:03:00.0\")");
  if (!isPciAddress(*pci))
    fail(f.at("pci"), "\"" + *pci + "\" is not a PCI address (such as \"0000:03:00.0\")");
  c.pci = *pci;
  f.text("driver", c.driver);
  f.text("keyId", c.keyId);
  f.flag("busy", c.busy);
  f.flag("sasDisabled", c.sasDisabled);
  f.number("linkWidth", c.linkWidth);
  f.number("oem", c.oem);
  f.number("maintenanceMode", c.maintenanceMode);
  f.number("clockOffset", c.clockOffset);
  f.number("flashModuleMB", c.flashModuleMB);
  f.number("flashBadBlocks", c.flashBadBlocks);
  f.number("powerMilliwatts", c.powerMilliwatts);
  f.number("ssdCacheBlocks", c.ssdCacheBlocks);
  if (c.powerMilliwatts && (*c.powerMilliwatts < 0 || *c.powerMilliwatts > 65535))
    fail(f.at("powerMilliwatts"), "expected 0 to 65535");
  if (const json* alarm = f.find("alarm")) {
    if (!alarm->is_null() && !alarm->is_number_integer())
      fail(f.at("alarm"), "expected a whole number or null");
    c.alarm = *alarm;
    c.hasAlarm = true;
  }
  f.items("drives", c.drives, driveFromJson);
  f.items("arrays", c.arrays, arrayFromJson);
  f.items("virtualDrives", c.virtualDrives, virtualDriveFromJson);
  f.items("spares", c.spares, spareFromJson);
  f.items("enclosures", c.enclosures, enclosureFromJson);
  f.items("foreignConfigs", c.foreignConfigs, foreignFromJson);
  f.items("imageComponents", c.imageComponents, componentFromJson);
  f.items("pendingComponents", c.pendingComponents, componentFromJson);
  f.items("backupComponents", c.backupComponents, componentFromJson);
  for (auto [key, list] : std::initializer_list<
           std::pair<const char*, const std::optional<std::vector<ImageComponent>>*>>{
           {"imageComponents", &c.imageComponents}, {"pendingComponents", &c.pendingComponents}}) {
    if (*list && (*list)->size() > kInfoComponentSlots)
      fail(f.at(key), "at most " + std::to_string(kInfoComponentSlots) + " components");
  }
  for (auto [key, field] : std::initializer_list<std::pair<const char*, json*>>{
           {"info", &c.info}, {"records", &c.records}, {"statuses", &c.statuses},
           {"eventLog", &c.eventLog}, {"patrolRead", &c.patrolRead},
           {"consistencyCheck", &c.consistencyCheck}, {"configPages", &c.configPages},
           {"security", &c.security}, {"mfgPages", &c.mfgPages},
           {"securityPages", &c.securityPages}})
    f.object(key, *field);
  for (auto [key, field] : std::initializer_list<std::pair<const char*, json*>>{
           {"failFrom", &c.failFrom}, {"events", &c.events},
           {"muxModes", &c.muxModes}, {"connectors", &c.connectors}, {"phys", &c.phys},
           {"lanes", &c.lanes}, {"diagnostics", &c.diagnostics}, {"expanders", &c.expanders},
           {"scanWrites", &c.scanWrites}, {"accepted", &c.accepted}})
    f.list(key, *field);
  f.done();
  // What the firmware reads as bytes is checked here, so that a wrong value
  // stops the load naming it instead of failing the commands that read it.
  try {
    buildInfoRecord(c.info, infoComponentsOf(c));
  } catch (const std::exception& e) {
    fail(f.at("info"), e.what());
  }
  for (auto [key, field] : std::initializer_list<std::pair<const char*, const json*>>{
           {"records", &c.records}, {"mfgPages", &c.mfgPages},
           {"securityPages", &c.securityPages}, {"configPages", &c.configPages}}) {
    if (!field->is_object()) continue;
    for (const auto& [name, value] : field->items()) {
      const std::string at = f.at(key) + "." + name;
      if (!value.is_string() && !value.is_object()) fail(at, "expected hex bytes (\"01 02 ff\")");
      if (std::string fault = byteValueFault(value); !fault.empty()) fail(at, fault);
    }
  }
  return c;
}

json toJson(const Controller& c) {
  Out o;
  o.set("family", c.family).set("host", c.host).set("pci", c.pci).put("driver", c.driver)
      .put("keyId", c.keyId).put("busy", c.busy).put("sasDisabled", c.sasDisabled)
      .put("linkWidth", c.linkWidth).put("oem", c.oem).put("maintenanceMode", c.maintenanceMode)
      .put("clockOffset", c.clockOffset).put("flashModuleMB", c.flashModuleMB)
      .put("flashBadBlocks", c.flashBadBlocks).put("powerMilliwatts", c.powerMilliwatts)
      .put("ssdCacheBlocks", c.ssdCacheBlocks);
  if (c.hasAlarm) o.set("alarm", c.alarm);
  o.items("drives", c.drives, driveToJson)
      .items("arrays", c.arrays, arrayToJson)
      .items("virtualDrives", c.virtualDrives, virtualDriveToJson)
      .items("spares", c.spares, spareToJson)
      .items("enclosures", c.enclosures, enclosureToJson)
      .items("foreignConfigs", c.foreignConfigs, foreignToJson)
      .items("imageComponents", c.imageComponents, componentToJson)
      .items("pendingComponents", c.pendingComponents, componentToJson)
      .items("backupComponents", c.backupComponents, componentToJson);
  for (auto [key, field] : std::initializer_list<std::pair<const char*, const json*>>{
           {"info", &c.info}, {"records", &c.records}, {"statuses", &c.statuses},
           {"eventLog", &c.eventLog}, {"patrolRead", &c.patrolRead},
           {"consistencyCheck", &c.consistencyCheck}, {"configPages", &c.configPages},
           {"security", &c.security}, {"mfgPages", &c.mfgPages},
           {"securityPages", &c.securityPages},
           {"failFrom", &c.failFrom}, {"events", &c.events}, {"muxModes", &c.muxModes},
           {"connectors", &c.connectors}, {"phys", &c.phys}, {"lanes", &c.lanes},
           {"diagnostics", &c.diagnostics}, {"expanders", &c.expanders},
           {"scanWrites", &c.scanWrites}, {"accepted", &c.accepted}})
    o.put(key, *field);
  return o.take();
}

Settings settingsFromJson(const json& j, const std::string& where) {
  Fields f(j, where);
  Settings s;
  f.number("major", s.major);
  f.number("swrMajor", s.swrMajor);
  f.number("staleNodeMajor", s.staleNodeMajor);
  f.number("supportDeviceChange", s.supportDeviceChange);
  f.flag("registered", s.registered);
  f.flag("sysfs", s.sysfs);
  f.text("driverVersion", s.driverVersion);
  f.list("procScsiWrites", s.procScsiWrites);
  f.done();
  return s;
}

json toJson(const Settings& s) {
  return Out()
      .put("major", s.major)
      .put("swrMajor", s.swrMajor)
      .put("staleNodeMajor", s.staleNodeMajor)
      .put("supportDeviceChange", s.supportDeviceChange)
      .put("registered", s.registered)
      .put("sysfs", s.sysfs)
      .put("driverVersion", s.driverVersion)
      .put("procScsiWrites", s.procScsiWrites)
      .take();
}

const Drive* Controller::drive(std::int64_t id) const {
  if (drives)
    for (const Drive& d : *drives)
      if (d.deviceId == id) return &d;
  return nullptr;
}

Drive* Controller::drive(std::int64_t id) {
  return const_cast<Drive*>(static_cast<const Controller&>(*this).drive(id));
}

const VirtualDrive* Controller::virtualDrive(std::int64_t target) const {
  if (virtualDrives)
    for (const VirtualDrive& v : *virtualDrives)
      if (v.target == target) return &v;
  return nullptr;
}

VirtualDrive* Controller::virtualDrive(std::int64_t target) {
  return const_cast<VirtualDrive*>(static_cast<const Controller&>(*this).virtualDrive(target));
}

FamilyState readState(const json& d) {
  FamilyState state;
  if (auto it = d.find("zorvath"); it != d.end()) state.settings = settingsFromJson(*it, "zorvath");
  auto ctrls = d.find("controllers");
  if (ctrls == d.end() || !ctrls->is_array()) return state;
  for (size_t i = 0; i < ctrls->size(); ++i) {
    const json& c = (*ctrls)[i];
    if (!c.is_object() || c.value("family", std::string()) != "zorvath") continue;
    state.controllers.emplace_back(i, controllerFromJson(c, "controllers[" + std::to_string(i) + "]"));
  }
  return state;
}

}  // namespace emulator::zorvath
