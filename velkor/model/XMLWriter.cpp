#include "velkor/model/XMLWriter.h"

#include <cstdio>
#include <cstring>

#include "velkor/model/AddrFields.h"
#include "velkor/model/ModelIds.h"
#include "velkor/model/RaidObject.h"
#include "velkor/model/WriterFormat.h"
#include "velkor/support/Addr.h"

namespace {
const char* kNotApplicable = "Not Applicable";

bool leftOutOfSavedForm(const RaidObject* o) {
  const char* n = o->serializedName();
  return std::strcmp(n, "SESEnclosureDevice") == 0 || std::strcmp(n, "SASPhy") == 0 ||
         std::strcmp(n, "SASConnector") == 0 ||
         // Alerts carry nothing in a saved configuration and are not read back.
         std::strcmp(n, "DeviceAlerts") == 0;
}
}  // namespace

XMLWriter::XMLWriter(char** outText) : out_(outText, true) {}

XMLWriter::~XMLWriter() = default;

bool XMLWriter::isInstanceOf(const char* className) const {
  return className && std::strcmp(className, "XMLWriter") == 0;
}

void XMLWriter::attribute(const char* name, std::string_view value) {
  std::string piece;
  piece.reserve(std::strlen(name) + value.size() + 4);
  piece += ' ';
  piece += name;
  piece += "=\"";
  piece += value;
  piece += '"';
  out_.append(piece);
}

void XMLWriter::escapedAttribute(const char* name, const char* value) {
  if (!value || !*value) {
    attribute(name, savedForm_ ? "" : kNotApplicable);
    return;
  }
  attribute(name, writerformat::xmlEscape(value));
}

void XMLWriter::writeChar(const char* name, char value) {
  attribute(name, writerformat::xmlEscapeEntitiesOnly(&value, value ? 1 : 0));
}
void XMLWriter::writeUChar(const char* name, unsigned char value) {
  writeChar(name, static_cast<char>(value));
}
void XMLWriter::writeLong(const char* name, long value) {
  attribute(name, std::to_string(static_cast<int>(value)));
}
void XMLWriter::writeULong(const char* name, unsigned long value) {
  attribute(name, std::to_string(static_cast<unsigned>(value)));
}
void XMLWriter::writeShort(const char* name, short value) {
  attribute(name, std::to_string(static_cast<int>(value)));
}
void XMLWriter::writeUShort(const char* name, unsigned short value) {
  attribute(name, std::to_string(static_cast<unsigned>(value)));
}
void XMLWriter::writeInt(const char* name, int value) { attribute(name, std::to_string(value)); }
void XMLWriter::writeUInt(const char* name, unsigned int value) {
  attribute(name, std::to_string(value));
}
void XMLWriter::writeUIntHex(const char* name, unsigned int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", value);
  attribute(name, buf);
}
void XMLWriter::writeFloat(const char* name, float value) {
  attribute(name, writerformat::fixed(value, 6));
}
void XMLWriter::writeDouble(const char* name, double value) {
  attribute(name, writerformat::fixed(value, 6));
}
void XMLWriter::writeDoubleToThreeDecimal(const char* name, double value) {
  attribute(name, writerformat::fixed(value, 3));
}
void XMLWriter::writeU64(const char* name, uint64_t value) {
  attribute(name, writerformat::u64(value));
}
void XMLWriter::writeI64(const char* name, int64_t value) {
  attribute(name, writerformat::i64(value));
}
void XMLWriter::writeBlockT(const char* name, uint64_t value) { writeU64(name, value); }
void XMLWriter::writeBool(const char* name, bool value) {
  attribute(name, value ? "true" : "false");
}
void XMLWriter::writeString(const char* name, const char* value) { escapedAttribute(name, value); }
void XMLWriter::writeUnformattedString(const char* name, const char* value) {
  escapedAttribute(name, value);
}
void XMLWriter::writeASCIIString(const char* name, char* value) {
  if (!value || !*value) {
    attribute(name, "");
    return;
  }
  for (char* p = value; *p; ++p) *p = static_cast<char>(*p & 0x7F);
  // A text made only of bytes 0x80 becomes empty here and stays empty.
  attribute(name, writerformat::xmlEscape(value));
}
void XMLWriter::writeSlashEscapedString(const char* name, const char* value) {
  std::string s;
  for (const char* p = value ? value : ""; *p; ++p) {
    s += *p;
    if (*p == '\\') s += '\\';
  }
  attribute(name, s);
}
void XMLWriter::writeBinary(const char* name, const unsigned char* bytes, size_t length) {
  attribute(name, writerformat::hexBytes(bytes, length));
}

