// Renders the writer calls as one JSON document on one line: each attribute
// a member, each object a JSON object, the children of one element name one
// array under that name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "velkor/model/OutputText.h"
#include "velkor/model/Writer.h"

class JSONWriter : public Writer {
 public:
  // outText receives the address of the text (the pointer it held before is
  // not freed) and again whenever the text grows.
  explicit JSONWriter(char** outText);
  ~JSONWriter() override;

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
  // The value written after key in a text of comma-separated members (the
  // colon and the value as written), or nothing.
  static std::optional<std::string> parseJSONString(const char* text, const char* key);

  // Capacity of the text; the text itself is NUL-terminated within it.
  unsigned long getBuffSize() const { return out_.capacity(); }
  // Kept 0 for callers that take the whole buffer; see getLength.
  unsigned long getStrSize() const { return 0; }
  unsigned long getLength() const { return out_.size(); }
  const char* getJSONStr() const { return out_.data(); }

  void writeJsonHeader();
  void startJSONRoot();
  void endJSONRoot();
  void startJSONKey(const char* name);
  void startJSONList(const char* name);
  void endJSONList();
  void startListTag();
  void endListTag();
  void startJSONMemberCollection();
  void endJSONMemberCollection();

 private:
  void member(const char* name, std::string_view value);
  void stringMember(const char* name, std::string_view escapedBody);
  void writeTreeImpl(const RaidObject* object, bool savedForm);

  OutputText out_;
  bool rootStarted_ = false;
  int depth_ = 0;
};
