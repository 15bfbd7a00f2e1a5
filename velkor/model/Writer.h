// The attribute writer through which every model object writes itself. The
// objects call the typed operations with an attribute name and a value and
// never know which document (configuration XML or JSON) they produce.
#pragma once

#include <cstddef>
#include <cstdint>

class Addr;
class Addr2;
class RaidObject;

class Writer {
 public:
  virtual ~Writer() = default;

  virtual bool isInstanceOf(const char* className) const;

  virtual void writeChar(const char* name, char value) = 0;
  virtual void writeUChar(const char* name, unsigned char value) = 0;
  virtual void writeLong(const char* name, long value) = 0;
  virtual void writeULong(const char* name, unsigned long value) = 0;
  virtual void writeShort(const char* name, short value) = 0;
  virtual void writeUShort(const char* name, unsigned short value) = 0;
  virtual void writeInt(const char* name, int value) = 0;
  virtual void writeUInt(const char* name, unsigned int value) = 0;
  virtual void writeUIntHex(const char* name, unsigned int value) = 0;
  virtual void writeFloat(const char* name, float value) = 0;
  virtual void writeDouble(const char* name, double value) = 0;
  virtual void writeU64(const char* name, uint64_t value) = 0;
  virtual void writeI64(const char* name, int64_t value) = 0;
  virtual void writeBlockT(const char* name, uint64_t value) = 0;
  virtual void writeBool(const char* name, bool value) = 0;
  virtual void writeString(const char* name, const char* value) = 0;
  // Clears the top bit of every byte of the caller's text in the XML form.
  virtual void writeASCIIString(const char* name, char* value) = 0;
  virtual void writeSlashEscapedString(const char* name, const char* value) = 0;
  virtual void writeUnformattedString(const char* name, const char* value) = 0;
  virtual void writeObject(const RaidObject* object) = 0;
  virtual void writeObject(const RaidObject& object) = 0;
  virtual void writeObject(const Addr* addr) = 0;
  virtual void writeObject(const Addr& addr) = 0;
  virtual void writeAddr(const Addr* addr) = 0;
  virtual void writeAddrDefinedIDsOnly(const Addr& addr) = 0;
  virtual void writeAddr(const Addr& addr) = 0;
  virtual void writeTree(const RaidObject* object) = 0;
  virtual void writeTree(const RaidObject& object) = 0;
  virtual void writeRawString(const char* text) = 0;
  virtual void writeBinary(const char* name, const unsigned char* bytes, size_t length) = 0;
  virtual void addTag(const char* text) = 0;
};
