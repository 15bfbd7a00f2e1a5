#include "emulator/bmic/State.h"

#include <cstdio>
#include <stdexcept>

#include "emulator/machine/StrictObject.h"

namespace emulator::bmic {

namespace {

using nlohmann::json;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<std::uint8_t> bytesFromHex(const std::string& text, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') { ++i; continue; }
    if (i + 1 >= text.size() || hexValue(text[i]) < 0 || hexValue(text[i + 1]) < 0)
      StrictObject::fail(path, "expected pairs of hexadecimal digits");
    bytes.push_back(static_cast<std::uint8_t>(hexValue(text[i]) << 4 | hexValue(text[i + 1])));
    i += 2;
  }
  return bytes;
}

namespace {

std::string text(StrictObject& o, const std::string& key, std::string fallback = {}) {
  const json* v = o.find(key);
  if (v == nullptr) return fallback;
  if (!v->is_string()) StrictObject::fail(o.path(key), "expected a text");
  return v->get<std::string>();
}

std::uint64_t number(StrictObject& o, const std::string& key, std::uint64_t fallback,
                     std::uint64_t max) {
  const json* v = o.find(key);
  if (v == nullptr) return fallback;
  if (!v->is_number_unsigned() || v->get<std::uint64_t>() > max)
    StrictObject::fail(o.path(key), "expected a number from 0 to " + std::to_string(max));
  return v->get<std::uint64_t>();
}

// A PCI id as sysfs writes it: "0xabcd" (four hex digits).
std::uint32_t pciId(StrictObject& o, const std::string& key, std::uint32_t fallback,
                    std::size_t digits) {
  const json* v = o.find(key);
  if (v == nullptr) return fallback;
  const std::string t = v->is_string() ? v->get<std::string>() : std::string();
  if (t.size() != digits + 2 || t.compare(0, 2, "0x") != 0)
    StrictObject::fail(o.path(key), "expected 0x and " + std::to_string(digits) + " hexadecimal digits");
  std::uint32_t value = 0;
  for (std::size_t i = 2; i < t.size(); ++i) {
    const int d = hexValue(t[i]);
    if (d < 0) StrictObject::fail(o.path(key), "expected hexadecimal digits");
    value = value << 4 | static_cast<std::uint32_t>(d);
  }
  return value;
}

const json& list(StrictObject& o, const std::string& key) {
  static const json empty = json::array();
  const json* v = o.find(key);
  if (v == nullptr) return empty;
  if (!v->is_array()) StrictObject::fail(o.path(key), "expected a list");
  return *v;
}

bool validPci(const std::string& p) {
  if (p.size() != 12 || p[4] != ':' || p[7] != ':' || p[10] != '.') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11})
    if (hexValue(p[i]) < 0) return false;
  return true;
}

Drive driveFromJson(const json& j, const std::string& path) {
  StrictObject o(j, path);
  Drive d;
  const json* lun = o.find("lun");
  if (lun == nullptr || !lun->is_string()) StrictObject::fail(o.path("lun"), "expected 16 hexadecimal digits");
  d.lun = lunFromText(lun->get<std::string>(), o.path("lun"));
  d.type = static_cast<std::uint8_t>(number(o, "type", 1, 255));
  d.flags = static_cast<std::uint8_t>(number(o, "flags", 0, 255));
  d.peripheral = static_cast<std::uint8_t>(number(o, "peripheral", 0, 255));
  if (const json* v = o.find("identification")) {
    if (!v->is_string()) StrictObject::fail(o.path("identification"), "expected pairs of hexadecimal digits");
    d.identification = bytesFromHex(v->get<std::string>(), o.path("identification"));
  }
  d.vendor = text(o, "vendor");
  d.product = text(o, "product");
  d.serial = text(o, "serial");
  if (const json* v = o.find("sata")) {
    if (!v->is_boolean()) StrictObject::fail(o.path("sata"), "expected true or false");
    d.sata = v->get<bool>();
  }
  if (const json* v = o.find("medium")) d.medium = mediumFromJson(*v, o.path("medium"));
  o.done();
  return d;
}

SasAddress sasOf(StrictObject& o, const std::string& key, bool required) {
  const json* v = o.find(key);
  if (v == nullptr) {
    if (required) StrictObject::fail(o.path(key), "missing");
    return {};
  }
  if (!v->is_string()) StrictObject::fail(o.path(key), "expected 16 hexadecimal digits");
  return lunFromText(v->get<std::string>(), o.path(key));
}

