#include "emulator/bmic/Medium.h"

#include <algorithm>

#include "emulator/bmic/Command.h"
#include "emulator/bmic/State.h"
#include "emulator/machine/StrictObject.h"

namespace emulator::bmic {

namespace {

using nlohmann::json;

std::string mediumText(StrictObject& o, const std::string& key) {
  const json* v = o.find(key);
  if (v == nullptr) return std::string();
  if (!v->is_string()) StrictObject::fail(o.path(key), "expected a text");
  return v->get<std::string>();
}

bool mediumFlag(StrictObject& o, const std::string& key, bool fallback) {
  const json* v = o.find(key);
  if (v == nullptr) return fallback;
  if (!v->is_boolean()) StrictObject::fail(o.path(key), "expected true or false");
  return v->get<bool>();
}

std::uint64_t mediumNumber(StrictObject& o, const std::string& key, std::uint64_t fallback, std::uint64_t max) {
  const json* v = o.find(key);
  if (v == nullptr) return fallback;
  if (!v->is_number_unsigned() || v->get<std::uint64_t>() > max)
    StrictObject::fail(o.path(key), "expected a number from 0 to " + std::to_string(max));
  return v->get<std::uint64_t>();
}

std::array<std::uint8_t, 8> mediumEight(const json& v, const std::string& path) {
  const std::vector<std::uint8_t> bytes = bytesFromHex(v.is_string() ? v.get<std::string>() : "", path);
  if (bytes.size() != 8) StrictObject::fail(path, "expected 16 hexadecimal digits");
  std::array<std::uint8_t, 8> out{};
  std::copy(bytes.begin(), bytes.end(), out.begin());
  return out;
}

void mediumPutBe(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v, unsigned bytes) {
  for (unsigned i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * (bytes - 1 - i)));
}

// A text in IDENTIFY DEVICE's order: the first character of each pair in
// the word's high byte.
void mediumAtaText(std::vector<std::uint8_t>& b, std::size_t at, std::size_t width, const std::string& t) {
  for (std::size_t i = 0; i < width; ++i) b[at + (i ^ 1)] = static_cast<std::uint8_t>(i < t.size() ? t[i] : ' ');
}

std::vector<std::uint8_t> mediumIdentifyDevice(const MediumAta& a, std::uint64_t blocks) {
  std::vector<std::uint8_t> b(512, 0);
  mediumAtaText(b, 20, 20, a.serial);
  mediumAtaText(b, 46, 8, a.firmware);
  mediumAtaText(b, 54, 40, a.model);
  for (unsigned i = 0; i < 8; ++i) b[200 + i] = static_cast<std::uint8_t>(blocks >> (8 * i));
  if (a.large) b[213] = 0x10;
  for (std::size_t i = 0; i < 8; ++i) b[216 + (i ^ 1)] = a.wwn[i];
  if (a.ssd) b[434] = 1;
  return b;
}

void mediumDesignator(std::vector<std::uint8_t>& page, std::uint8_t codeSet, std::uint8_t type,
                const std::vector<std::uint8_t>& bytes) {
  page.push_back(codeSet);
  page.push_back(type);
  page.push_back(0);
  page.push_back(static_cast<std::uint8_t>(bytes.size()));
  page.insert(page.end(), bytes.begin(), bytes.end());
}

MediumAnswer mediumVpd(const Medium& m, bool serialPage, std::uint8_t code) {
  MediumAnswer a;
  a.handled = true;
  std::vector<std::uint8_t>& d = a.data;
  d = {0x00, code, 0x00, 0x00};
  if (code == 0x00) {
    d.insert(d.end(), m.listedFirst.begin(), m.listedFirst.end());
    d.push_back(0x00);
    if (serialPage) d.push_back(0x80);
    if (!m.naa.empty() || m.name || m.eui64) d.push_back(0x83);
    if (m.ataPage) d.push_back(0x89);
    if (m.rotation && m.rotationOnB1) d.push_back(0xB1);
  } else if (code == 0x83 && (!m.naa.empty() || m.name || m.eui64)) {
    for (const auto& n : m.naa) mediumDesignator(d, 0x01, 0x03, n);
    if (m.eui64) mediumDesignator(d, 0x01, 0x02, std::vector<std::uint8_t>(m.eui64->begin(), m.eui64->end()));
    if (m.name) mediumDesignator(d, 0x03, 0x08, std::vector<std::uint8_t>(m.name->begin(), m.name->end()));
  } else if (code == 0xB1 && m.rotation && m.rotationOnB1) {
    d.resize(64, 0);
    mediumPutBe(d, 4, *m.rotation, 2);
  } else {
    a.data.clear();
    a.status = kInvalidField;
    return a;
  }
  mediumPutBe(d, 2, d.size() - 4, 2);
  return a;
}

}  // namespace

