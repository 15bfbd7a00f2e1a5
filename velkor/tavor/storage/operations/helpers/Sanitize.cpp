#include "velkor/tavor/storage/operations/helpers/Sanitize.h"

#include <cstring>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/command/ata/ATACommand.h"
#include "velkor/tavor/command/bmic/BmicTraits.h"
#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/common/Any.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/CapabilityMask.h"
#include "velkor/tavor/storage/operations/helpers/EraseState.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

constexpr const char* kNotSupported = "ATTR_VALUE_STATUS_NOT_SUPPORTED";

// The maker's own drive models (model field as reported, prefix cut).
const char* const kWhiteList[] = {
    "KX0300FBRVN", "KX0600FBRVN", "KX0900FBRVN", "KX1200FBRVN", "KX1800FBRVN", "KX2400FBRVN", "KS0400FCTRN",
    "KS0800FCTRN", "KS1600FCTRN", "KS3200FCTRN", "KM0960GDWXL", "KM1920GDWXL", "KM3840GDWXL", "KM7680GDWXL",
    "KT2000LBDVN", "KT4000LBDVN", "KT6000LBDVN", "KT8000LBDVN", "KT1200LBDVN", ""};
constexpr const char* kMakerPrefix = "Ostrel ";

// Fields of a drive's answer; a field past its end reads 0.
uint16_t be16(common::ByteView b, std::size_t at) { return b.u16be(at).value_or(0); }
uint16_t le16(common::ByteView b, std::size_t at) { return b.u16le(at).value_or(0); }
uint8_t byteAt(common::ByteView b, std::size_t at) { return b.u8(at).value_or(0); }

Core::OperationReturn freshReturn() {
  Core::OperationReturn r;
  r.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  return r;
}

void setStatus(Core::OperationReturn& r, const char* status) {
  r.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(status)));
}

bool isOneOf(const std::string& value, std::initializer_list<const char*> list) {
  for (const char* v : list)
    if (value == v) return true;
  return false;
}

bool isSata(const std::string& i) {
  return isOneOf(i, {"ATTR_VALUE_INTERFACE_SATA", "ATTR_VALUE_INTERFACE_SATA_SSD", "ATTR_VALUE_INTERFACE_SATA_4K",
                     "ATTR_VALUE_INTERFACE_SATA_SSD_4K"});
}
bool isSas(const std::string& i) {
  return isOneOf(i, {"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_INTERFACE_SAS_SSD", "ATTR_VALUE_INTERFACE_SAS_4K",
                     "ATTR_VALUE_INTERFACE_SAS_SSD_4K"});
}

// The identify data's sanitize fields.
constexpr std::size_t kCapabilityByte = 1866;
constexpr std::size_t kFirstEstimate = 1940;
constexpr std::size_t kSecondEstimate = 1942;
constexpr std::size_t kCryptoEstimate = 1944;
constexpr std::size_t kLockByte = 2552;

}  // namespace

Sanitize::Sanitize(Schema::PhysicalDrive& drive) : mDevice(drive.getDevicePtr()), mPhysicalDrive(&drive) {
  Initialize();
}

Sanitize::Sanitize(Common::shared_ptr<Core::Device> device)
    : mDevice(device), mPhysicalDrive(dynamic_cast<Schema::PhysicalDrive*>(device.get())) {
  Initialize();
}

std::string Sanitize::interface() const { return mDevice ? mDevice->getValueFor("ATTR_NAME_INTERFACE") : ""; }

void Sanitize::Initialize() {
  mSanitizeSupported = mCryptoScrambleSupported = mBlockEraseSupported = mOverwriteSupported = false;
  mDriveWhiteListed = mUnrestrictedSupported = false;
  mEstimatedTime = mCryptoScrambleEstimatedTime = 0;
  if (mPhysicalDrive == nullptr) return;  // a caller error: nothing to probe
  mDriveNumber = mPhysicalDrive->physicalDriveNumber();
  mController = arrayControllerFinder(mDevice);
  mControllerSanitizeSupported =
      mController && mController->getValueFor("ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED") ==
                         "ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE";
  mLockFreezeSupported = mLockAntiFreezeSupported = mLockAntiFreezeError = mLockFreezeError = false;
  mSanitizeLock = 3;
  mDirectAccess = Mask::m_SanitizeSupport != 0 && ControllerSupportedThruDirectAccess();
  if (mControllerSanitizeSupported)
    InitializeWithSupportedController();
  else
    InitializeWithUnsupportedController();
}

