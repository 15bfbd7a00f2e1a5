#include "velkor/tavor/storage/operations/helpers/RIS.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "velkor/tavor/command/bmic/BmicTraits.h"
#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace {

constexpr std::size_t kBlockSizeAt = 2;
constexpr std::size_t kLocationAt = 130;
constexpr std::size_t kSizeAt = 138;
constexpr std::size_t kNotKeptAt = 1221;  // bQRBSupport
constexpr std::size_t kCrcAt = 8;
constexpr std::size_t kSignatureAt = 16;
constexpr std::size_t kVersionAt = 24;
constexpr std::size_t kLengthAt = 40;
constexpr std::size_t kHeaderEnd = 44;
constexpr std::size_t kSerialAt = 4232;
constexpr std::size_t kSerialLength = 16;
constexpr std::size_t kTableAt = 21296;
constexpr std::size_t kEntryLength = 32;

uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

uint64_t le(const std::vector<uint8_t>& b, std::size_t at, unsigned bytes) {
  uint64_t v = 0;
  for (unsigned i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(b[at + i]) << (8 * i);
  return v;
}

}  // namespace

RIS::RIS(Schema::PhysicalDrive* drive) {
  if (drive == nullptr) return;
  mPhysicalDrive = drive;
  mDevice = drive->getDevicePtr();
  mStorageSystem = storageSystemFinder(mDevice);
  Initialize();
}

RIS::RIS(Common::shared_ptr<Core::Device> device) : mDevice(device) {
  mPhysicalDrive = dynamic_cast<Schema::PhysicalDrive*>(device.get());
  if (mPhysicalDrive == nullptr) return;
  mStorageSystem = storageSystemFinder(mDevice);
  Initialize();
}

void RIS::Initialize() {
  SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify(mPhysicalDrive->physicalDriveNumber());
  Core::OperationReturn scratch;
  scratch.Receive(Core::Attribute(Interface::TAVORMod::OperationReturn::ATTR_NAME_STATUS,
                                  Core::AttributeValue(Interface::TAVORMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS)));
  // A failed identify leaves the data zero: no RIS to read.
  if (DeviceCommandReturn::executeCommand(identify, static_cast<BMICDevice&>(*mPhysicalDrive), scratch))
    mDriveStatus.assign(identify.data(), identify.data() + std::min<std::size_t>(identify.capacity(), 3072));
  mDriveStatus.resize(3072, 0);
  ReadRIS();
}

uint64_t RIS::getDataLocation(const std::vector<uint8_t>& s) {
  return getDataSize(s) == 0 ? 0 : le(s, kLocationAt, 8);
}

uint32_t RIS::getDataSize(const std::vector<uint8_t>& s) {
  return s.size() < kSizeAt + 4 ? 0 : static_cast<uint32_t>(le(s, kSizeAt, 4));
}

bool RIS::ReadRIS() {
  if (mPhysicalDrive == nullptr || mDriveStatus[kNotKeptAt] != 0) return false;
  const uint64_t start = getDataLocation(mDriveStatus);
  const uint32_t size = getDataSize(mDriveStatus);
  const uint16_t blockSize = static_cast<uint16_t>(le(mDriveStatus, kBlockSizeAt, 2));
  if (size == 0) {
    mRead = true;
    mRISData.clear();
    return true;
  }
  // A size the drive reports beyond any RIS, or blocks of no size, are not read.
  if (blockSize == 0 || static_cast<uint64_t>(size) * blockSize > kMaxBytes) return false;
  std::vector<uint8_t> buffer(static_cast<std::size_t>(size) * blockSize, 0);
  const uint32_t perRead = size % 8 == 0 ? 8 : 1;
  bool ok = true;
  SCSIDevice& scsi = *mPhysicalDrive;
  for (uint32_t n = 0; n < size / perRead && ok; ++n) {
    const uint64_t block = start + static_cast<uint64_t>(n) * perRead;
    uint8_t* into = buffer.data() + static_cast<std::size_t>(n) * perRead * blockSize;
    const uint32_t length = perRead * blockSize;
    if (block > 0xFFFFFFFFull) {
      SCSIRead16 read(block, into, length, blockSize);
      read.NoCache(true);
      read.PassThrough(true);
      ok = read(scsi);
    } else {
      SCSIRead10 read(static_cast<unsigned>(block), into, length, blockSize);
      read.NoCache(true);
      read.PassThrough(true);
      ok = read(scsi);
    }
  }
  mRISData = std::move(buffer);
  mRead = true;
  mDriveIndex = mRISData[0];
  return ok;
}

bool RIS::IsValidRIS() const {
  if (!mRead || mRISData.size() < kHeaderEnd) return false;
  const uint8_t* d = mRISData.data();
  if (std::memcmp(d + kSignatureAt, "KRAN_RIS", 8) != 0) return false;
  const unsigned version = static_cast<unsigned>(d[kVersionAt] << 8 | d[kVersionAt + 1]);
  if (version < 9 || version > 259) return false;
  const uint32_t length = be32(d + kLengthAt);
  if (length < kHeaderEnd || length > mRISData.size()) return false;
  // The fields the getters read lie inside the RIS.
  if (kSerialAt + kSerialLength > mRISData.size() || tableEntry() == nullptr) return false;
  const uLong crc = crc32(0L, d + kSignatureAt, static_cast<uInt>(length - kSignatureAt));
  return be32(d + kCrcAt) == static_cast<uint32_t>(crc);
}

const uint8_t* RIS::tableEntry() const {
  const std::size_t at = kTableAt + kEntryLength * mDriveIndex;
  return at + kEntryLength <= mRISData.size() ? mRISData.data() + at : nullptr;
}

std::string RIS::GetCtrlSerialNumber() const {
  if (mRISData.size() < kSerialAt + kSerialLength) return std::string();
  const char* from = reinterpret_cast<const char*>(mRISData.data() + kSerialAt);
  return std::string(from, strnlen(from, kSerialLength));
}

std::string RIS::GetDeviceID() const {
  const uint8_t* e = tableEntry();
  return e ? std::string(reinterpret_cast<const char*>(e), 20) : std::string();
}

int RIS::GetBoxIndex() const {
  const uint8_t* e = tableEntry();
  return e ? e[21] : 0;
}

int RIS::GetBayInBox() const {
  const uint8_t* e = tableEntry();
  return e ? e[22] : 0;
}
