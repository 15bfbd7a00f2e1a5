// Zip archives built in memory or on disk and read back, Adler-32 checksums,
// and whole-stream deflate and inflate. Archive handles are the zip library's.
// Files are reached through the machine's Os.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/common/InputStream.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/common/ZipMemoryFile.h"

namespace Common::Compression {

// A byte range the caller owns.
struct _ZipDataStream {
  void* data = nullptr;
  uint64_t length = 0;
};

// A new archive in the memory file; null on failure.
void* ZipOpen(_ZipInMemoryFile& file);
// A new archive file at the path; null on failure.
void* ZipOpen(const char* path);
// Adds one member, deflated at the default level, stamped with the given time
// (the current time when null). Nothing happens with a null handle.
void ZipWrite(void* handle, const char* name, const long* time, const _ZipDataStream& data);
void ZipClose(void* handle);

void* UnZipOpen(const char* path);
void* UnZipOpen(_ZipInMemoryFile& file);
// Reads at most the stream's length bytes of the named member into it.
void UnZipRead(void* handle, const char* name, const _ZipDataStream& data);
// The named member's uncompressed size; false when it is not there.
bool UnZipTell(void* handle, const char* name, unsigned long* size);
// The members' names; the zip library's status that ended the walk (-100
// after a complete walk).
int UnZipListFiles(void* handle, list<std::string>& names);
void UnZipClose(void* handle);

// Adler-32 of the bytes.
unsigned long GenerateChecksum(unsigned char* data, unsigned int length);
// Adler-32 of the file; 0 when it cannot be read or is empty.
unsigned long GenerateChecksum(const char* path);

// The whole input as a zlib stream; true on success.
bool deflate(shared_ptr<InputStream> input, shared_ptr<OutputStream> output);
// The whole zlib stream decompressed (at most 8 MiB); true on success.
bool inflate(shared_ptr<InputStream> input, shared_ptr<OutputStream> output);

}  // namespace Common::Compression