bool Sanitize::ControllerSupportedThruDirectAccess() const {
  const std::string family = mController ? mController->getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY") : "";
  if (family == "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRACKEL" ||
      family == "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUORVEL")
    return Mask::m_DirectAccessSanitizeSupport != 0;
  return false;
}

void Sanitize::InitializeWithSupportedController() {
  SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify(mDriveNumber);
  Core::OperationReturn scratch = freshReturn();
  // A failed identify leaves the buffer zero: no method, lock state 0.
  if (!DeviceCommandReturn::executeCommand(identify, static_cast<BMICDevice&>(*mPhysicalDrive), scratch) ||
      identify.capacity() <= kLockByte)
    return;
  const common::ByteView b(identify.data(), identify.capacity());
  const uint8_t c = byteAt(b, kCapabilityByte);
  mSanitizeSupported = c != 0 && (c & 0x80) == 0;
  mOverwriteSupported = (c & 0x01) != 0;
  mBlockEraseSupported = (c & 0x02) != 0;
  mCryptoScrambleSupported = (c & 0x04) != 0;
  mUnrestrictedSupported = (c & 0x10) != 0;
  mDriveWhiteListed = (c & 0x20) != 0;
  const uint8_t l = byteAt(b, kLockByte);
  mSanitizeLock = (l >> 2) & 3;
  mLockFreezeSupported = (l & 0x01) != 0;
  mLockAntiFreezeSupported = (l & 0x02) != 0;
  mLockFreezeError = (l & 0x10) != 0;
  mLockAntiFreezeError = (l & 0x20) != 0;
  const uint16_t first = le16(b, kFirstEstimate), second = le16(b, kSecondEstimate);
  mEstimatedTime = first != 0 ? first : second;
  mCryptoScrambleEstimatedTime = le16(b, kCryptoEstimate);
}

void Sanitize::InitializeWithUnsupportedController() {
  if (!mDirectAccess) return;
  const std::string protocol = mDevice->getValueFor("ATTR_NAME_PROTOCOL");
  if (protocol == "ATTR_VALUE_PROTOCOL_SATA")
    ReadDirectSATA();
  else if (protocol == "ATTR_VALUE_PROTOCOL_SAS")
    ReadDirectSAS();
}

void Sanitize::UseInformationPage(common::ByteView page, bool overwriteInterface, bool blockEraseInterface) {
  mDriveWhiteListed = true;
  if ((byteAt(page, 42) & 0x08) != 0) {
    mCryptoScrambleSupported = true;
    mCryptoScrambleEstimatedTime = be16(page, 32);
    if ((byteAt(page, 48) & 0x01) != 0) mUnrestrictedSupported = true;
  }
  if (overwriteInterface && (byteAt(page, 42) & 0x02) != 0) {
    mOverwriteSupported = true;
    mEstimatedTime = be16(page, 28);
    if ((byteAt(page, 46) & 0x01) != 0) mUnrestrictedSupported = true;
  }
  if (blockEraseInterface && (byteAt(page, 42) & 0x04) != 0) {
    mBlockEraseSupported = true;
    mEstimatedTime = be16(page, 30);
    if ((byteAt(page, 47) & 0x01) != 0) mUnrestrictedSupported = true;
  }
  mSanitizeSupported = mCryptoScrambleSupported || mOverwriteSupported || mBlockEraseSupported;
}

