// Loading a drive firmware file and sending it to a first-family SAS drive
// as WRITE BUFFER commands through the device's pass-through.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/ByteView.h"
#include "platform/ImageFileLoader.h"
#include "platform/Os.h"
#include "velkor/model/AttributeTranslation.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/support/SCSICommand.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr uint64_t kMaxImageSize = 64ULL << 20;
// The WRITE BUFFER offset and length fields are 24 bits wide.
constexpr uint64_t kMaxWriteBufferField = 0xFFFFFF;
constexpr int32_t kCannotReadFile = 591;
constexpr int32_t kRequeryNotOffered = 31;
constexpr int32_t kRequeryFailed = 1074;

Ret apiFailure(int32_t code) {
  Ret r(Ret::kApiFailure);
  r.apiReturnCode = code;
  return r;
}

Ret unreadable() {
  VelkErrorPrintf(__FILE__, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                  "PhysicalDevice::readDriveFirmwareFile()", kCannotReadFile);
  Ret r(Ret::kApiFailure);
  r.apiReturnCode = kCannotReadFile;
  return r;
}

// A 24-bit big-endian field of the command's CDB (the low 24 bits of v).
void putCdb24(SCSICommand& command, size_t offset, uint64_t v) {
  common::ByteWriter(command.getCdb().getData(), command.getCdb().getLength()).uintBe(offset, 3, v);
}

}  // namespace

Ret PhysicalDevice::scsiPassThruCommand(SCSICommand&) { return Ret(Ret::kNotSupported); }
Ret PhysicalDevice::sataPassThruCommand(SATACommand&) { return Ret(Ret::kNotSupported); }

Ret PhysicalDevice::readDriveFirmwareFile(const char* path, Buffer& buffer) {
  if (path == nullptr) return unreadable();
  const common::ImageLoad loaded = platform::loadImageFile(path, kMaxImageSize);
  switch (loaded.error) {
    case common::ImageError::None:
      break;
    case common::ImageError::NotRegularFile:
    case common::ImageError::TooLarge:
      return Ret(Ret::kParameterCheck);
    default:  // cannot open, empty, or a short or failed read: no image
      return unreadable();
  }
  const common::ByteView image = loaded.image->bytes();
  if (!buffer.Alloc(image.size(), false)) return Ret(Ret::kResourceFailure);
  std::memcpy(buffer.getData(), image.data(), image.size());
  VelkTracePrintf("File size  = %d", static_cast<int>(image.size()));
  return Ret(Ret::kSuccess);
}

Ret PhysicalDevice::upgradeSASDriveFirmware(const char* path, uint64_t chunkSize, uint8_t mode,
                                            uint8_t bufferId) {
  if (adapter_ && adapter_->getFeature(featVantleArrayController) == 1)
    return flashThroughLibrary(path, chunkSize, mode, bufferId);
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
      putCdb24(command, 6, length);
    }
    std::memcpy(command.getWriteData().getData(), imageBuffer_.getData() + offset, length);
    putCdb24(command, 3, offset);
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
  if (!adapter_ || adapter_->getFeature(featVantleArrayController) != 1)
    return Ret(Ret::kNotSupported);
  Common::shared_ptr<Core::Device> device =
      isInstanceOf("VelkHardDrive") || isInstanceOf("VelkTapeDrive")
          ? getLibraryDevice()
          : adapter_->getVantleArrayAdapterDevicePtr();
  if (!device || !device->hasOperation("OPERATION_REQUERY_PHYSICAL_DEVICE"))
    return apiFailure(kRequeryNotOffered);
  Core::OperationReturn r =
      device->perform(device->getOperation("OPERATION_REQUERY_PHYSICAL_DEVICE"));
  if (r.getValueFor("ATTR_NAME_STATUS") != "ATTR_VALUE_STATUS_SUCCESS")
    return apiFailure(kRequeryFailed);
  return Ret(Ret::kSuccess);
}