Phy phyFromJson(const json& j, const std::string& path) {
  StrictObject o(j, path);
  Phy p;
  p.phy = static_cast<std::uint8_t>(number(o, "phy", 0, 255));
  p.port = static_cast<std::uint8_t>(number(o, "port", 0, 255));
  p.rate = static_cast<std::uint8_t>(number(o, "rate", 0, 255));
  p.attachedType = static_cast<std::uint8_t>(number(o, "attachedType", 0, 255));
  p.protocols = static_cast<std::uint8_t>(number(o, "protocols", 0, 15));
  p.attached = sasOf(o, "attached", false);
  if (const json* v = o.find("virtual")) {
    if (!v->is_boolean()) StrictObject::fail(o.path("virtual"), "expected true or false");
    p.virtualPhy = v->get<bool>();
  }
  o.done();
  return p;
}

std::array<std::uint16_t, 4> versionOf(StrictObject& o, const std::string& key) {
  std::array<std::uint16_t, 4> v{};
  const json* j = o.find(key);
  if (j == nullptr) return v;
  if (!j->is_array() || j->size() != 4) StrictObject::fail(o.path(key), "expected four numbers");
  for (std::size_t i = 0; i < 4; ++i) {
    if (!(*j)[i].is_number_unsigned() || (*j)[i].get<std::uint64_t>() > 0xFFFF)
      StrictObject::fail(o.path(key), "expected four numbers from 0 to 65535");
    v[i] = static_cast<std::uint16_t>((*j)[i].get<std::uint64_t>());
  }
  return v;
}

std::vector<Expander> expandersOf(StrictObject& o) {
  std::vector<Expander> out;
  const json& expanders = list(o, "expanders");
  for (std::size_t i = 0; i < expanders.size(); ++i) {
    const std::string where = o.path("expanders") + "[" + std::to_string(i) + "]";
    StrictObject e(expanders[i], where);
    Expander x;
    x.sas = sasOf(e, "sas", true);
    const json& xp = list(e, "phys");
    for (std::size_t k = 0; k < xp.size(); ++k)
      x.phys.push_back(phyFromJson(xp[k], e.path("phys") + "[" + std::to_string(k) + "]"));
    if (x.phys.size() > 255) StrictObject::fail(e.path("phys"), "at most 255 phys");
    e.done();
    out.push_back(std::move(x));
  }
  return out;
}

Csmi csmiFromJson(const json& j, const std::string& path) {
  StrictObject o(j, path);
  Csmi c;
  c.slot = static_cast<std::uint16_t>(number(o, "slot", 0xFFFF, 0xFFFF));
  c.serial = text(o, "serial");
  c.firmware = versionOf(o, "firmware");
  c.bios = versionOf(o, "bios");
  c.driver = versionOf(o, "driver");
  c.status = static_cast<std::uint32_t>(number(o, "status", 1, 0xFFFFFFFFu));
  c.sas = sasOf(o, "sas", false);
  const json& phys = list(o, "phys");
  for (std::size_t i = 0; i < phys.size(); ++i)
    c.phys.push_back(phyFromJson(phys[i], o.path("phys") + "[" + std::to_string(i) + "]"));
  if (c.phys.size() > 32) StrictObject::fail(o.path("phys"), "at most 32 phys");
  const json& targets = list(o, "targets");
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::string where = o.path("targets") + "[" + std::to_string(i) + "]";
    json copy = targets[i];
    if (copy.is_object() && copy.contains("sas")) {
      copy["lun"] = copy["sas"];
      copy.erase("sas");
    }
    c.targets.push_back(driveFromJson(copy, where));
  }
  c.expanders = expandersOf(o);
  o.done();
  return c;
}

Nvme nvmeFromJson(const json& j, const std::string& path) {
  StrictObject o(j, path);
  Nvme n;
  n.index = static_cast<std::uint32_t>(number(o, "index", 0, 0xFFFF));
  n.serial = text(o, "serial");
  n.model = text(o, "model");
  n.firmware = text(o, "firmware");
  n.firmwareUpdates = static_cast<std::uint8_t>(number(o, "firmwareUpdates", 0, 255));
  n.blocks = number(o, "blocks", 0, ~std::uint64_t{0});
  n.format = static_cast<std::uint8_t>(number(o, "format", 0, 255));
  n.lbads = static_cast<std::uint8_t>(number(o, "lbads", 9, 255));
  const std::string eui = text(o, "eui64");
  if (!eui.empty()) {
    const std::vector<std::uint8_t> bytes = bytesFromHex(eui, o.path("eui64"));
    if (bytes.size() != 8) StrictObject::fail(o.path("eui64"), "expected 16 hexadecimal digits");
    std::copy(bytes.begin(), bytes.end(), n.eui64.begin());
  }
  o.done();
  return n;
}

