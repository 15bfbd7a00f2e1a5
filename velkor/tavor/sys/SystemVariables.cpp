#include "velkor/tavor/sys/SystemVariables.h"
#include "common/ByteView.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Os.h"
#include "velkor/tavor/common/DebugLogger.h"

namespace Interface {
namespace SysMod {

namespace {

const char kEfiVars[] = "/sys/firmware/efi/efivars";
const char kRomVariable[] = "KVHRRAC";
constexpr uint32_t kCtrlConfigLength = 40;
constexpr uint32_t kAttributes = 7;
// The largest variable file read: attributes and a generous data area.
constexpr std::size_t kMaxVariable = 4 + 64 * 1024;

efi_var ctrlConfig(uint8_t* data) {
  efi_var var{};
  var.name = "CtrlConfig";
  var.guid = {0xE85B6529, 0x7F4B, 0x4691, {0x98, 0x5B, 0x98, 0x0E, 0x87, 0xCD, 0x48, 0xD8}};
  var.length = kCtrlConfigLength;
  var.data = data;
  var.attributes = kAttributes;
  return var;
}

bool exists(const char* path) {
  struct stat st {};
  return platform::os().stat(path, &st) == 0;
}

// The variable's file path; false for a record without a name.
bool pathOf(const efi_var* var, std::string& path) {
  if (var == nullptr) return false;
  char name[255];
  if (System::nameFromVar(*var, name, sizeof name) == 0xFFFFFFFFu) return false;
  char text[4096];
  std::snprintf(text, sizeof text, "%s/%s", kEfiVars, name);
  path = text;
  return true;
}

}  // namespace

bool System::IsUEFISystemBIOS() {
  return exists("/proc/efi/systab") || exists("/sys/firmware/efi/systab");
}

bool System::IsUEFIVarsSupported() { return IsUEFISystemBIOS(); }

bool System::IsLegacyEVSupported() {
  return !IsUEFISystemBIOS() && LegacyEVInterface::instance().isSupported();
}

uint32_t System::nameFromVar(const efi_var& var, char* out, uint32_t size) {
  if (var.name == nullptr) return 0xFFFFFFFFu;
  char text[255];
  const efi_guid& g = var.guid;
  std::snprintf(text, sizeof text, "%s-%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", var.name,
                g.a, g.b, g.c, g.d[0], g.d[1], g.d[2], g.d[3], g.d[4], g.d[5], g.d[6], g.d[7]);
  if (out == nullptr || size == 0) return 0xFFFFFFFFu;
  std::snprintf(out, size, "%s", text);
  return static_cast<uint32_t>(std::strlen(out));
}

uint64_t System::readEFIVar(efi_var* var) {
  std::string path;
  if (!pathOf(var, path)) return EFI_INVALID_PARAMETER;
  platform::Os& os = platform::os();
  const int fd = os.open(path.c_str(), O_RDONLY);
  if (fd < 0) return EFI_NOT_FOUND;
  std::vector<uint8_t> content;
  uint8_t chunk[4096];
  ssize_t n = 0;
  while (content.size() < kMaxVariable && (n = os.read(fd, chunk, sizeof chunk)) > 0)
    content.insert(content.end(), chunk, chunk + n);
  os.close(fd);
  if (n < 0 || content.size() < 4) return EFI_INVALID_PARAMETER;
  std::memcpy(&var->attributes, content.data(), 4);
  const uint32_t bytes = static_cast<uint32_t>(content.size() - 4);
  // Never more than the record's buffer holds, and its length says so.
  const uint32_t copied = std::min(bytes, var->length);
  if (var->data != nullptr) std::memcpy(var->data, content.data() + 4, copied);
  var->length = copied;
  return 0;
}

// The variable's file is opened for writing (made when it is missing), its
// immutable flag cleared when set, and written at once.
uint64_t System::writeEFIVar(efi_var* var) {
  std::string path;
  if (!pathOf(var, path)) return EFI_INVALID_PARAMETER;
  std::vector<uint8_t> buffer(4 + std::size_t{var->length});
  std::memcpy(buffer.data(), &var->attributes, 4);
  if (var->length != 0 && var->data != nullptr) std::memcpy(buffer.data() + 4, var->data, var->length);
  platform::Os& os = platform::os();
  const int fd = os.open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return EFI_INVALID_PARAMETER;
  int flags = 0;
  if (os.ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0) {
    flags &= ~FS_IMMUTABLE_FL;
    os.ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  const ssize_t written = os.write(fd, buffer.data(), buffer.size());
  os.close(fd);
  return written == static_cast<ssize_t>(buffer.size()) ? 0 : EFI_INVALID_PARAMETER;
}

uint64_t System::deleteEFIVar(efi_var* var) {
  std::string path;
  if (!pathOf(var, path)) return EFI_INVALID_PARAMETER;
  return platform::os().unlink(path.c_str()) == 0 ? 0 : EFI_ACCESS_DENIED;
}

bool System::ReadLegacyEV(const char* name, uint8_t* data, int size) {
  return ReadLegacyEV(name, data, size, true);
}

bool System::ReadLegacyEV(const char* name, uint8_t* data, int& size, bool) {
  if (name == nullptr || data == nullptr || size <= 0) return false;
  if (!IsUEFISystemBIOS()) {
    // Legacy firmware keeps its ROM variables behind the agent library.
    LegacyEVInterface& legacy = LegacyEVInterface::instance();
    if (!legacy.isSupported()) return false;
    return legacy.ReadEV(name, data, size);
  }
  if (std::strcmp(name, kRomVariable) != 0) return false;
  uint8_t buffer[kCtrlConfigLength] = {};
  efi_var var = ctrlConfig(buffer);
  if (readEFIVar(&var) != 0) return false;
  size = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(size), var.length));
  std::memcpy(data, buffer, static_cast<std::size_t>(size));
  return true;
}

bool System::WriteLegacyEV(const char* name, const uint8_t* data, int size) {
  if (name == nullptr || data == nullptr || size <= 0) return false;
  if (!IsUEFISystemBIOS()) {
    LegacyEVInterface& legacy = LegacyEVInterface::instance();
    if (!legacy.isSupported()) return false;
    int length = size;
    return legacy.WriteEVToHardware(name, data, length);
  }
  if (std::strcmp(name, kRomVariable) != 0) return false;
  uint8_t buffer[kCtrlConfigLength] = {};
  std::memcpy(buffer, data, std::min<uint32_t>(static_cast<uint32_t>(size), kCtrlConfigLength));
  efi_var var = ctrlConfig(buffer);
  return writeEFIVar(&var) == 0;
}

}  // namespace SysMod
}  // namespace Interface

