// An owned block of bytes that crosses the storage library's interfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class Buffer {
 public:
  Buffer() = default;
  explicit Buffer(uint64_t size);
  Buffer(uint64_t size, const void* bytes);
  Buffer(const Buffer& other);
  Buffer& operator=(const Buffer& other);
  ~Buffer();

  bool operator==(const Buffer& other) const;
  bool operator!=(const Buffer& other) const { return !(*this == other); }

  unsigned char* getData() const { return data_; }
  uint64_t getLength() const { return length_; }

  // The byte at pos, or 0 at or beyond the length.
  unsigned char getByte(uint64_t pos) const;
  // Writes count bytes of a 32-byte zero-filled work area holding at most 31
  // characters of text at pos. Returns 0, or -1 (nothing written) when the
  // area would not fit the buffer or count is above 32.
  int setBytes(uint64_t pos, const char* text, uint32_t count);
  static bool isValidBuffer(uint64_t, const void*) { return true; }
  // Gives the buffer size bytes; with preserve the leading bytes are kept.
  unsigned char* Alloc(uint64_t size, bool preserve);
  unsigned char* Clear();

  // Dumps in rows of four bytes (nullptr means standard output).
  void PrintAsReceived(FILE* out) const;
  void Print(FILE* out) const;
  void RawHexPrint(FILE* out) const;

 private:
  void release();
  void dumpRows(FILE* out, bool reversed) const;

  unsigned char* data_ = nullptr;
  uint64_t length_ = 0;
};