Medium mediumFromJson(const json& j, const std::string& path) {
  StrictObject o(j, path);
  Medium m;
  if (const json* list = o.find("naa")) {
    if (!list->is_array()) StrictObject::fail(o.path("naa"), "expected a list");
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string where = o.path("naa") + "[" + std::to_string(i) + "]";
      const json& v = (*list)[i];
      std::vector<std::uint8_t> bytes = bytesFromHex(v.is_string() ? v.get<std::string>() : "", where);
      if (bytes.size() != 8 && bytes.size() != 16) StrictObject::fail(where, "expected 16 or 32 hexadecimal digits");
      m.naa.push_back(std::move(bytes));
    }
  }
  if (o.find("name") != nullptr) m.name = mediumText(o, "name");
  if (const json* v = o.find("eui64")) m.eui64 = mediumEight(*v, o.path("eui64"));
  if (o.find("rotation") != nullptr) m.rotation = static_cast<std::uint16_t>(mediumNumber(o, "rotation", 0, 0xFFFF));
  const std::string where = mediumText(o, "rotationPage");
  if (!where.empty() && where != "b1" && where != "mode") StrictObject::fail(o.path("rotationPage"), "expected \"b1\" or \"mode\"");
  m.rotationOnB1 = where != "mode";
  m.ataPage = mediumFlag(o, "ataPage", false);
  if (const json* list = o.find("listedFirst")) {
    if (!list->is_array()) StrictObject::fail(o.path("listedFirst"), "expected a list of page codes");
    for (const json& code : *list) {
      if (!code.is_number_unsigned() || code.get<std::uint64_t>() > 0xFF)
        StrictObject::fail(o.path("listedFirst"), "expected page codes from 0 to 255");
      m.listedFirst.push_back(static_cast<std::uint8_t>(code.get<std::uint64_t>()));
    }
  }
  m.revision = mediumText(o, "revision");
  m.capacity = mediumFlag(o, "capacity", true);
  m.blocks = mediumNumber(o, "blocks", 0, ~std::uint64_t{0});
  m.blockSize = static_cast<std::uint32_t>(mediumNumber(o, "blockSize", 512, 0xFFFFFFFF));
  if (const json* v = o.find("ata")) {
    StrictObject ata(*v, o.path("ata"));
    MediumAta a;
    a.serial = mediumText(ata, "serial");
    a.model = mediumText(ata, "model");
    a.firmware = mediumText(ata, "firmware");
    if (const json* w = ata.find("wwn")) a.wwn = mediumEight(*w, ata.path("wwn"));
    a.ssd = mediumFlag(ata, "ssd", false);
    a.large = mediumFlag(ata, "large", false);
    ata.done();
    m.ata = a;
  }
  o.done();
  return m;
}

MediumAnswer answerMedium(const Medium& m, bool serialPage, const std::uint8_t* cdb, std::size_t cdbLength,
                          std::size_t dataInLength) {
  MediumAnswer a;
  if (cdbLength == 0) return a;
  const std::uint8_t op = cdb[0];
  if (op == 0x12 && cdbLength >= 6 && (cdb[1] & 1) != 0 && cdb[2] != 0x80) {
    a = mediumVpd(m, serialPage, cdb[2]);
  } else if (op == 0x5A && cdbLength >= 10) {
    a.handled = true;
    if ((cdb[2] & 0x3F) != 0x04 || !m.rotation || m.rotationOnB1) {
      a.status = kInvalidField;
    } else {
      // Header of 8 bytes, then the rigid disk geometry page (22 bytes).
      a.data.assign(32, 0);
      a.data[1] = 30;
      a.data[8] = 0x04;
      a.data[9] = 0x16;
      mediumPutBe(a.data, 28, *m.rotation, 2);
    }
  } else if ((op == 0x25 && cdbLength >= 10) || (op == 0x9E && cdbLength >= 16 && (cdb[1] & 0x1F) == 0x10)) {
    a.handled = true;
    if (!m.capacity) {
      a.status = kInvalidOpcode;
    } else if (op == 0x25) {
      a.data.assign(8, 0);
      const std::uint64_t last = m.blocks == 0 ? 0 : m.blocks - 1;
      mediumPutBe(a.data, 0, std::min<std::uint64_t>(last, 0xFFFFFFFF), 4);
      mediumPutBe(a.data, 4, m.blockSize, 4);
    } else {
      a.data.assign(32, 0);
      mediumPutBe(a.data, 0, m.blocks == 0 ? 0 : m.blocks - 1, 8);
      mediumPutBe(a.data, 8, m.blockSize, 4);
    }
  } else if (op == 0x85 && m.ata) {
    a.handled = true;
    if (cdbLength < 16) {
      a.status = kInvalidField;
      return a;
    }
    // Descriptor sense with the ATA status return descriptor, as the
    // block asks for CHECK CONDITION.
    a.sense.assign(22, 0);
    a.sense[0] = 0x72;
    a.sense[1] = 0x01;
    a.sense[3] = 0x1D;
    a.sense[7] = 14;
    a.sense[8] = 0x09;
    a.sense[9] = 0x0C;
    if (cdb[14] == 0xEC) {
      a.data = mediumIdentifyDevice(*m.ata, m.blocks);
      a.sense[21] = 0x50;
    } else {
      a.sense[11] = 0x04;
      a.sense[21] = 0x51;
    }
  }
  if (a.data.size() > dataInLength) a.data.resize(dataInLength);
  return a;
}

}  // namespace emulator::bmic
