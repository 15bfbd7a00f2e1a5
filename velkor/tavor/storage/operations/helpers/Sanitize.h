// Drive sanitize for one physical drive: construction probes which sanitize
// methods the drive supports (through the controller when it publishes
// sanitize support, else, where allowed, by asking the drive itself with
// SCSI or ATA commands); the object then starts an erase and reads the
// drive's erase progress by the same path. Made, used and dropped within one
// operation.
#pragma once

#include <cstdint>
#include <string>

#include "common/ByteView.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Attributes.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/OperationReturn.h"

namespace Schema {
class PhysicalDrive;
}

class Sanitize : public Core::AttributePublisher {
 public:
  explicit Sanitize(Schema::PhysicalDrive& drive);
  explicit Sanitize(Common::shared_ptr<Core::Device> device);
  ~Sanitize() override = default;

  // True when the drive reported itself white-listed, or its model (the
  // identify data's model field; a leading maker prefix is cut and the rest
  // trimmed) is one of the white list's.
  bool DriveIsInWhitelist(std::string model) const;

  // Starts an erase with the 16-bit erase word (bits 3-4 sanitize method,
  // 5-7 pattern). The return reports the command's failure, or
  // ATTR_VALUE_STATUS_NOT_SUPPORTED when no path could send anything.
  void DoSanitizeErase(Core::OperationReturn& result, uint16_t eraseWord);
  void DoSanitizeSupportedController(Core::OperationReturn& result, uint16_t eraseWord);
  void DoSanitizeUnsupportedController(Core::OperationReturn& result, uint16_t eraseWord);
  void DoSanitizeDirectSAS(Core::OperationReturn& result, uint16_t method, bool unrestricted);
  void DoSanitizeDirectSATA(Core::OperationReturn& result, uint16_t method, bool unrestricted);

  // The drive's erase progress. Each output is assigned only where the
  // read found something to say; the caller presets its defaults. Reads
  // change nothing on the drive.
  void ReadEraseStatus(std::string& status, std::string& eraseStatus, std::string& pattern, uint16_t& progress);
  void ReadEraseStatusSupportedController(std::string& status, std::string& eraseStatus, std::string& pattern,
                                          uint16_t& progress);
  void ReadEraseStatusUnsupportedController(std::string& status, std::string& eraseStatus, std::string& pattern,
                                            uint16_t& progress);
  void ReadEraseStatusSATA(std::string& status, std::string& eraseStatus, std::string& pattern, uint16_t& progress);
  void ReadEraseStatusSAS(std::string& status, std::string& eraseStatus, std::string& pattern, uint16_t& progress);

  Common::shared_ptr<Core::Device> mDevice;
  Schema::PhysicalDrive* mPhysicalDrive = nullptr;
  Common::shared_ptr<Core::Device> mController;
  uint16_t mDriveNumber = 0;
  bool mControllerSanitizeSupported = false;
  bool mDirectAccess = false;
  bool mSanitizeSupported = false;
  bool mCryptoScrambleSupported = false;
  bool mBlockEraseSupported = false;
  bool mOverwriteSupported = false;
  bool mDriveWhiteListed = false;
  bool mUnrestrictedSupported = false;
  bool mLockFreezeSupported = false;
  bool mLockAntiFreezeSupported = false;
  bool mLockAntiFreezeError = false;
  bool mLockFreezeError = false;
  int32_t mSanitizeLock = 3;
  uint16_t mEstimatedTime = 0;
  uint16_t mCryptoScrambleEstimatedTime = 0;

 private:
  void Initialize();
  bool ControllerSupportedThruDirectAccess() const;
  void InitializeWithSupportedController();
  void InitializeWithUnsupportedController();
  void ReadDirectSAS();
  void ReadDirectSATA();
  // The maker's 60-byte sanitize information page; `overwriteInterface` and
  // `blockEraseInterface` say which second method the drive's interface
  // may record.
  void UseInformationPage(common::ByteView page, bool overwriteInterface, bool blockEraseInterface);
  std::string interface() const;
};

// The erase word's fields and the erase-state buffer of the controller path
// (BMIC E5h reads it, E4h writes it).
namespace erase_word {
inline constexpr uint16_t kStartRequest = 0x0001;
inline constexpr uint16_t kStopRequest = 0x0002;
inline unsigned state(uint16_t w) { return w & 7u; }
inline unsigned method(uint16_t w) { return (w >> 3) & 3u; }
inline unsigned pattern(uint16_t w) { return (w >> 5) & 7u; }
inline unsigned progress(uint16_t w) { return (w >> 8) & 0x7Fu; }
}  // namespace erase_word
