#include "velkor/tavor/command/rozuz/Rozuz.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/ByteView.h"
#include "platform/Os.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/Module.h"

namespace {

uint32_t crc(const uint8_t* p, uint32_t n) {
  return n == 0 ? 0 : static_cast<uint32_t>(crc32(0, p, n));
}

// Request-block offsets.
constexpr uint32_t kStatusBlock = 48, kRequest = 92;

}  // namespace

void Rozuz::InstructionInterface::reset() {
  param1 = 0;
  controlFlags = 0;
  dataOffset = 0;
  dataLength = 0;
  param16 = 0;
  param18 = 0;
}

void Rozuz::InstructionInterface::writeCommon(common::ByteWriter r) const {
  r.u8(0, kind);
  r.u8(1, param1);
  r.u16le(2, controlFlags);
  r.u32le(8, dataOffset);
  r.u32le(12, dataLength);
  r.u16le(16, param16);
  r.u16le(18, param18);
}

const uint8_t* Rozuz::ScsiInstruction::getInstruction() {
  if (getInstructionSize() == 0) return nullptr;
  std::memset(record_, 0, sizeof record_);
  writeCommon(record_);
  common::ByteWriter(record_).u32le(4, scsiFlags);
  std::memcpy(record_ + 20, param20, 3);
  record_[23] = cdbLength_;
  std::memcpy(record_ + 24, cdb_, 16);
  return record_;
}

void Rozuz::ScsiInstruction::setCdb(const uint8_t* cdb, uint8_t length) {
  cdbLength_ = std::min<uint8_t>(length, 16);
  std::memset(cdb_, 0, sizeof cdb_);
  std::memcpy(cdb_, cdb, cdbLength_);
}

const uint8_t* Rozuz::CtrlInstruction::getInstruction() {
  if (getInstructionSize() == 0) return nullptr;
  std::memset(record_, 0, sizeof record_);
  writeCommon(record_);
  record_[23] = commandLength_;
  record_[24] = code_;
  std::memcpy(record_ + 25, params_, sizeof params_);
  return record_;
}

void Rozuz::CtrlInstruction::setCmd(uint8_t code) {
  if (code_ == 0) ++commandLength_;
  else if (code_ != code) purgeParams();
  code_ = code;
}

void Rozuz::CtrlInstruction::purgeParams() {
  std::memset(params_, 0, sizeof params_);
  commandLength_ = static_cast<uint8_t>(commandLength_ - paramLength_);
  paramLength_ = 0;
}

void Rozuz::CtrlInstruction::addParam(const uint8_t* bytes, uint8_t length) {
  const uint8_t n = std::min<uint8_t>(length, static_cast<uint8_t>(sizeof params_ - paramLength_));
  std::memcpy(params_ + paramLength_, bytes, n);
  paramLength_ = static_cast<uint8_t>(paramLength_ + n);
  commandLength_ = static_cast<uint8_t>(commandLength_ + n);
}

Rozuz::RequestSenseInstruction::RequestSenseInstruction(uint8_t allocation, bool descriptor) {
  const uint8_t cdb[6] = {0x03, static_cast<uint8_t>(descriptor ? 1 : 0), 0, 0, allocation, 0};
  setCdb(cdb, 6);
  param1 = 60;
  controlFlags = 1;
  dataLength = allocation;
}

Rozuz::TestUnitReadyInstruction::TestUnitReadyInstruction() {
  const uint8_t cdb[6] = {0x00};
  setCdb(cdb, 6);
  param1 = 60;
  controlFlags = 1;
  param16 = 120;
  param18 = 500;
}

Rozuz::StartStopUnitInstruction::StartStopUnitInstruction() {
  const uint8_t cdb[6] = {0x1B, 0, 0, 0, 0x01, 0};
  setCdb(cdb, 6);
  param1 = 60;
  controlFlags = 1;
  param16 = 120;
  param18 = 500;
}

