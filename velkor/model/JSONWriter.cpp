#include "velkor/model/JSONWriter.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "velkor/model/AddrFields.h"
#include "velkor/model/ModelIds.h"
#include "velkor/model/RaidObject.h"
#include "velkor/model/WriterFormat.h"
#include "velkor/support/Addr.h"

namespace {
bool leftOutOfSavedJson(const RaidObject* o) {
  const char* n = o->serializedName();
  return std::strcmp(n, "SESEnclosureDevice") == 0 || std::strcmp(n, "SASPhy") == 0 ||
         std::strcmp(n, "SASConnector") == 0 ||
         // Alerts carry nothing in a saved configuration and are not read back.
         std::strcmp(n, "DeviceAlerts") == 0;
}

std::string escapeAll(const char* text) {
  return text ? writerformat::jsonEscape(text, std::strlen(text)) : std::string();
}
}  // namespace

JSONWriter::JSONWriter(char** outText) : out_(outText, false) { out_.ensureAllocated(512); }

JSONWriter::~JSONWriter() = default;

bool JSONWriter::isInstanceOf(const char* className) const {
  return className && std::strcmp(className, "JSONWriter") == 0;
}

void JSONWriter::member(const char* name, std::string_view value) {
  std::string piece;
  piece.reserve(std::strlen(name) + value.size() + 4);
  piece += '"';
  piece += writerformat::jsonEscape(name, std::strlen(name));
  piece += "\":";
  piece += value;
  piece += ',';
  out_.append(piece);
}

void JSONWriter::stringMember(const char* name, std::string_view escapedBody) {
  std::string v;
  v.reserve(escapedBody.size() + 2);
  v += '"';
  v += escapedBody;
  v += '"';
  member(name, v);
}

void JSONWriter::writeChar(const char* name, char value) {
  stringMember(name, writerformat::jsonEscape(&value, value ? 1 : 0));
}
void JSONWriter::writeUChar(const char* name, unsigned char value) {
  writeChar(name, static_cast<char>(value));
}
void JSONWriter::writeLong(const char* name, long value) {
  member(name, std::to_string(static_cast<int>(value)));
}
void JSONWriter::writeULong(const char* name, unsigned long value) {
  member(name, std::to_string(static_cast<unsigned>(value)));
}
void JSONWriter::writeShort(const char* name, short value) {
  member(name, std::to_string(static_cast<int>(value)));
}
void JSONWriter::writeUShort(const char* name, unsigned short value) {
  member(name, std::to_string(static_cast<unsigned>(value)));
}
void JSONWriter::writeInt(const char* name, int value) { member(name, std::to_string(value)); }
void JSONWriter::writeUInt(const char* name, unsigned int value) {
  member(name, std::to_string(value));
}
void JSONWriter::writeUIntHex(const char* name, unsigned int value) {
  // A hexadecimal literal is not JSON: the same text as a string.
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", value);
  stringMember(name, buf);
}
void JSONWriter::writeFloat(const char* name, float value) { writeDouble(name, value); }
void JSONWriter::writeDouble(const char* name, double value) {
  member(name, std::isfinite(value) ? writerformat::fixed(value, 6) : std::string("null"));
}
void JSONWriter::writeDoubleToThreeDecimal(const char* name, double value) {
  member(name, std::isfinite(value) ? writerformat::fixed(value, 3) : std::string("null"));
}
void JSONWriter::writeU64(const char* name, uint64_t value) {
  stringMember(name, writerformat::u64(value));
}
void JSONWriter::writeI64(const char* name, int64_t value) {
  stringMember(name, writerformat::i64(value));
}
void JSONWriter::writeBlockT(const char* name, uint64_t value) { writeU64(name, value); }
void JSONWriter::writeBool(const char* name, bool value) { member(name, value ? "true" : "false"); }
void JSONWriter::writeString(const char* name, const char* value) {
  // JSON escaping only: markup characters stay as they are, control bytes
  // (tabs and line breaks among them) are escaped, never dropped.
  stringMember(name, escapeAll(value));
}
void JSONWriter::writeASCIIString(const char* name, char* value) {
  stringMember(name, escapeAll(value));
}
void JSONWriter::writeUnformattedString(const char* name, const char* value) {
  stringMember(name, escapeAll(value));
}
void JSONWriter::writeSlashEscapedString(const char* name, const char* value) {
  // Backslashes doubled; the quote and control bytes escaped too, so that
  // the member stays valid JSON.
  stringMember(name, escapeAll(value));
}
void JSONWriter::writeBinary(const char* name, const unsigned char* bytes, size_t length) {
  stringMember(name, writerformat::hexBytes(bytes, length));
}

void JSONWriter::writeAddr(const Addr* a) {
  if (a) addrfields::write(*this, *a, false);
}
void JSONWriter::writeAddrDefinedIDsOnly(const Addr& a) { writeAddr(&a); }
void JSONWriter::writeAddr(const Addr& a) { writeAddr(&a); }
void JSONWriter::writeAddrAll(const Addr* a) {
  if (a) addrfields::write(*this, *a, true);
}
void JSONWriter::writeAddrAll(const Addr& a) { writeAddrAll(&a); }
void JSONWriter::writeAddr2(const Addr2* a) {
  if (a) addrfields::write2(*this, *a, false);
}
void JSONWriter::writeAddr2(const Addr2& a) { writeAddr2(&a); }
void JSONWriter::writeAddr2All(const Addr2* a) {
  if (a) addrfields::write2(*this, *a, true);
}
void JSONWriter::writeAddr2All(const Addr2& a) { writeAddr2All(&a); }

