#include "emulator/dcmd/Records.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>

#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/State.h"
#include "emulator/machine/SideFiles.h"

#include "emulator/dcmd/InfoRecord.h"
#include "emulator/machine/Machine.h"

namespace emulator::zorvath {

using nlohmann::json;

void putText(std::vector<uint8_t>& rec, size_t off, size_t room, const std::string& s) {
  for (size_t i = 0; i < s.size() && i < room && off + i < rec.size(); ++i)
    rec[off + i] = static_cast<uint8_t>(s[i]);
}

std::string opcodeText(uint32_t opcode) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", opcode);
  return buf;
}

std::string hexText(const std::vector<uint8_t>& bytes) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, i == 0 ? "%02x" : " %02x", bytes[i]);
    out += buf;
  }
  return out;
}

std::string byteValueFault(const json& value) {
  if (value.is_string()) {
    try {
      parseHexBytes(value.get<std::string>());
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  if (value.is_object() && value.size() == 1 && value.contains("file")) {
    const json& name = value["file"];
    if (!name.is_string() || !SideFiles::validName(name.get<std::string>()))
      return "\"file\": expected a file name in blobs/ (letters, digits, '.', '_', '-')";
    return "";
  }
  return "expected hex bytes (\"01 02 ff\") or {\"file\": \"<name>\"}";
}

std::vector<uint8_t> bytesOf(const Machine& m, const json& value) {
  if (value.is_string()) return parseHexBytes(value.get<std::string>());
  if (value.is_object() && value.contains("file") && value["file"].is_string())
    return m.readSideFile(value["file"].get<std::string>());
  throw std::runtime_error("not binary data: " + value.dump());
}

void keepBytes(Machine& m, json& slot, const std::vector<uint8_t>& data) {
  if (slot.is_object() && slot.contains("file") && slot["file"].is_string()) {
    m.writeSideFile(slot["file"].get<std::string>(), data);
    return;
  }
  slot = hexText(data);
}

bool storedRecord(const Command& c, uint32_t opcode, uint8_t mbox0, std::vector<uint8_t>* out) {
  const std::shared_ptr<const Controller> ctrl = c.controller();
  const json& recs = ctrl->records;
  if (!recs.is_object()) return false;
  std::string op = opcodeText(opcode);
  for (const std::string& key : {op + "/" + std::to_string(mbox0), op}) {
    auto it = recs.find(key);
    if (it != recs.end() && !it->is_null()) {
      *out = bytesOf(c.m, *it);
      return true;
    }
  }
  return false;
}

}  // namespace emulator::zorvath