void Sanitize::ReadDirectSAS() {
  SCSIDevice& scsi = *mPhysicalDrive;
  uint8_t pages[96] = {};
  SCSIReadVPDPage list(pages, sizeof pages, 0x00);
  list.PassThrough(true);
  list.SetTimeout(15);
  bool listsD0 = false;
  if (list(scsi)) {
    const unsigned length = be16(pages, 2);
    for (unsigned i = 0; i < length && i <= 91; ++i)
      if (pages[4 + i] == 0xD0) listsD0 = true;
  }
  if (listsD0) {
    uint8_t page[60] = {};
    SCSIReadVPDPage d0(page, sizeof page, 0xD0);
    if (d0(scsi) && page[3] == 0x38) {
      const std::string i = interface();
      UseInformationPage(page, isOneOf(i, {"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_INTERFACE_SAS_4K"}),
                         isOneOf(i, {"ATTR_VALUE_INTERFACE_SAS_SSD", "ATTR_VALUE_INTERFACE_SAS_SSD_4K"}));
      return;
    }
  }
  const struct {
    uint8_t serviceAction;
    bool Sanitize::*flag;
  } actions[] = {{3, &Sanitize::mCryptoScrambleSupported},
                 {2, &Sanitize::mBlockEraseSupported},
                 {1, &Sanitize::mOverwriteSupported}};
  std::vector<uint8_t> answer(512);
  for (const auto& a : actions) {
    // Each answer is read from a clean buffer: a short one must not leave
    // the previous reply's bits in place.
    std::fill(answer.begin(), answer.end(), 0);
    SCSIReportSupportedOpCodes report(answer.data(), static_cast<unsigned>(answer.size()), 0x48, a.serviceAction, 2);
    if (!report(scsi) || report.wCommandStatus() == 2 || (answer[1] & 7) != 3) continue;
    mSanitizeSupported = true;
    this->*a.flag = true;
    if ((answer[5] & 0x20) != 0) mUnrestrictedSupported = true;
  }
}

void Sanitize::ReadDirectSATA() {
  ATADevice& ata = *mPhysicalDrive;
  std::vector<uint8_t> directory(512);
  ATAReadLogExt readDirectory(0x00, 0, 1, directory.data(), 512);
  if (readDirectory(ata) && le16(directory, 416) != 0) {
    std::vector<uint8_t> log(512);
    ATAReadLogExt readLog(0xD0, 0, 1, log.data(), 512);
    if (readLog(ata) && log[3] == 0x38) {
      const std::string i = interface();
      UseInformationPage(log, i == "ATTR_VALUE_INTERFACE_SATA", i == "ATTR_VALUE_INTERFACE_SATA_SSD");
      return;
    }
  }
  ATAIdentify identify;
  if (identify(ata)) {
    const uint16_t word59 = le16(identify, 2 * 59);
    mCryptoScrambleSupported = (word59 & 0x2000) != 0;
    mOverwriteSupported = (word59 & 0x4000) != 0;
    mBlockEraseSupported = (word59 & 0x8000) != 0;
    mSanitizeSupported = mCryptoScrambleSupported || mOverwriteSupported || mBlockEraseSupported;
  }
  mUnrestrictedSupported = mSanitizeSupported;
}

bool Sanitize::DriveIsInWhitelist(std::string model) const {
  if (mDriveWhiteListed) return true;
  if (model.compare(0, std::strlen(kMakerPrefix), kMakerPrefix) == 0)
    model = Common::Trim(model.substr(std::strlen(kMakerPrefix)));
  for (const char* const* entry = kWhiteList; **entry != '\0'; ++entry)
    if (model == *entry) return true;
  return false;
}

// --- erase -----------------------------------------------------------------

void Sanitize::DoSanitizeErase(Core::OperationReturn& result, uint16_t eraseWord) {
  if (mPhysicalDrive == nullptr) {
    setStatus(result, kNotSupported);
    return;
  }
  if (mControllerSanitizeSupported)
    DoSanitizeSupportedController(result, eraseWord);
  else
    DoSanitizeUnsupportedController(result, eraseWord);
}

void Sanitize::DoSanitizeSupportedController(Core::OperationReturn& result, uint16_t eraseWord) {
  BMICDevice& bmic = *mPhysicalDrive;
  SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
  if (!DeviceCommandReturn::executeCommand(sense, bmic, result)) return;
  std::vector<uint8_t> buffer(sense.data(), sense.data() + sense.capacity());
  if (!erase_state::startRequest(buffer, mDriveNumber, eraseWord)) {
    setStatus(result, R::ATTR_VALUE_STATUS_FAILURE);
    return;
  }
  SetControllerCommand<EraseDriveTrait> erase(buffer.data(), buffer.size());
  DeviceCommandReturn::executeCommand(erase, bmic, result);
}