LogicalDrive logicalFromJson(const json& j, const std::string& path) {
  StrictObject o(j, path);
  LogicalDrive l;
  const json* lun = o.find("lun");
  if (lun == nullptr || !lun->is_string()) StrictObject::fail(o.path("lun"), "expected 16 hexadecimal digits");
  l.lun = lunFromText(lun->get<std::string>(), o.path("lun"));
  const std::string id = text(o, "identifier");
  if (!id.empty()) {
    const std::vector<std::uint8_t> bytes = bytesFromHex(id, o.path("identifier"));
    if (bytes.size() != 16) StrictObject::fail(o.path("identifier"), "expected 32 hexadecimal digits");
    std::copy(bytes.begin(), bytes.end(), l.identifier.begin());
  }
  l.kept = keptVolumeFromJson(o);
  o.done();
  return l;
}

}  // namespace

Lun lunFromText(const std::string& t, const std::string& path) {
  if (t.size() != 16) StrictObject::fail(path, "expected 16 hexadecimal digits");
  const std::vector<std::uint8_t> bytes = bytesFromHex(t, path);
  Lun lun{};
  std::copy(bytes.begin(), bytes.end(), lun.begin());
  return lun;
}

std::string Controller::sysfsDirectory() const {
  return "/sys/devices/" + (pciParent.empty() ? std::string("pci0000:00") : pciParent) + "/" + pci;
}

std::string Controller::scsiName() const { return std::to_string(host) + ":0:0:0"; }

Controller controllerFromJson(const json& j, const std::string& path) {
  StrictObject o(j, path, {"family", "statuses", "failFrom"});
  Controller c;
  c.driver = text(o, "driver", c.driver);
  if (c.driver.empty() || c.driver.find('/') != std::string::npos)
    StrictObject::fail(o.path("driver"), "expected a driver name");
  c.pci = text(o, "pci");
  if (!validPci(c.pci)) StrictObject::fail(o.path("pci"), "expected a PCI address dddd:bb:ss.f");
  c.pciParent = text(o, "pciParent");
  if (c.pciParent.find("..") != std::string::npos || (!c.pciParent.empty() && c.pciParent[0] == '/'))
    StrictObject::fail(o.path("pciParent"), "expected directories below /sys/devices");
  c.vendor = static_cast<std::uint16_t>(pciId(o, "vendor", 0, 4));
  c.device = static_cast<std::uint16_t>(pciId(o, "device", 0, 4));
  c.subsystemVendor = static_cast<std::uint16_t>(pciId(o, "subsystemVendor", 0, 4));
  c.subsystemDevice = static_cast<std::uint16_t>(pciId(o, "subsystemDevice", 0, 4));
  c.pciClass = pciId(o, "class", c.pciClass, 6);
  if (o.find("host") == nullptr) StrictObject::fail(o.path("host"), "missing");
  c.host = static_cast<std::uint32_t>(number(o, "host", 0, 0xFFFF));
  const std::string node = text(o, "node", "sg");
  if (node == "sg") c.node = NodeKind::Sg;
  else if (node == "bsg") c.node = NodeKind::Bsg;
  else if (node == "both") c.node = NodeKind::Both;
  else if (node == "none") c.node = NodeKind::None;
  else StrictObject::fail(o.path("node"), "expected \"sg\", \"bsg\", \"both\" or \"none\"");
  c.sg = static_cast<std::uint32_t>(number(o, "sg", c.host, 0xFFFF));
  c.driverVersion = static_cast<std::uint32_t>(number(o, "driverVersion", 0, 0xFFFFFFFFu));
  c.serial = text(o, "serial");
  if (const json* s = o.find("ssdPathStatus")) {
    if (!s->is_string()) StrictObject::fail(o.path("ssdPathStatus"), "expected a text");
    c.ssdPathStatus = s->get<std::string>();
  }
  if (const json* v = o.find("csmi")) c.csmi = csmiFromJson(*v, o.path("csmi"));
  c.expanders = expandersOf(o);
  if (const json* v = o.find("nvme")) c.nvme = nvmeFromJson(*v, o.path("nvme"));
  const json& drives = list(o, "drives");
  for (std::size_t i = 0; i < drives.size(); ++i)
    c.drives.push_back(driveFromJson(drives[i], o.path("drives") + "[" + std::to_string(i) + "]"));
  const json& logical = list(o, "logicalDrives");
  for (std::size_t i = 0; i < logical.size(); ++i)
    c.logicalDrives.push_back(
        logicalFromJson(logical[i], o.path("logicalDrives") + "[" + std::to_string(i) + "]"));
  if (const json* v = o.find("storage")) c.storage = storageFromJson(*v, o.path("storage"));
  c.volumes = volumesOf(o);
  c.kept = keptControllerFromJson(o);
  if (const json* r = o.find("records")) {
    if (!r->is_object()) StrictObject::fail(o.path("records"), "expected an object");
    for (auto it = r->begin(); it != r->end(); ++it) {
      const std::string where = o.path("records") + "." + it.key();
      unsigned opcode = 0;
      char rest = 0;
      if (std::sscanf(it.key().c_str(), "0x%2x%c", &opcode, &rest) != 1 || it.key().size() != 4)
        StrictObject::fail(where, "expected a BMIC opcode \"0xNN\"");
      if (!it->is_string()) StrictObject::fail(where, "expected pairs of hexadecimal digits");
      c.records[static_cast<std::uint8_t>(opcode)] = bytesFromHex(it->get<std::string>(), where);
    }
  }
  if (const json* r = o.find("addressedRecords")) {
    if (!r->is_object()) StrictObject::fail(o.path("addressedRecords"), "expected an object");
    for (auto it = r->begin(); it != r->end(); ++it) {
      const std::string where = o.path("addressedRecords") + "." + it.key();
      unsigned opcode = 0, address = 0;
      char rest = 0;
      if (std::sscanf(it.key().c_str(), "0x%2x:%8x%c", &opcode, &address, &rest) != 2 || it.key().size() != 13)
        StrictObject::fail(where, "expected a BMIC opcode and address \"0xNN:AAAAAAAA\"");
      if (!it->is_string()) StrictObject::fail(where, "expected pairs of hexadecimal digits");
      c.addressedRecords[{static_cast<std::uint8_t>(opcode), address}] = bytesFromHex(it->get<std::string>(), where);
    }
  }
  o.done();
  return c;
}