Rozuz::WriteBufferInstruction::WriteBufferInstruction(uint8_t mode, uint32_t chunk,
                                                      uint32_t& bufferOffset, uint32_t& dataOffsetRef) {
  const uint8_t cdb[10] = {0x3B,
                           mode,
                           0,
                           static_cast<uint8_t>(bufferOffset >> 16),
                           static_cast<uint8_t>(bufferOffset >> 8),
                           static_cast<uint8_t>(bufferOffset),
                           static_cast<uint8_t>(chunk >> 16),
                           static_cast<uint8_t>(chunk >> 8),
                           static_cast<uint8_t>(chunk),
                           0};
  setCdb(cdb, 10);
  param1 = 60;
  scsiFlags = 0x04;
  dataOffset = dataOffsetRef;
  dataLength = chunk;
  bufferOffset += chunk;
  dataOffsetRef += chunk;
}

Rozuz::CtrlSleepInstruction::CtrlSleepInstruction(uint16_t milliseconds) {
  setCmd(1);
  uint8_t time[2];
  common::ByteWriter(time).u16le(0, milliseconds);
  addParam(time, 2);
}

void Rozuz::reset() {
  clear();
  buffer_.assign(204, 0);
}

void Rozuz::clear() {
  instructions_.clear();
  buffer_.clear();
  dataOffset_ = 0;
  imageBase_ = 0;
}

void Rozuz::addInstruction(std::unique_ptr<InstructionInterface> instruction) {
  instructions_.push_back(std::move(instruction));
}

std::string Rozuz::getNonEmptyAttr(const std::string& name) const {
  if (drive_.get() == nullptr || !drive_->hasAttribute(name)) return "";
  return drive_->getValueFor(name);
}

std::string Rozuz::getComponentName() const {
  char text[64];
  std::snprintf(text, sizeof text, "TAVORAPI %u.%u.%u.%u", Interface::TAVORMod::VersionMajor() & 0xFFu,
                Interface::TAVORMod::VersionMinor() & 0xFFu,
                Interface::TAVORMod::VersionExternal() & 0xFFu,
                Interface::TAVORMod::VersionInternal() & 0xFFu);
  return text;
}

void Rozuz::copyData(uint8_t* destination, const std::string& text, uint32_t width, uint8_t fill,
                     bool rightAlign) {
  if (width == 0) return;
  std::memset(destination, fill, width);
  const std::size_t n = std::min<std::size_t>(width, text.size());
  if (rightAlign && text.size() <= width)
    std::memcpy(destination + (width - n), text.data(), n);
  else
    std::memcpy(destination, text.data(), n);
}

void Rozuz::put32(uint32_t at, uint32_t value) { common::ByteWriter(buffer_).u32le(at, value); }
uint32_t Rozuz::get32(uint32_t at) const { return common::ByteView(buffer_).u32le(at).value_or(0); }

void Rozuz::buildDDFFHeader() {
  put32(0, kSignature);
  put32(4, kHeaderLength);
  put32(12, kStatusOffset);
  put32(16, kStatusLength);
  put32(24, kRequestOffset);
  put32(28, kRequestBlockLength);
}

void Rozuz::buildDDFFStatus() {
  put32(kStatusBlock, kStatusLength);
  struct tm now = {};
  const time_t t = platform::os().time(nullptr);
  uint32_t date = 1900u << 16 | 1u << 8, time = 0;
  if (t != static_cast<time_t>(-1) && platform::os().localtime_r(&t, &now) != nullptr) {
    date = static_cast<uint32_t>(now.tm_year + 1900) << 16 | static_cast<uint32_t>(now.tm_mon + 1) << 8 |
           static_cast<uint32_t>(now.tm_mday);
    time = static_cast<uint32_t>(now.tm_hour) << 16 | static_cast<uint32_t>(now.tm_min) << 8 |
           static_cast<uint32_t>(now.tm_sec);
  }
  put32(kStatusBlock + 8, 1);
  put32(kStatusBlock + 12, date);
  put32(kStatusBlock + 16, time);
  // The version text, cut to its 16-byte field.
  const std::string version = getDeviceFirmwareVersion();
  std::memcpy(buffer_.data() + kStatusBlock + 28, version.data(), std::min<std::size_t>(version.size(), 16));
}