void Sanitize::DoSanitizeUnsupportedController(Core::OperationReturn& result, uint16_t eraseWord) {
  const unsigned pattern = erase_word::pattern(eraseWord);
  uint16_t method = 3;
  if (pattern == 4 || pattern == 5) {
    const unsigned bits = erase_word::method(eraseWord);
    method = bits == 0 ? 1 : bits == 1 ? 2 : 3;
  }
  const bool unrestricted = pattern == 5;
  const std::string i = interface();
  // A request that cannot be sent is never a success.
  if (!mDirectAccess || (!isSata(i) && !isSas(i))) {
    setStatus(result, kNotSupported);
    return;
  }
  if (isSata(i))
    DoSanitizeDirectSATA(result, method, unrestricted);
  else
    DoSanitizeDirectSAS(result, method, unrestricted);
}

void Sanitize::DoSanitizeDirectSAS(Core::OperationReturn& result, uint16_t method, bool unrestricted) {
  result = freshReturn();
  if (method < 1 || method > 3) {
    setStatus(result, kNotSupported);
    return;
  }
  const uint8_t serviceAction = method == 1 ? 0x03 : method == 2 ? 0x02 : 0x01;
  SCSISanitize sanitize(nullptr, 0, serviceAction, unrestricted ? 1 : 0);
  DeviceCommandReturn::executeCommand(sanitize, static_cast<SCSIDevice&>(*mPhysicalDrive), result);
}

void Sanitize::DoSanitizeDirectSATA(Core::OperationReturn& result, uint16_t method, bool unrestricted) {
  Common::shared_ptr<Core::DeviceOperation> send =
      mDevice->hasOperation("OPERATION_SEND_ATA_COMMAND") ? mDevice->getOperation("OPERATION_SEND_ATA_COMMAND")
                                                          : Common::shared_ptr<Core::DeviceOperation>();
  if (!send || method < 1 || method > 3) {
    result = freshReturn();
    setStatus(result, kNotSupported);
    return;
  }
  ATASanitizeCryptoScramble crypto(unrestricted);
  ATASanitizeBlockErase block(unrestricted);
  ATASanitizeOverwrite overwrite(unrestricted);
  ATACommand* command = method == 1 ? static_cast<ATACommand*>(&crypto)
                        : method == 2 ? static_cast<ATACommand*>(&block)
                                      : static_cast<ATACommand*>(&overwrite);
  send->SetArgument(Core::DeviceOperation::Argument(
      Core::DeviceOperation::SET,
      Core::DeviceOperation::NamedValue("ATTR_NAME_ATA_COMMAND", Core::AttributeValue(Common::Any(command)))));
  result = mDevice->perform(send);
}

// --- erase status ------------------------------------------------------------

void Sanitize::ReadEraseStatus(std::string& status, std::string& eraseStatus, std::string& pattern,
                               uint16_t& progress) {
  if (mPhysicalDrive == nullptr) return;
  if (mControllerSanitizeSupported)
    ReadEraseStatusSupportedController(status, eraseStatus, pattern, progress);
  else
    ReadEraseStatusUnsupportedController(status, eraseStatus, pattern, progress);
}