namespace {

const char kLibrary[] = "/usr/lib64/libqarnelintrfc64.so";
const char kLibraryDirectory[] = "/usr/lib64";
const char kRequestDevice[] = "/dev/frwhealth/crom";
constexpr std::size_t kBlockSize = 520;
constexpr std::size_t kNameSize = 256;
constexpr std::size_t kLengthAt = 260;
constexpr std::size_t kDataAt = 264;
constexpr int kMaxData = 256;

// Code run as root must be owned by root (or by the user running us) and
// writable by nobody else; the library's link stays in its directory.
bool trustworthy(const char* path) {
  platform::Os& os = platform::os();
  const uid_t self = os.geteuid();
  auto safe = [&](const std::string& p) {
    struct stat st {};
    return os.stat(p.c_str(), &st) == 0 && (st.st_uid == 0 || st.st_uid == self) &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  };
  const std::optional<std::string> real = os.realpath(path);
  if (!real || real->rfind(std::string(kLibraryDirectory) + "/", 0) != 0) return false;
  return safe(*real) && safe(kLibraryDirectory);
}

// The length word of a request block.
void putLength(uint8_t (&block)[kBlockSize], uint32_t length) { common::ByteWriter(block).u32le(kLengthAt, length); }
uint32_t lengthOf(const uint8_t (&block)[kBlockSize]) { return common::ByteView(block).u32le(kLengthAt).value_or(0); }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

LegacyEVInterface& LegacyEVInterface::instance() {
  static LegacyEVInterface one;
  return one;
}

// The library stays loaded to the end of the process, which releases it:
// at exit the machine's Os may already be gone.
LegacyEVInterface::~LegacyEVInterface() = default;

void LegacyEVInterface::release() {
  if (library_ != nullptr) platform::os().dlclose(library_);
  library_ = nullptr;
  open_ = nullptr;
  close_ = nullptr;
  ioctl_ = nullptr;
  ioctlOld_ = nullptr;
}

bool LegacyEVInterface::isSupported() {
  if (library_ != nullptr) return true;
  platform::Os& os = platform::os();
  // An Os that keeps the variables itself needs no library.
  if (os.romVariablesServed()) return true;
  if (!trustworthy(kLibrary)) return false;
  library_ = os.dlopen(kLibrary, RTLD_NOW);
  if (library_ == nullptr) return false;
  char target[81] = {};
  const ssize_t n = os.readlink(kLibrary, target, 80);
  int major = 0, minor = 0;
  const char* base = n > 0 ? std::strrchr(target, '/') : nullptr;
  base = base != nullptr ? base + 1 : target;
  if (n <= 0 || std::sscanf(base, "libqarnelintrfc64.so.%d.%d", &major, &minor) != 2) {
    release();
    return false;
  }
  major_ = major;
  minor_ = minor;
  void* ioctl = os.dlsym(library_, "ostrelIoctlRequest");
  if (major_ > 2)
    ioctl_ = reinterpret_cast<int (*)(int, int, void*, int)>(ioctl);
  else
    ioctlOld_ = reinterpret_cast<int (*)(int, int, void*)>(ioctl);
  open_ = reinterpret_cast<int (*)(const char*, int)>(os.dlsym(library_, "ostrelOpenRequest"));
  close_ = reinterpret_cast<int (*)(int)>(os.dlsym(library_, "ostrelCloseRequest"));
  // A library without its three functions cannot serve a request.
  if (open_ == nullptr || close_ == nullptr || (ioctl_ == nullptr && ioctlOld_ == nullptr)) {
    release();
    return false;
  }
  return true;
}

int LegacyEVInterface::LegacyEVIOCTL(int handle, int command, uint8_t* block) {
  if (major_ <= 2) return ioctlOld_ != nullptr ? ioctlOld_(handle, command, block) : -1;
  return ioctl_ != nullptr ? ioctl_(handle, command, block, block == nullptr ? 0 : static_cast<int>(kBlockSize)) : -1;
}

bool LegacyEVInterface::openRequest(int& handle) {
  if (!isSupported()) return false;
  handle = open_(kRequestDevice, 2);
  return handle != -1;
}

bool LegacyEVInterface::ReadEV(const char* name, uint8_t* data, int& size) {
  platform::Os& os = platform::os();
  if (name != nullptr && data != nullptr && library_ == nullptr && os.romVariablesServed()) {
    const std::size_t asked = size <= 0 || size > kMaxData ? kMaxData : static_cast<std::size_t>(size);
    std::vector<uint8_t> bytes;
    if (!os.readRomVariable(name, bytes)) return false;
    const std::size_t length = std::min(bytes.size(), asked);
    std::memcpy(data, bytes.data(), length);
    size = static_cast<int>(length);
    return true;
  }
  int handle = -1;
  if (name == nullptr || data == nullptr || !openRequest(handle)) return false;
  const uint32_t asked = size <= 0 || size > kMaxData ? kMaxData : static_cast<uint32_t>(size);
  uint8_t a[kBlockSize] = {};
  std::snprintf(reinterpret_cast<char*>(a), kNameSize, "%s", name);
  putLength(a, asked);
  if (LegacyEVIOCTL(handle, 1, a) != 0) {
    close_(handle);
    return false;
  }
  uint32_t length = std::min(lengthOf(a), asked);
  if (lengthOf(a) == asked) {
    // The firmware may answer the length asked whatever it holds: the bytes
    // it wrote are those on which a second read over another fill agrees.
    uint8_t b[kBlockSize];
    std::memset(b, 0xFF, sizeof b);
    std::memset(b, 0, kNameSize);
    std::snprintf(reinterpret_cast<char*>(b), kNameSize, "%s", name);
    std::memset(b + 256, 0, 4);
    putLength(b, asked);
    if (LegacyEVIOCTL(handle, 1, b) == 0) {
      length = 0;
      while (length < asked && a[kDataAt + length] == b[kDataAt + length]) ++length;
    }
  }
  std::memcpy(data, a + kDataAt, length);
  size = static_cast<int>(length);
  close_(handle);
  return true;
}

bool LegacyEVInterface::WriteEVToHardware(const char* name, const uint8_t* data, int& size) {
  if (name == nullptr || data == nullptr) return false;
  if (size < 0) size = 0;
  if (size > kMaxData) size = kMaxData;
  platform::Os& os = platform::os();
  if (library_ == nullptr && os.romVariablesServed())
    return os.writeRomVariable(name, std::vector<uint8_t>(data, data + size));
  int handle = -1;
  if (!openRequest(handle)) return false;
  uint8_t block[kBlockSize] = {};
  std::snprintf(reinterpret_cast<char*>(block), kNameSize, "%s", name);
  std::memcpy(block + kDataAt, data, static_cast<std::size_t>(size));
  putLength(block, static_cast<uint32_t>(size));
  const int result = LegacyEVIOCTL(handle, 2, block);
  close_(handle);
  return result == 0;
}

bool LegacyEVInterface::WriteEV(const char* name, const char* value, int& size) {
  uint8_t probe[1];
  int one = 1;
  if (value == nullptr || !ReadEV(name, probe, one)) return false;
  if (value[0] == '0' && value[1] == 'x') {
    // Pairs of hex digits only: a stray character or an odd count is refused.
    std::vector<uint8_t> bytes;
    const char* p = value + 2;
    const std::size_t limit = size > 0 ? static_cast<std::size_t>(size) : 0;
    std::size_t n = 0;
    while (p[n] != '\0' && n < limit) ++n;
    if (n % 2 != 0) return false;
    for (std::size_t i = 0; i < n; i += 2) {
      const int hi = hexDigit(p[i]), lo = hexDigit(p[i + 1]);
      if (hi < 0 || lo < 0) return false;
      bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    int count = static_cast<int>(bytes.size());
    return WriteEVToHardware(name, bytes.data(), count);
  }
  return WriteEVToHardware(name, reinterpret_cast<const uint8_t*>(value), size);
}