void XMLWriter::writeObject(const RaidObject* object) {
  if (!object) return;
  out_.append("<");
  out_.append(object->serializedName());
  object->writeTo(this);
  out_.append("/>");
}
void XMLWriter::writeObject(const RaidObject& object) { writeObject(&object); }
void XMLWriter::writeObject(const Addr* addr) {
  out_.append("<Addr");
  writeAddr(addr);
  out_.append("/>");
}
void XMLWriter::writeObject(const Addr& addr) { writeObject(&addr); }
void XMLWriter::writeObject(const Addr2* addr) {
  out_.append("<Addr");
  writeAddr2(addr);
  out_.append("/>");
}
void XMLWriter::writeObject(const Addr2& addr) { writeObject(&addr); }

void XMLWriter::writeAddr(const Addr* a) {
  if (a) addrfields::write(*this, *a, false);
}
void XMLWriter::writeAddrDefinedIDsOnly(const Addr& a) { writeAddr(&a); }
void XMLWriter::writeAddr(const Addr& a) { writeAddr(&a); }
void XMLWriter::writeAddrAll(const Addr* a) {
  if (a) addrfields::write(*this, *a, true);
}
void XMLWriter::writeAddrAll(const Addr& a) { writeAddrAll(&a); }
void XMLWriter::writeAddr2(const Addr2* a) {
  if (a) addrfields::write2(*this, *a, false);
}
void XMLWriter::writeAddr2(const Addr2& a) { writeAddr2(&a); }
void XMLWriter::writeAddr2All(const Addr2* a) {
  if (a) addrfields::write2(*this, *a, true);
}
void XMLWriter::writeAddr2All(const Addr2& a) { writeAddr2All(&a); }

void XMLWriter::writeRawString(const char* text) {
  if (text && *text) out_.append(text);
}
void XMLWriter::addTag(const char* text) {
  if (text) out_.append(text);
}

void XMLWriter::appendIndent(int limit) {
  int n = indent_ < 0 ? 0 : (indent_ > limit ? limit : indent_);
  out_.append(std::string(static_cast<size_t>(n), ' '));
}

void XMLWriter::writeTreeImpl(const RaidObject* object, bool savedForm) {
  if (!object) return;
  const char* name = object->serializedName();
  appendIndent(1022);
  out_.append("<");
  out_.append(name);
  if (savedForm) {
    object->writeToXML(this);
  } else {
    object->writeTo(this);
  }
  const auto& children = object->childList();
  if (children.empty()) {
    out_.append("/>\n");
    return;
  }
  indent_ += indentStep_;
  out_.append(">\n");
  for (const RaidObject* child : children) {
    if (savedForm && leftOutOfSavedForm(child)) continue;
    writeTreeImpl(child, savedForm);
  }
  indent_ -= indentStep_;
  appendIndent(1021);
  out_.append("</");
  out_.append(name);
  out_.append(">\n");
}

void XMLWriter::writeTree(const RaidObject* object) { writeTreeImpl(object, false); }
void XMLWriter::writeTree(const RaidObject& object) { writeTreeImpl(&object, false); }

void XMLWriter::writeUserConfigTree(const RaidObject* object) {
  if (!object || leftOutOfSavedForm(object)) return;
  bool previous = savedForm_;
  savedForm_ = true;
  writeTreeImpl(object, true);
  savedForm_ = previous;
}
