// Loading a drive firmware file and sending it to a first-family SAS drive
// as WRITE BUFFER commands through the device's pass-through.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/Os.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/support/SCSICommand.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr uint64_t kMaxImageSize = 64ULL << 20;
// The WRITE BUFFER offset and length fields are 24 bits wide.
constexpr uint64_t kMaxWriteBufferField = 0xFFFFFF;
constexpr int32_t kCannotReadFile = 591;

Ret unreadable() {
  VelkErrorPrintf(__FILE__, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                  "PhysicalDevice::readDriveFirmwareFile()", kCannotReadFile);
  Ret r(Ret::kApiFailure);
  r.apiReturnCode = kCannotReadFile;
  return r;
}

void putBigEndian24(unsigned char* p, uint64_t v) {
  p[0] = static_cast<unsigned char>(v >> 16);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v);
}

}  // namespace

Ret PhysicalDevice::scsiPassThruCommand(SCSICommand&) { return Ret(Ret::kNotSupported); }
Ret PhysicalDevice::sataPassThruCommand(SATACommand&) { return Ret(Ret::kNotSupported); }

Ret PhysicalDevice::readDriveFirmwareFile(const char* path, Buffer& buffer) {
  platform::Os& os = platform::os();
  int fd = path ? os.open(path, O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) return unreadable();
  struct stat st {};
  if (os.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) > kMaxImageSize) {
    os.close(fd);
    return Ret(Ret::kParameterCheck);
  }
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (size == 0) {
    os.close(fd);
    return unreadable();
  }
  if (!buffer.Alloc(size, false)) {
    os.close(fd);
    return Ret(Ret::kResourceFailure);
  }
  std::memset(buffer.getData(), 0, size);
  uint64_t done = 0;
  while (done < size) {
    ssize_t n = os.read(fd, buffer.getData() + done, size - done);
    if (n <= 0) break;
    done += static_cast<uint64_t>(n);
  }
  os.close(fd);
  VelkTracePrintf("File size  = %d", static_cast<int>(done));
  if (done != size) return unreadable();  // a short read is no image
  return Ret(Ret::kSuccess);
}

Ret PhysicalDevice::upgradeSASDriveFirmware(const char* path, uint64_t chunkSize, uint8_t mode,
                                            uint8_t) {
  if (adapter_ && adapter_->getFeature(featVantleArrayController) == 1) {
    // The second line flashes through the device-management library's
    // operations, which this program does not provide yet.
    return Ret(Ret::kNotSupported);
  }
  if (interfaceType_ != CHANNEL_SAS) {
    VelkErrorPrintf(__FILE__, __LINE__, "*** Not Supported: %s, value=%d ***", "Device is not SAS",
                    static_cast<int>(interfaceType_));
    Ret r(Ret::kNotSupported);
    r.signedReturnValue = interfaceType_;
    return r;
  }
  Ret r = flashSasDevice(path, chunkSize, mode);
  if (r.GetReturnCode() == Ret::kSuccess) VelkTracePrintf(" scsiPassThruCommand- successful");
  return r;
}

Ret PhysicalDevice::flashSasDevice(const char* path, uint64_t chunkSize, uint8_t mode) {
  // The image is read again whenever another file is asked for, so that a
  // drive never receives an image it was not meant to get.
  std::string wanted = path ? path : "";
  if (imageBuffer_.getLength() == 0 || imagePath_ != wanted) {
    Buffer fresh;
    Ret r = readDriveFirmwareFile(path, fresh);
    if (r.GetReturnCode() != Ret::kSuccess) return r;
    imageBuffer_ = fresh;
    imagePath_ = wanted;
  }
  const uint64_t size = imageBuffer_.getLength();
  if (size == 0) return Ret(Ret::kSuccess);
  if (chunkSize == 0 || chunkSize > kMaxWriteBufferField || size > kMaxWriteBufferField + 1) {
    Ret r(Ret::kParameterCheck);
    r.unsignedReturnValue =
        static_cast<uint32_t>(chunkSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : chunkSize);
    return r;
  }
  SCSICommand command;
  command.initWriteBuffer(mode, static_cast<uint32_t>(chunkSize));
  command.setWriteData(Buffer(chunkSize));
  uint64_t length = chunkSize;
  uint64_t offset = 0;
  int retries = 0;  // for the chunk being sent
  while (offset < size) {
    if (size - offset < length) {
      length = size - offset;
      putBigEndian24(command.getCdb().getData() + 6, length);
    }
    std::memcpy(command.getWriteData().getData(), imageBuffer_.getData() + offset, length);
    putBigEndian24(command.getCdb().getData() + 3, offset);
    Ret r = scsiPassThruCommand(command);
    if (r.GetReturnCode() != Ret::kSuccess) {
      VelkErrorPrintf(__FILE__, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                      "PhysicalDevice::flashSasDevice()", r.GetAPIReturnCode());
      return r;
    }
    bool sent = command.getSrbStatus() == 1;
    bool retry = false;
    if (!sent) {
      uint8_t senseKey = command.getSenseData().getByte(2) & 0x0F;
      if (command.getScsiStatus() == 2 && senseKey > 1) {
        retry = senseKey == 2;  // NOT READY
      } else {
        retry = command.getSrbStatus() == 10;
      }
      if (!retry || retries >= 2) {
        // The chunk did not go through: the download has failed.
        Ret failed(Ret::kApiFailure);
        failed.apiReturnCode = static_cast<int32_t>(command.getSrbStatus());
        failed.senseKey = senseKey;
        failed.unsignedReturnValue = static_cast<uint32_t>(offset);
        VelkErrorPrintf(__FILE__, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                        "PhysicalDevice::flashSasDevice()", failed.apiReturnCode);
        return failed;
      }
      ++retries;
      continue;
    }
    VelkTracePrintf(" scsiPassThruCommand- successful");
    offset += length;
    retries = 0;
  }
  return Ret(Ret::kSuccess);
}

Ret PhysicalDevice::requeryPhysicalDevice() {
  // Re-reading a device goes through the device-management library of the
  // second line, which this program does not provide yet.
  return Ret(Ret::kNotSupported);
}