Ret PhysicalDevice::flashThroughLibrary(const char* path, uint64_t chunkSize, uint8_t mode,
                                        uint8_t bufferId) {
  Ret result(Ret::kSuccess);
  bool tape = false;
  const char* operationName = nullptr;
  if (isInstanceOf("HardDrive")) {
    operationName = "OPERATION_WRITE_FLASH_PHYSICAL_DRIVE";
  } else if (isInstanceOf("TapeDrive")) {
    operationName = "OPERATION_WRITE_FLASH_TAPE_DRIVE";
    tape = true;
  }
  Common::shared_ptr<Core::Device> device = getLibraryDevice();
  if (operationName) {
    if (!tape && interfaceType_ != CHANNEL_SAS && interfaceType_ != CHANNEL_SAS_SSD) {
      VelkErrorPrintf(__FILE__, __LINE__, "*** Not Supported: %s, value=%d ***",
                      "Hard drive is not SAS", static_cast<int>(interfaceType_));
      Ret r(Ret::kNotSupported);
      r.signedReturnValue = interfaceType_;
      return r;
    }
    if (!device || !device->hasOperation(operationName)) {
      std::string reason;
      if (device) {
        Common::shared_ptr<Core::AttributeSource> why =
            device->getUnavailableOperationReason(operationName);
        if (why) reason = why->getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
      }
      return apiFailure(getFsaReturnCode(reason.c_str()));
    }
    // A buffer id outside 1-254 is refused before anything is paused or sent.
    if (tape && (bufferId < 1 || bufferId > 254)) {
      Ret r(Ret::kParameterCheck);
      r.signedReturnValue = bufferId;
      return r;
    }
    Ret paused = adapter_->pauseResumeIO(0, static_cast<EnumBackgroundActivityCommand>(0));
    if (paused.GetReturnCode() != Ret::kSuccess) {
      VelkTracePrintf(" pauseResumeIO BACKGROUND_ACTIVITY_PAUSE- failure");
      return paused;
    }
    result = sendThroughLibrary(device, operationName, path, chunkSize, mode, bufferId, tape);
    Ret resumed = adapter_->pauseResumeIO(0, static_cast<EnumBackgroundActivityCommand>(1));
    if (resumed.GetReturnCode() != Ret::kSuccess) {
      VelkTracePrintf(" pauseResumeIO BACKGROUND_ACTIVITY_RESUME- failure");
      return resumed;
    }
  }
  if (result.GetReturnCode() != Ret::kSuccess) return result;
  Ret requery = requeryPhysicalDevice();
  if (requery.GetReturnCode() != Ret::kSuccess && requery.GetAPIReturnCode() != kRequeryNotOffered)
    return requery;
  return Ret(Ret::kSuccess);
}

Ret PhysicalDevice::sendThroughLibrary(Common::shared_ptr<Core::Device> device,
                                       const char* operationName, const char* path,
                                       uint64_t chunkSize, uint8_t mode, uint8_t bufferId,
                                       bool tape) {
  Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(operationName);
  Buffer image;
  if (readDriveFirmwareFile(path, image).GetReturnCode() != Ret::kSuccess) {
    VelkErrorPrintf(__FILE__, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***",
                    "File doesnt exist drive", 0);
    return Ret(Ret::kParameterCheck);
  }
  auto set = [&](const char* name, const std::string& value) {
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::SET, Common::pair<std::string, Core::AttributeValue>(
                                        name, Core::AttributeValue(value.c_str()))));
  };
  if (mode == 255) mode = 7;
  set(ATTR_NAME_SCSI_WRITE_BUFFER_MODE, std::to_string(mode));
  if (tape) set(ATTR_NAME_SCSI_WRITE_BUFFER_ID, std::to_string(bufferId));
  if (mode == 7 || mode == 14 || mode == 239) {
    Common::shared_ptr<Core::Capability> instance =
        GetCapabilityInstance(operation->getCapabilityPtr(device), ATTR_NAME_SCSI_WRITE_BUFFER_MODE,
                              std::to_string(mode));
    Common::shared_ptr<Core::Capability> transfer;
    if (instance) {
      Core::CapabilityFinder finder(instance);
      finder.Add(Common::pair<std::string, Core::AttributeValue>(
          ATTR_NAME_ATTRIBUTE_NAME, Core::AttributeValue(ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE)));
      transfer = finder.find();
    }
    if (!transfer) {
      VelkErrorPrintf(__FILE__, __LINE__,
                      "Failed to provide a valid transfer size capability pointer");
      return Ret(Ret::kGeneralFailure);
    }
    // A value that is not a number, or a negative one, allows nothing; one
    // beyond the 64-bit range allows everything.
    const double reported =
        std::strtod(transfer->getValueFor("ATTR_NAME_MAXIMUM_VALUE").c_str(), nullptr);
    uint64_t maximum = 0;
    if (reported >= 18446744073709551616.0) {
      maximum = UINT64_MAX;
    } else if (reported >= 1.0) {
      maximum = static_cast<uint64_t>(reported);
    }
    if (maximum < chunkSize) {
      VelkErrorPrintf(__FILE__, __LINE__,
                      "Invalid chunkSize value with packetSize %ld maxPacketSize %ld",
                      static_cast<long>(chunkSize), static_cast<long>(maximum));
      Ret r = apiFailure(26);
      r.unsignedReturnValue = static_cast<uint32_t>(maximum);
      return r;
    }
    set(ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, std::to_string(chunkSize));
  }
  // The library takes the image by the address of this process's memory.
  set("ATTR_NAME_BUFFER_ADDRESS", std::to_string(reinterpret_cast<uintptr_t>(image.getData())));
  set("ATTR_NAME_BUFFER_SIZE", std::to_string(image.getLength()));
  Core::OperationReturn r = device->perform(operation);
  std::string status = r.getValueFor("ATTR_NAME_STATUS");
  if (status != "ATTR_VALUE_STATUS_SUCCESS") return apiFailure(getFsaReturnCode(status.c_str()));
  return Ret(Ret::kSuccess);
}