void Rozuz::buildDDFFRequest(bool option) {
  put32(kRequest, kRequestBlockLength);
  const std::string current = getDeviceFirmwareVersion(), target = getTargetFirmwareVersion();
  uint32_t options = 0;
  if (current == target) {
    options = 0x04;
  } else {
    const float c = Conversion::toNumber<float>(current), t = Conversion::toNumber<float>(target);
    if (c > 0 && t > 0 ? c > t : current > target) options = 0x02;
  }
  if (option) options |= 0x10;
  put32(kRequest + 4, options);
  uint8_t* r = buffer_.data() + kRequest;
  copyData(r + 8, getComponentName(), 32, ' ', false);
  copyData(r + 40, target, 4, ' ', false);
  copyData(r + 44, target, 4, ' ', false);
  copyData(r + 48, getUpdateEngine(), 4, ' ', false);
  const std::string model = getDeviceModel();
  copyData(r + 52, model.substr(0, 8), 8, ' ', false);
  if (model.size() > 8) copyData(r + 60, model.substr(8), 16, ' ', false);
  copyData(r + 76, current, 4, ' ', false);
  copyData(r + 80, getDeviceSerialNumber(), 20, 0, false);
  put32(kRequest + 100, kRequestBlockLength);
  put32(kRequest + 108, kInstructionSize);
}

bool Rozuz::buildInstructions(uint32_t length, int mode, bool option, uint32_t chunk) {
  auto sense = std::make_unique<RequestSenseInstruction>(0, false);
  dataOffset_ = imageBase_ = sense->dataLength;
  addInstruction(std::move(sense));
  if (length != 0) {
    const bool whole = mode == 5 || mode == 10;
    if (!whole && chunk == 0) return false;
    uint32_t bufferOffset = 0;
    while (bufferOffset < length) {
      const uint32_t piece = std::min(whole ? length : chunk, length - bufferOffset);
      addInstruction(std::make_unique<WriteBufferInstruction>(static_cast<uint8_t>(mode), piece,
                                                              bufferOffset, dataOffset_));
    }
  }
  if (mode == 0x0D || mode == 0x0E) {
    uint32_t zeroOffset = 0, zeroData = 0;
    auto activate = std::make_unique<WriteBufferInstruction>(0x0F, 0, zeroOffset, zeroData);
    activate->scsiFlags = option ? 0x64 : 0x04;
    activate->dataOffset = 0;
    addInstruction(std::move(activate));
  }
  put32(40, dataOffset_);
  return true;
}

bool Rozuz::build(Common::shared_ptr<Core::Device> drive, const uint8_t* image, uint32_t length,
                  int mode, bool option, uint32_t chunk) {
  reset();
  drive_ = drive;
  const uint32_t imageLength = image != nullptr ? length : 0;
  if (imageLength > kMaxImage) {
    clear();
    return false;
  }
  buildDDFFHeader();
  buildDDFFStatus();
  buildDDFFRequest(option);
  if (!buildInstructions(imageLength, mode, option, chunk)) {
    clear();
    return false;
  }
  const uint32_t count = static_cast<uint32_t>(instructions_.size());
  const uint32_t dataLength = get32(40);
  buffer_.resize(204 + 40 * count + dataLength, 0);
  put32(kRequest + 104, 0);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t n = instructions_[i]->getInstructionSize();
    const uint8_t* record = instructions_[i]->getInstruction();
    if (record != nullptr) std::memcpy(buffer_.data() + 204 + 40 * i, record, n);
    put32(28, get32(28) + 40);
    put32(kRequest + 104, get32(kRequest + 104) + 1);
  }
  if (imageLength != 0) {
    const uint32_t imageOffset = kRequestOffset + get32(28);
    put32(36, imageOffset);
    std::memcpy(buffer_.data() + imageOffset + imageBase_, image,
                std::min<std::size_t>(imageLength, buffer_.size() - imageOffset - imageBase_));
  } else {
    put32(36, 0);
  }
  put32(20, crc(buffer_.data() + kStatusBlock, kStatusLength));
  put32(32, crc(buffer_.data() + kRequestOffset, get32(28)));
  put32(44, get32(36) != 0 ? crc(buffer_.data() + get32(36), get32(40)) : 0);
  put32(8, crc(buffer_.data() + 12, 36));
  return true;
}

