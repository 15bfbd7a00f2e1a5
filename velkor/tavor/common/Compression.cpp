#include "velkor/tavor/common/Compression.h"

#include <fcntl.h>
#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/Os.h"

namespace Common::Compression {

namespace {

// The zip library's file functions over the machine's Os; the stream handle
// is the descriptor plus one (so that descriptor 0 is not a null handle).
int descriptorOf(void* stream) { return static_cast<int>(reinterpret_cast<intptr_t>(stream)) - 1; }

void* osOpen(void*, const char* name, int mode) {
  if (name == nullptr) return nullptr;
  int flags;
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
    flags = O_RDONLY;
  else if (mode & ZLIB_FILEFUNC_MODE_EXISTING)
    flags = O_RDWR;
  else
    flags = O_RDWR | O_CREAT | O_TRUNC;
  int fd = platform::os().open(name, flags | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  return reinterpret_cast<void*>(static_cast<intptr_t>(fd) + 1);
}

unsigned long osRead(void*, void* stream, void* destination, unsigned long n) {
  unsigned long done = 0;
  while (done < n) {
    ssize_t got = platform::os().read(descriptorOf(stream), static_cast<char*>(destination) + done,
                                      n - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<unsigned long>(got);
  }
  return done;
}

unsigned long osWrite(void*, void* stream, const void* source, unsigned long n) {
  unsigned long done = 0;
  while (done < n) {
    ssize_t put = platform::os().write(descriptorOf(stream),
                                       static_cast<const char*>(source) + done, n - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<unsigned long>(put);
  }
  return done;
}

long osTell(void*, void* stream) {
  return static_cast<long>(platform::os().lseek(descriptorOf(stream), 0, SEEK_CUR));
}

long osSeek(void*, void* stream, unsigned long offset, int origin) {
  int whence = origin == ZLIB_FILEFUNC_SEEK_SET   ? SEEK_SET
               : origin == ZLIB_FILEFUNC_SEEK_CUR ? SEEK_CUR
                                                  : SEEK_END;
  off_t at = platform::os().lseek(descriptorOf(stream), static_cast<off_t>(static_cast<long>(offset)),
                                  whence);
  return at < 0 ? -1 : 0;
}

int osClose(void*, void* stream) { return platform::os().close(descriptorOf(stream)); }

int osError(void*, void*) { return 0; }

zlib_filefunc_def osFunctions() {
  zlib_filefunc_def functions = {};
  functions.zopen_file = osOpen;
  functions.zread_file = osRead;
  functions.zwrite_file = osWrite;
  functions.ztell_file = osTell;
  functions.zseek_file = osSeek;
  functions.zclose_file = osClose;
  functions.zerror_file = osError;
  functions.opaque = nullptr;
  return functions;
}

// Reads the whole input stream.
std::string readAll(InputStream& input) {
  std::string text;
  InputStream::readBuffer(input, text);
  return text;
}

constexpr const char* kZlibVersion = "1.2.3";

}  // namespace

void* ZipOpen(_ZipInMemoryFile& file) {
  return zipOpen2("", APPEND_STATUS_CREATE, nullptr, static_cast<zlib_filefunc_def*>(file));
}

void* ZipOpen(const char* path) {
  if (path == nullptr) return nullptr;
  zlib_filefunc_def functions = osFunctions();
  return zipOpen2(path, APPEND_STATUS_CREATE, nullptr, &functions);
}

void ZipWrite(void* handle, const char* name, const long* time, const _ZipDataStream& data) {
  if (handle == nullptr || name == nullptr) return;
  time_t stamp = time != nullptr ? static_cast<time_t>(*time) : platform::os().time(nullptr);
  zip_fileinfo info = {};
  struct tm local = {};
  if (platform::os().localtime_r(&stamp, &local) != nullptr) {
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year);
  }
  if (zipOpenNewFileInZip(handle, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION) != ZIP_OK)
    return;
  if (data.data != nullptr && data.length > 0)
    zipWriteInFileInZip(handle, data.data, static_cast<unsigned>(data.length));
  zipCloseFileInZip(handle);
}

void ZipClose(void* handle) {
  if (handle != nullptr) zipClose(handle, nullptr);
}

void* UnZipOpen(const char* path) {
  if (path == nullptr) return nullptr;
  zlib_filefunc_def functions = osFunctions();
  return unzOpen2(path, &functions);
}

void* UnZipOpen(_ZipInMemoryFile& file) {
  return unzOpen2("", static_cast<zlib_filefunc_def*>(file));
}

void UnZipRead(void* handle, const char* name, const _ZipDataStream& data) {
  if (handle == nullptr || name == nullptr) return;
  if (unzLocateFile(handle, name, 0) != UNZ_OK) return;
  if (unzOpenCurrentFile(handle) != UNZ_OK) return;
  if (data.data != nullptr && data.length > 0)
    unzReadCurrentFile(handle, data.data, static_cast<unsigned>(data.length));
  unzCloseCurrentFile(handle);
}

bool UnZipTell(void* handle, const char* name, unsigned long* size) {
  if (handle == nullptr || name == nullptr) return false;
  bool found = unzLocateFile(handle, name, 0) == UNZ_OK;
  unz_file_info info = {};
  if (unzGetCurrentFileInfo(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
      size != nullptr)
    *size = info.uncompressed_size;
  return found;
}

int UnZipListFiles(void* handle, list<std::string>& names) {
  names.clear();
  if (handle == nullptr) return UNZ_PARAMERROR;
  int status = unzGoToFirstFile(handle);
  while (status == UNZ_OK) {
    char name[1024] = {};
    unz_file_info info = {};
    if (unzGetCurrentFileInfo(handle, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) ==
        UNZ_OK)
      names.push_back(name);
    status = unzGoToNextFile(handle);
  }
  return status;
}

void UnZipClose(void* handle) {
  if (handle != nullptr) unzClose(handle);
}

unsigned long GenerateChecksum(unsigned char* data, unsigned int length) {
  return adler32(adler32(0L, Z_NULL, 0), data, length);
}

unsigned long GenerateChecksum(const char* path) {
  if (path == nullptr) return 0;
  platform::Os& os = platform::os();
  int fd = os.open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  off_t size = os.lseek(fd, 0, SEEK_END);
  unsigned long checksum = 0;
  if (size > 0 && os.lseek(fd, 0, SEEK_SET) == 0) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t got = os.read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    if (done > 0) checksum = GenerateChecksum(bytes.data(), static_cast<unsigned>(done));
  }
  os.close(fd);
  return checksum;
}

bool deflate(shared_ptr<InputStream> input, shared_ptr<OutputStream> output) {
  if (!input || !output) return false;
  constexpr std::size_t kWork = 65536;
  std::vector<unsigned char> work(kWork);
  z_stream stream = {};
  if (deflateInit_(&stream, Z_DEFAULT_COMPRESSION, kZlibVersion, sizeof(z_stream)) != Z_OK)
    return false;
  std::string text = readAll(*input);
  stream.next_in = reinterpret_cast<Bytef*>(text.data());
  stream.avail_in = static_cast<uInt>(text.size());
  auto produce = [&] {
    std::size_t produced = kWork - stream.avail_out;
    if (produced > 0) output->Accept(reinterpret_cast<const char*>(work.data()), produced);
    stream.next_out = work.data();
    stream.avail_out = kWork;
  };
  stream.next_out = work.data();
  stream.avail_out = kWork;
  bool failed = false;
  while (stream.avail_in > 0) {
    if (::deflate(&stream, Z_NO_FLUSH) == Z_STREAM_ERROR) {
      failed = true;
      break;
    }
    produce();
  }
  int status = Z_OK;
  if (!failed) {
    do {
      status = ::deflate(&stream, Z_FINISH);
      produce();
    } while (status == Z_OK);
  }
  bool ended = !failed && status == Z_STREAM_END;
  return deflateEnd(&stream) == Z_OK && ended;
}

bool inflate(shared_ptr<InputStream> input, shared_ptr<OutputStream> output) {
  if (!input || !output) return false;
  constexpr std::size_t kWork = 8388608;
  std::vector<unsigned char> work(kWork);
  std::string text = readAll(*input);
  z_stream stream = {};
  if (inflateInit_(&stream, kZlibVersion, sizeof(z_stream)) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(text.data());
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = work.data();
  stream.avail_out = kWork;
  bool ended = ::inflate(&stream, Z_FINISH) == Z_STREAM_END;
  if (ended)
    output->Accept(reinterpret_cast<const char*>(work.data()), kWork - stream.avail_out);
  return inflateEnd(&stream) == Z_OK && ended;
}

}  // namespace Common::Compression