void Sanitize::ReadEraseStatusSupportedController(std::string& status, std::string& eraseStatus,
                                                  std::string& pattern, uint16_t& progress) {
  if (mPhysicalDrive == nullptr) return;
  status = "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS";
  SenseControllerCommand<SenseDriveEraseProgressTrait> sense;
  Core::OperationReturn scratch = freshReturn();
  if (!DeviceCommandReturn::executeCommand(sense, static_cast<BMICDevice&>(*mPhysicalDrive), scratch)) return;
  uint16_t w = 0;
  if (!erase_state::physicalWord(std::vector<uint8_t>(sense.data(), sense.data() + sense.capacity()), mDriveNumber,
                                 w))
    return;
  progress = static_cast<uint16_t>(erase_word::progress(w));
  eraseStatus = "ATTR_VALUE_ERASE_STATUS_ERASING";
  static const char* const kStates[][2] = {
      {nullptr, nullptr},
      {"ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"},
      {"ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_ERASE_STATUS_ERASING"},
      {"ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_ERASE_STATUS_COMPLETED"},
      {"ATTR_VALUE_STATUS_ERASE_FAILED", "ATTR_VALUE_ERASE_STATUS_FAILED"},
      {"ATTR_VALUE_STATUS_ERASE_ABORTED", "ATTR_VALUE_ERASE_STATUS_ABORTED"},
  };
  const unsigned state = erase_word::state(w);
  if (state >= 1 && state <= 5) {
    status = kStates[state][0];
    eraseStatus = kStates[state][1];
  }
  if (state != 1 && state != 2) return;
  static const char* const kPatterns[] = {"ATTR_VALUE_ERASE_PATTERN_1", "ATTR_VALUE_ERASE_PATTERN_2",
                                          "ATTR_VALUE_ERASE_PATTERN_3", "ATTR_VALUE_ERASE_PATTERN_4"};
  static const char* const kMethods[] = {
      "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE", "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE",
      "ATTR_VALUE_ERASE_PATTERN_OVERWRITE", "ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN"};
  const unsigned p = erase_word::pattern(w);
  pattern = p <= 3 ? kPatterns[p]
            : p <= 5 ? kMethods[erase_word::method(w)]
            : p == 6 ? "ATTR_VALUE_ERASE_PATTERN_UNMAP"
                     : "ATTR_VALUE_ERASE_PATTERN_2";
}

void Sanitize::ReadEraseStatusUnsupportedController(std::string& status, std::string& eraseStatus,
                                                    std::string& pattern, uint16_t& progress) {
  if (!mDirectAccess || mPhysicalDrive == nullptr) return;
  const std::string i = interface();
  if (isSata(i))
    ReadEraseStatusSATA(status, eraseStatus, pattern, progress);
  else if (isSas(i))
    ReadEraseStatusSAS(status, eraseStatus, pattern, progress);
}

// Progress indications count 65536ths of the work.
static uint16_t percentOf(uint16_t indication) {
  return static_cast<uint16_t>(static_cast<double>(indication) * 100.0 / 65536.0 + 0.5);
}

void Sanitize::ReadEraseStatusSATA(std::string& status, std::string& eraseStatus, std::string& pattern,
                                   uint16_t& progress) {
  ATAGetSanitizeStatus query;
  query(static_cast<ATADevice&>(*mPhysicalDrive));
  // The drive answers its status bits in COUNT and its progress in LBA(15:0).
  const uint16_t l = query.GetLBA();
  const uint16_t s = query.GetCount();
  if (query.isCommandAborted()) {
    // A failed sanitize is reported on every read; taking the drive out of
    // the failure state is left to an explicit request.
    status = "ATTR_VALUE_STATUS_ERASE_FAILED";
    eraseStatus = "ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED";
    return;
  }
  if (query.isFixedFormat()) {
    if (!query.GetUpperCount() || l == 0xFFFF) return;
  } else if ((s & 0x8000) != 0) {
    status = "ATTR_VALUE_STATUS_OK";
    eraseStatus = "ATTR_VALUE_ERASE_STATUS_COMPLETED";
    return;
  } else if ((s & 0x4000) == 0) {
    eraseStatus = "ATTR_VALUE_ERASE_STATUS_UNKNOWN";
    return;
  }
  status = "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS";
  eraseStatus = "ATTR_VALUE_ERASE_STATUS_ERASING";
  pattern = "ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN";
  progress = percentOf(l);
}

void Sanitize::ReadEraseStatusSAS(std::string& status, std::string& eraseStatus, std::string& pattern,
                                  uint16_t& progress) {
  uint8_t sense[32] = {};
  SCSIRequestSense request(sense, sizeof sense);
  if (!request(static_cast<SCSIDevice&>(*mPhysicalDrive))) return;
  const uint8_t key = sense[2] & 0x0F, asc = sense[12], ascq = sense[13];
  if (key == 2 && asc == 0x04 && ascq == 0x1B) {
    status = "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS";
    eraseStatus = "ATTR_VALUE_ERASE_STATUS_ERASING";
    pattern = "ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN";
    progress = percentOf(be16(sense, 16));
  } else if (key == 3 && asc == 0x31 && ascq == 0x03) {
    // Reported on every read, never cleared by a read.
    status = "ATTR_VALUE_STATUS_ERASE_FAILED";
    eraseStatus = "ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED";
  }
}
