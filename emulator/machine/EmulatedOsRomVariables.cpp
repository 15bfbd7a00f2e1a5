// EmulatedOs: the legacy server firmware's ROM variables, kept in the
// description beside the other server-firmware settings of the machine
// ("bmic": {"romVariables": {"KVHORD": "ab cd 56 78 03 00 00 00"}}). The
// firmware family that owns the "bmic" object checks its form at load.
#include <cctype>
#include <cerrno>
#include <exception>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/Machine.h"

namespace emulator {

namespace {

const nlohmann::json* romVariablesOf(const nlohmann::json& d) {
  auto firmware = d.find("bmic");
  if (firmware == d.end() || !firmware->is_object()) return nullptr;
  auto variables = firmware->find("romVariables");
  if (variables == firmware->end() || !variables->is_object()) return nullptr;
  return &*variables;
}

int romHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Pairs of hex digits, blanks between pairs allowed; false on anything else.
bool romBytesOf(const std::string& text, std::vector<uint8_t>& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    if (std::isspace(static_cast<unsigned char>(text[i])) != 0) {
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) return false;
    const int hi = romHexDigit(text[i]), lo = romHexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    i += 2;
  }
  return true;
}

std::string romHexOf(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

}  // namespace

// A description that no longer parses keeps no variables.
bool EmulatedOs::romVariablesServed() {
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  try {
    machine_->refresh();
  } catch (const std::exception&) {
    return false;
  }
  return romVariablesOf(machine_->description()) != nullptr;
}

bool EmulatedOs::readRomVariable(const std::string& name, std::vector<uint8_t>& data) {
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  try {
    machine_->refresh();
  } catch (const std::exception&) {
    return false;
  }
  const nlohmann::json* variables = romVariablesOf(machine_->description());
  if (variables == nullptr) return false;
  auto it = variables->find(name);
  if (it == variables->end() || !it->is_string()) return false;
  return romBytesOf(it->get<std::string>(), data);
}

bool EmulatedOs::writeRomVariable(const std::string& name, const std::vector<uint8_t>& data) {
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  const long done = machine_->transaction([&]() -> long {
    if (romVariablesOf(machine_->description()) == nullptr) {
      errno = ENODEV;
      return -1;
    }
    machine_->mutableDescription()["bmic"]["romVariables"][name] = romHexOf(data);
    return 0;
  });
  return done == 0;
}

}  // namespace emulator
