// A scripted stand-in for the kelraid driver in tests: the test seam of
// tests/velkor/support/TestOs.h (files under /var/log and /tmp kept in a
// temporary directory, a virtual clock) whose ioctls on the fake adapter
// node are answered by a script and recorded, and an open adapter context
// entered in the handle table.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/velkor/support/TestOs.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaIoctls.h"
#include "velkor/fsa/transport/HandleTable.h"

namespace fsatest {

inline constexpr int kAdapterFd = 9001;

struct IoctlCall {
  unsigned long request;
  std::vector<uint8_t> bytes;  // the buffer as the driver received it
};

// Answers one ioctl in place: returns 0, or -1 with errno set.
using IoctlScript = std::function<int(unsigned long request, uint8_t* buffer, size_t size)>;

inline size_t ioctlBufferSize(unsigned long request) {
  if (request == FSACTL_SENDFIB) return 512;
  if (request == FSACTL_SEND_LARGE_FIB) return 2048;
  if (request == FSACTL_GET_VERSION_STATUS) return kFsaVersionStatusSize;
  if (request == FSACTL_GET_HBA_INFO) return kFsaHbaInfoSize;
  if (request == FSACTL_GET_PCI_INFO) return kFsaPciInfoSize;
  return 0;
}

class FibDriverOs : public testsupport::TestOs {
 public:
  using TestOs::TestOs;
  std::vector<IoctlCall> calls;
  IoctlScript script;

  int ioctl(int fd, unsigned long request, void* arg) override {
    if (fd != kAdapterFd) return TestOs::ioctl(fd, request, arg);
    const size_t size = ioctlBufferSize(request);
    auto* bytes = static_cast<uint8_t*>(arg);
    calls.push_back({request, std::vector<uint8_t>(bytes, bytes + size)});
    if (!script) return 0;
    return script(request, bytes, size);
  }
};

// Installs a FibDriverOs over a temporary directory (with var/log made).
class ScopedFibDriver {
 public:
  ScopedFibDriver() {
    std::filesystem::create_directories(dir_.path() / "var/log");
    auto os = std::make_unique<FibDriverOs>(dir_.path().string());
    os_ = os.get();
    previous_ = platform::setOs(std::move(os));
  }
  ~ScopedFibDriver() { platform::setOs(std::move(previous_)); }
  FibDriverOs& os() { return *os_; }
  const testsupport::TempDir& dir() const { return dir_; }
  std::string logFile(const std::string& name) const {
    std::error_code ec;
    const auto p = dir_.path() / "var/log" / name;
    if (!std::filesystem::exists(p, ec)) return {};
    return testsupport::readFile(p);
  }
  void createLog(const std::string& name) const { dir_.write("var/log/" + name, ""); }

 private:
  testsupport::TempDir dir_{"fsa-test"};
  FibDriverOs* os_;
  std::unique_ptr<platform::Os> previous_;
};

// A context on the fake node, entered in the handle table with its own
// adapter in its list; removed again when it goes.
class OpenAdapter {
 public:
  explicit OpenAdapter(FSA_ACCESS access = FSA_ACC_READ_WRITE, bool largeFibs = false,
                       uint32_t serial = 0x1234) {
    auto ctx = std::make_unique<FSAAPI_CONTEXT>();
    ctx->accessMode = access;
    ctx->comm = std::make_unique<FAUX_COMM_CONTEXT>();
    ctx->comm->fd = kAdapterFd;
    ctx->comm->adapterName = "kel0";
    ctx->comm->scsiHostNumber = 3;
    ctx->adapterMutex = faos_CreateMutex("KavoWrapperMutexkel0");
    ctx->setLargeFibs(largeFibs);
    ctx->adapterSerial = serial;
    context_ = ctx.get();
    handle_ = UtilCreateHandle(std::move(ctx));
    context_->adapterList[0] = {handle_, serial, 0};
    context_->adapterListCount = 1;
  }
  ~OpenAdapter() { UtilDeleteHandle(handle_); }
  FsaHandle handle() const { return handle_; }
  FSAAPI_CONTEXT& context() { return *context_; }

 private:
  FsaHandle handle_;
  FSAAPI_CONTEXT* context_;
};

inline uint32_t le32(const std::vector<uint8_t>& b, size_t off) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + off, 4);
  return v;
}
inline uint16_t le16(const std::vector<uint8_t>& b, size_t off) {
  uint16_t v = 0;
  std::memcpy(&v, b.data() + off, 2);
  return v;
}
inline void put32(uint8_t* b, size_t off, uint32_t v) { std::memcpy(b + off, &v, 4); }

}  // namespace fsatest
