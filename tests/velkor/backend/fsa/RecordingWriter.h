// A writer that keeps every name and value written, in order, as text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "velkor/model/Writer.h"

namespace testsupport {

class RecordingWriter : public Writer {
 public:
  std::vector<std::pair<std::string, std::string>> items;

  // The value of the last entry named name, or "<absent>".
  std::string value(const std::string& name) const {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (it->first == name) return it->second;
    }
    return "<absent>";
  }
  bool has(const std::string& name) const { return value(name) != "<absent>"; }

  void writeChar(const char* n, char v) override { add(n, std::to_string(v)); }
  void writeUChar(const char* n, unsigned char v) override { add(n, std::to_string(v)); }
  void writeLong(const char* n, long v) override { add(n, std::to_string(v)); }
  void writeULong(const char* n, unsigned long v) override { add(n, std::to_string(v)); }
  void writeShort(const char* n, short v) override { add(n, std::to_string(v)); }
  void writeUShort(const char* n, unsigned short v) override { add(n, std::to_string(v)); }
  void writeInt(const char* n, int v) override { add(n, std::to_string(v)); }
  void writeUInt(const char* n, unsigned int v) override { add(n, std::to_string(v)); }
  void writeUIntHex(const char* n, unsigned int v) override { add(n, std::to_string(v)); }
  void writeFloat(const char* n, float v) override { add(n, std::to_string(v)); }
  void writeDouble(const char* n, double v) override { add(n, std::to_string(v)); }
  void writeU64(const char* n, uint64_t v) override { add(n, std::to_string(v)); }
  void writeI64(const char* n, int64_t v) override { add(n, std::to_string(v)); }
  void writeBlockT(const char* n, uint64_t v) override { add(n, std::to_string(v)); }
  void writeBool(const char* n, bool v) override { add(n, v ? "true" : "false"); }
  void writeString(const char* n, const char* v) override { add(n, v ? v : ""); }
  void writeASCIIString(const char* n, char* v) override { add(n, v ? v : ""); }
  void writeSlashEscapedString(const char* n, const char* v) override { add(n, v ? v : ""); }
  void writeUnformattedString(const char* n, const char* v) override { add(n, v ? v : ""); }
  void writeObject(const RaidObject*) override {}
  void writeObject(const RaidObject&) override {}
  void writeObject(const Addr*) override {}
  void writeObject(const Addr&) override {}
  void writeAddr(const Addr*) override {}
  void writeAddrDefinedIDsOnly(const Addr&) override {}
  void writeAddr(const Addr&) override {}
  void writeTree(const RaidObject*) override {}
  void writeTree(const RaidObject&) override {}
  void writeRawString(const char*) override {}
  void writeBinary(const char*, const unsigned char*, size_t) override {}
  void addTag(const char*) override {}

 private:
  void add(const char* n, std::string v) { items.emplace_back(n ? n : "", std::move(v)); }
};

}  // namespace testsupport