std::string Rozuz::dumpBuffer(const uint8_t* buffer, uint32_t length) {
  if (buffer == nullptr || length == 0) return "";
  const uint32_t lastRow = (length - 1) / 16 * 16;
  int width = 1;
  for (uint32_t v = lastRow; v >= 16; v /= 16) ++width;
  std::string out;
  char cell[16];
  for (int c = 15; c >= 0; --c) {
    std::snprintf(cell, sizeof cell, "%02X ", c);
    out += cell;
  }
  out += "| " + std::string(width, ' ') + " | 0123456789ABCDEF\n";
  for (int c = 0; c < 16; ++c) out += "-- ";
  out += "| " + std::string(width, '-') + " | ----------------\n";
  for (uint32_t row = 0; row < length; row += 16) {
    const uint32_t n = std::min<uint32_t>(16, length - row);
    out += std::string(3 * (16 - n), ' ');
    for (uint32_t i = n; i-- > 0;) {
      std::snprintf(cell, sizeof cell, "%02X ", buffer[row + i]);
      out += cell;
    }
    std::snprintf(cell, sizeof cell, "%0*X", width, row);
    out += std::string("| ") + cell + " | ";
    for (uint32_t i = 0; i < n; ++i) {
      const unsigned char ch = buffer[row + i];
      out += std::isprint(ch) ? static_cast<char>(ch) : '.';
    }
    out += std::string(16 - n, ' ') + "\n";
  }
  return out;
}

std::string Rozuz::dump(const uint8_t* buffer, uint32_t length) {
  if (buffer == nullptr) return "";
  const common::ByteView bytes(buffer, length);
  const bool header = length >= 204 && bytes.u32le(0).value_or(0) == kSignature;
  const uint32_t statusAt = header ? 48 : 0, requestAt = header ? 92 : 44;
  if (length < requestAt + kRequestBlockLength) return "<TRUNCATED>";
  int64_t left = static_cast<int64_t>(length) - (header ? 204 : 156);
  const uint8_t* request = buffer + requestAt;
  const uint32_t requestOffset = header ? bytes.u32le(24).value_or(0) : 0;
  const uint32_t instructionOffset = bytes.u32le(requestAt + 100).value_or(0),
                 count = bytes.u32le(requestAt + 104).value_or(0), size = bytes.u32le(requestAt + 108).value_or(0);
  char line[96];
  std::string out = "Rozuz Header Request Offset: ";
  if (header) {
    std::snprintf(line, sizeof line, "%d\n", static_cast<int>(requestOffset));
    out += line;
  } else {
    out += "N/A\n";
  }
  std::snprintf(line, sizeof line, "Rozuz Request Instruction Offset: %d\n", static_cast<int>(instructionOffset));
  out += line;
  std::snprintf(line, sizeof line, "Rozuz Request Instruction Count: %d\n", static_cast<int>(count));
  out += line;
  std::snprintf(line, sizeof line, "Rozuz Request Instruction Size: %d\n", static_cast<int>(size));
  out += line;
  // the request's own end: where the instructions of the request block end
  std::snprintf(line, sizeof line, "Rozuz Total Size: %llu",
                static_cast<unsigned long long>(requestOffset) + instructionOffset +
                    static_cast<unsigned long long>(count) * size);
  out += line;
  out += "\nRozuz Header:\n";
  out += header ? dumpBuffer(buffer, 48) : "N/A\n";
  out += "\nRozuz Status:\n" + dumpBuffer(buffer + statusAt, 44);
  out += "\nRozuz Request:\n" + dumpBuffer(request, 112);
  if (left > 0) {
    out += "\nRozuz Instructions:\n";
    const uint32_t blockLength = bytes.u32le(requestAt).value_or(0);
    for (uint32_t i = 0; i < count; ++i) {
      if (size == 0 || left < static_cast<int64_t>(size) ||
          requestAt + static_cast<uint64_t>(blockLength) + 40ull * i + 40 > length) {
        out += "<TRUNCATED>";
        break;
      }
      const uint8_t* record = request + blockLength + 40 * i;
      if (record[0] != 'C' && record[0] != 'S') continue;
      std::snprintf(line, sizeof line, "%s Instruction (%u/%u):\n", record[0] == 'C' ? "CTRL" : "SCSI",
                    i + 1, count);
      out += line + dumpBuffer(record, 40);
      left -= 40;
    }
  }
  return out;
}