void JSONWriter::writeRawString(const char* text) {
  if (text && *text) out_.append(text);
}
void JSONWriter::addTag(const char* text) {
  if (text) out_.append(text);
}
void JSONWriter::writeJsonHeader() {
  char value[] = "JSON";
  writeASCIIString("Glimora", value);
}

void JSONWriter::startJSONRoot() {
  rootStarted_ = true;
  out_.append("{");
}
void JSONWriter::endJSONRoot() {
  if (out_.back() == ',') {
    out_.replaceBack(0, '}');
  } else {
    out_.append("}");
  }
}
void JSONWriter::startJSONKey(const char* name) {
  out_.append("\"");
  out_.append(writerformat::jsonEscape(name, std::strlen(name)));
  out_.append("\":");
}
void JSONWriter::startJSONList(const char* name) {
  startJSONKey(name);
  out_.append("{");
}
void JSONWriter::endJSONList() {
  if (out_.back() == ',') {
    out_.replaceBack(0, '}');
    out_.append(",");
  } else {
    out_.append("},");
  }
}
void JSONWriter::startListTag() { out_.append("{"); }
void JSONWriter::endListTag() {
  if (out_.back() == ',') out_.replaceBack(0, ' ');
  out_.append("}");
}
void JSONWriter::startJSONMemberCollection() { out_.append("["); }
void JSONWriter::endJSONMemberCollection() {
  // Every array closed here ends with a complete object, so nothing before
  // its closing brace is a separator left over.
  if (out_.back() == ',') {
    out_.replaceBack(0, ']');
    out_.append(",");
  } else {
    out_.append("],");
  }
}

void JSONWriter::writeObject(const RaidObject* object) {
  if (!object) return;
  startJSONList(object->serializedName());
  object->writeTo(this);
  endJSONList();
}
void JSONWriter::writeObject(const RaidObject& object) { writeObject(&object); }
void JSONWriter::writeObject(const Addr* addr) {
  startJSONList("Addr");
  writeAddr(addr);
  endJSONList();
}
void JSONWriter::writeObject(const Addr& addr) { writeObject(&addr); }
void JSONWriter::writeObject(const Addr2* addr) {
  startJSONList("Addr");
  writeAddr2(addr);
  endJSONList();
}
void JSONWriter::writeObject(const Addr2& addr) { writeObject(&addr); }

void JSONWriter::writeTreeImpl(const RaidObject* object, bool savedForm) {
  if (!rootStarted_) {
    startJSONRoot();
    startJSONKey(object->serializedName());
  }
  ++depth_;
  startListTag();
  if (savedForm) {
    object->writeToXML(this);
  } else {
    object->writeTo(this);
  }
  // Children of one element name form one array, in the order in which the
  // name first appears, even where other classes stand between them: a
  // member name must not occur twice in one object.
  std::vector<std::vector<const RaidObject*>> groups;
  for (const RaidObject* child : object->childList()) {
    if (savedForm && leftOutOfSavedJson(child)) continue;
    bool placed = false;
    for (auto& g : groups) {
      if (strcasecmp(g.front()->serializedName(), child->serializedName()) == 0) {
        g.push_back(child);
        placed = true;
        break;
      }
    }
    if (!placed) groups.push_back({child});
  }
  if (groups.empty()) {
    endListTag();
  } else {
    for (size_t gi = 0; gi < groups.size(); ++gi) {
      const auto& g = groups[gi];
      startJSONKey(g.front()->serializedName());
      startJSONMemberCollection();
      for (size_t i = 0; i < g.size(); ++i) {
        writeTreeImpl(g[i], savedForm);
        if (i + 1 < g.size()) out_.append(",");
      }
      if (gi + 1 < groups.size()) {
        endJSONMemberCollection();
      } else {
        out_.append("]}");
      }
    }
  }
  --depth_;
  if (depth_ == 0) endJSONRoot();
}

void JSONWriter::writeTree(const RaidObject* object) {
  if (object) writeTreeImpl(object, false);
}
void JSONWriter::writeTree(const RaidObject& object) { writeTreeImpl(&object, false); }
void JSONWriter::writeUserConfigTree(const RaidObject* object) {
  if (object && !leftOutOfSavedJson(object)) writeTreeImpl(object, true);
}

std::optional<std::string> JSONWriter::parseJSONString(const char* text, const char* key) {
  if (!text || !key) return std::nullopt;
  std::string_view all(text);
  size_t pos = 0;
  while (pos <= all.size()) {
    size_t comma = all.find(',', pos);
    std::string_view piece =
        all.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    if (!piece.empty()) {
      size_t b = piece.find_first_not_of(":\"");
      if (b != std::string_view::npos) {
        size_t e = piece.find_first_of(":\"", b);
        std::string_view token = piece.substr(b, e == std::string_view::npos ? e : e - b);
        if (token == key)
          return std::string(e == std::string_view::npos ? std::string_view()
                                                         : piece.substr(e + 1));
      }
    }
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return std::nullopt;
}