std::vector<std::pair<std::size_t, Controller>> controllersOf(const json& d) {
  std::vector<std::pair<std::size_t, Controller>> out;
  auto list = d.find("controllers");
  if (list == d.end() || !list->is_array()) return out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& c = (*list)[i];
    if (!c.is_object() || c.value("family", std::string()) != "bmic") continue;
    out.emplace_back(i, controllerFromJson(c, "controllers[" + std::to_string(i) + "]"));
  }
  return out;
}

std::string hexOf(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

Settings settingsOf(const json& d) {
  Settings settings;
  auto it = d.find("bmic");
  if (it == d.end()) return settings;
  StrictObject o(*it, "bmic");
  if (const json* v = o.find("uefi")) {
    if (!v->is_boolean()) StrictObject::fail(o.path("uefi"), "expected true or false");
    settings.uefi = v->get<bool>();
  }
  if (const json* v = o.find("efiVariables")) {
    if (!v->is_object()) StrictObject::fail(o.path("efiVariables"), "expected an object");
    for (auto e = v->begin(); e != v->end(); ++e) {
      const std::string where = o.path("efiVariables") + "." + e.key();
      if (e.key().empty() || e.key().find('/') != std::string::npos)
        StrictObject::fail(where, "expected a file name");
      if (!e->is_string()) StrictObject::fail(where, "expected pairs of hexadecimal digits");
      settings.efiVariables[e.key()] = bytesFromHex(e->get<std::string>(), where);
    }
  }
  if (const json* v = o.find("romVariables")) {
    if (!v->is_object()) StrictObject::fail(o.path("romVariables"), "expected an object");
    settings.romVariables.emplace();
    for (auto e = v->begin(); e != v->end(); ++e) {
      const std::string where = o.path("romVariables") + "." + e.key();
      if (e.key().empty()) StrictObject::fail(where, "expected a variable name");
      if (!e->is_string()) StrictObject::fail(where, "expected pairs of hexadecimal digits");
      (*settings.romVariables)[e.key()] = bytesFromHex(e->get<std::string>(), where);
    }
  }
  if (const json* v = o.find("memory")) {
    if (!v->is_object()) StrictObject::fail(o.path("memory"), "expected an object");
    for (auto e = v->begin(); e != v->end(); ++e) {
      const std::string where = o.path("memory") + "." + e.key();
      unsigned address = 0;
      char rest = 0;
      if (std::sscanf(e.key().c_str(), "0x%x%c", &address, &rest) != 1 || !e->is_string())
        StrictObject::fail(where, "expected an address \"0xNNNNN\" and hex bytes");
      std::vector<std::uint8_t> bytes = bytesFromHex(e->get<std::string>(), where);
      if (address >= 0x100000 || bytes.size() > 0x100000 - address)
        StrictObject::fail(where, "beyond the first MiB");
      settings.memory[address] = std::move(bytes);
    }
  }
  o.done();
  return settings;
}

std::vector<std::pair<std::size_t, Controller>> csmiControllersOf(const json& d) {
  std::vector<std::pair<std::size_t, Controller>> out;
  for (auto& entry : controllersOf(d))
    if (entry.second.csmi) out.push_back(std::move(entry));
  return out;
}

}  // namespace emulator::bmic
