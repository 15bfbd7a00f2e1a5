// Renders the writer calls as the configuration XML: nested elements, one
// attribute per call, four blanks of indentation per level.
#pragma once

#include <string>

#include "velkor/model/OutputText.h"
#include "velkor/model/Writer.h"

class XMLWriter : public Writer {
 public:
  // outText: the caller's pointer, which receives the text after every
  // allocation. Whatever it holds at the first append is freed with array
  // delete, so it must be null or a buffer the writer may free.
  explicit XMLWriter(char** outText);
  ~XMLWriter() override;

  bool isInstanceOf(const char* className) const override;

  void writeChar(const char* name, char value) override;
  void writeUChar(const char* name, unsigned char value) override;
  void writeLong(const char* name, long value) override;
  void writeULong(const char* name, unsigned long value) override;
  void writeShort(const char* name, short value) override;
  void writeUShort(const char* name, unsigned short value) override;
  void writeInt(const char* name, int value) override;
  void writeUInt(const char* name, unsigned int value) override;
  void writeUIntHex(const char* name, unsigned int value) override;
  void writeFloat(const char* name, float value) override;
  void writeDouble(const char* name, double value) override;
  void writeU64(const char* name, uint64_t value) override;
  void writeI64(const char* name, int64_t value) override;
  void writeBlockT(const char* name, uint64_t value) override;
  void writeBool(const char* name, bool value) override;
  void writeString(const char* name, const char* value) override;
  void writeASCIIString(const char* name, char* value) override;
  void writeSlashEscapedString(const char* name, const char* value) override;
  void writeUnformattedString(const char* name, const char* value) override;
  void writeObject(const RaidObject* object) override;
  void writeObject(const RaidObject& object) override;
  void writeObject(const Addr* addr) override;
  void writeObject(const Addr& addr) override;
  void writeAddr(const Addr* addr) override;
  void writeAddrDefinedIDsOnly(const Addr& addr) override;
  void writeAddr(const Addr& addr) override;
  void writeTree(const RaidObject* object) override;
  void writeTree(const RaidObject& object) override;
  void writeRawString(const char* text) override;
  void writeBinary(const char* name, const unsigned char* bytes, size_t length) override;
  void addTag(const char* text) override;

  virtual void writeDoubleToThreeDecimal(const char* name, double value);
  virtual void writeObject(const Addr2* addr);
  virtual void writeObject(const Addr2& addr);
  virtual void writeAddrAll(const Addr* addr);
  virtual void writeAddrAll(const Addr& addr);
  virtual void writeAddr2(const Addr2* addr);
  virtual void writeAddr2(const Addr2& addr);
  virtual void writeAddr2All(const Addr2* addr);
  virtual void writeAddr2All(const Addr2& addr);
  virtual void writeUserConfigTree(const RaidObject* object);

  unsigned long getBuffSize() const { return out_.capacity(); }
  unsigned long getStrSize() const { return out_.size(); }

 private:
  void attribute(const char* name, std::string_view value);
  void escapedAttribute(const char* name, const char* value);
  void writeTreeImpl(const RaidObject* object, bool savedForm);
  void appendIndent(int limit);

  OutputText out_;
  int indent_ = 0;
  int indentStep_ = 4;
  // Set while the saved-configuration subset is written: an empty text is
  // then kept empty, so that a replay does not turn it into a name.
  bool savedForm_ = false;
};
