// PASSTHROUGH: devices, direction, length and CDB from the line; the
// command sent to each device after its own confirmation.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "velkor/cli/base/DriveAddress.h"
#include "velkor/cli/base/Prompts.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/base/ValueParsing.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/PassthroughCommand.h"
#include "velkor/model/Adapter.h"
#include "velkor/raidlib/KestlibPlugin.h"
#include "velkor/support/Buffer.h"
#include "velkor/support/SCSICommand.h"

namespace velkor::cli {

namespace {

constexpr int ptkRead = 0;
constexpr int ptkWrite = 1;
constexpr int ptkWriteWithSense = 3;
constexpr int ptkReadWithSense = 4;
constexpr int ptkNoTransfer = 5;
constexpr int ptkNoTransferWithSense = 6;
constexpr size_t ptkMaxCdb = 16;
constexpr size_t ptkSenseLength = 30;
constexpr size_t ptkMaxNameLength = 511;

struct ptDirectionWord {
  const char* word;
  int direction;
};
const ptDirectionWord ptkDirections[] = {{"read", ptkRead},
                                     {"readwithsense", ptkReadWithSense},
                                     {"write", ptkWrite},
                                     {"writewithsense", ptkWriteWithSense},
                                     {"notransfer", ptkNoTransfer},
                                     {"notransferwithsense", ptkNoTransferWithSense}};

struct ptOpcodeDirection {
  int direction;
  std::vector<unsigned char> opcodes;
};
const ptOpcodeDirection ptkOpcodeDirections[] = {
    {ptkNoTransfer, {0x00, 0x1B}},
    {ptkRead, {0x03, 0x08, 0x12, 0x1A, 0x1C, 0x25, 0x28, 0x3C, 0x4D, 0x5A, 0x5E, 0x88, 0xA0, 0xA8}},
    {ptkWrite, {0x0A, 0x15, 0x1D, 0x2A, 0x2E, 0x3B, 0x4C, 0x55, 0x5F, 0x85, 0x8E, 0xAA, 0xAE}},
};

// How a length is read from a CDB: a fixed value, or big-endian bytes
// [first, last] times a multiplier (a zero byte-4 count meaning 256 blocks
// where said).
struct ptOpcodeLength {
  std::vector<unsigned char> opcodes;
  int first;  // -1: fixed
  int last;
  long long scale;  // the fixed value when first is -1
  bool zeroIs256 = false;
};
const ptOpcodeLength ptkOpcodeLengths[] = {
    {{0x00, 0x1B}, -1, -1, 0},
    {{0x03, 0x15, 0x1A}, 4, 4, 1},
    {{0x08, 0x0A}, 4, 4, 512, true},
    {{0x12, 0x1C, 0x1D}, 3, 4, 1},
    {{0x25, 0x88, 0x8E}, -1, -1, 8},
    {{0x28, 0x2A, 0x2E}, 7, 8, 512},
    {{0x3B, 0x3C}, 6, 8, 1},
    {{0x4C, 0x4D, 0x55, 0x5A, 0x5E, 0x5F}, 7, 8, 1},
    {{0x85}, 6, 6, 512},
    {{0xA0}, 6, 9, 1},
    {{0xA8, 0xAA, 0xAE}, 6, 9, 512},
};

bool ptisNumber(const char* w) { return isDecimalWord(w); }

}  // namespace

bool impliedDirection(unsigned char opcode, int& direction) {
  for (const ptOpcodeDirection& d : ptkOpcodeDirections) {
    for (unsigned char op : d.opcodes) {
      if (op == opcode) {
        direction = d.direction;
        return true;
      }
    }
  }
  return false;
}

bool impliedLength(const std::vector<unsigned char>& cdb, long long& length) {
  if (cdb.empty()) return false;
  for (const ptOpcodeLength& l : ptkOpcodeLengths) {
    for (unsigned char op : l.opcodes) {
      if (op != cdb[0]) continue;
      if (l.first < 0) {
        length = l.scale;
        return true;
      }
      long long value = 0;
      for (int i = l.first; i <= l.last; ++i) {
        value = (value << 8) | (static_cast<size_t>(i) < cdb.size() ? cdb[i] : 0);
      }
      if (l.zeroIs256 && value == 0) value = 256;
      length = value * l.scale;
      return true;
    }
  }
  return false;
}

int Passthrough::readDevices(char** words, int count, int& at, KestlibPlugin* lib) {
  if (wordIs(words[at], "BYSLOT")) {
    ++at;
    std::vector<unsigned long> channels;
    std::vector<unsigned long> devices;
    Adapter* adapter = findController(lib, adapterNumber_);
    int used = at < count ? getDeviceAddress(count - at, adapter, words + at, channels, devices) : -1;
    if (used < 1 || channels.empty()) {
      std::printf("A valid disk not found.\n");
      return kResultInvalidArguments;
    }
    channel_ = channels.front();
    devices_ = devices;
    at += used;
  } else {
    if (!ptisNumber(words[at]) || at + 1 >= count) return kResultInvalidArguments;
    channel_ = static_cast<unsigned long>(ascii2int(words[at++]));
    std::string word = words[at++];
    const size_t dash = word.find('-');
    if (dash != std::string::npos) {
      std::string a = word.substr(0, dash);
      std::string b = word.substr(dash + 1);
      if (!ptisNumber(a.c_str()) || !ptisNumber(b.c_str())) return kResultInvalidArguments;
      const long long first = ascii2int(a.c_str());
      const long long last = ascii2int(b.c_str());
      // The count is checked before the list grows: a wide range is refused
      // whole, never cut or written past the list.
      if (last >= first && static_cast<unsigned long long>(last - first + 1) > kMaxPassthroughDevices) {
        return kResultInvalidArguments;
      }
      for (long long d = first; d <= last; ++d) devices_.push_back(static_cast<unsigned long>(d));
    } else {
      size_t start = 0;
      for (;;) {
        size_t comma = word.find(',', start);
        std::string entry = word.substr(start, comma == std::string::npos ? std::string::npos
                                                                          : comma - start);
        if (!ptisNumber(entry.c_str())) return kResultInvalidArguments;
        devices_.push_back(static_cast<unsigned long>(ascii2int(entry.c_str())));
        if (devices_.size() > kMaxPassthroughDevices) return kResultInvalidArguments;
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
  }
  return devices_.size() > kMaxPassthroughDevices ? kResultInvalidArguments : 0;
}

int Passthrough::readCdb(char** words, int count, int& at) {
  if (at >= count || words[at][0] != '[') return kResultInvalidArguments;
  auto addByte = [&](const std::string& text) {
    if (text.empty()) return true;
    const int value = asciiHex2int(text.c_str());
    if (value == kInvalidNumber || value < 0 || value > 0xFF) return false;
    cdb_.push_back(static_cast<unsigned char>(value));
    return true;
  };
  std::string word = words[at] + 1;
  for (;;) {
    const size_t close = word.find(']');
    if (close != std::string::npos) {
      if (!addByte(word.substr(0, close))) return kResultInvalidArguments;
      ++at;
      return 0;
    }
    if (!addByte(word)) return kResultInvalidArguments;
    ++at;
    if (cdb_.size() >= ptkMaxCdb) return 0;  // the next word stands for the bracket
    if (at >= count) {
      std::fprintf(stderr, "Closing brace missing after the CDB.\n");
      return kResultAborted;
    }
    word = words[at];
  }
}

int Passthrough::loadArguments(char** words, int count, KestlibPlugin* lib) {
  devices_.clear();
  cdb_.clear();
  direction_ = -1;
  length_ = -1;
  rawHex_ = false;
  dataFile_.clear();
  if (count < 7) return kResultInvalidArguments;
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  if (findController(lib, index) == nullptr) return kResultInvalidController;
  adapterNumber_ = index;
  int at = 3;
  r = readDevices(words, count, at, lib);
  if (r != 0) return r;
  if (at < count) {
    for (const ptDirectionWord& d : ptkDirections) {
      if (wordIs(words[at], d.word)) direction_ = d.direction;
    }
    if (direction_ >= 0) ++at;
  }
  if (at < count && ptisNumber(words[at])) length_ = ascii2int(words[at++]);
  r = readCdb(words, count, at);
  if (r != 0) return r;
  if (cdb_.empty()) return kResultInvalidArguments;
  if (direction_ < 0 && !impliedDirection(cdb_[0], direction_)) return kResultInvalidArguments;
  if (length_ < 0) {
    if (direction_ == ptkNoTransfer || direction_ == ptkNoTransferWithSense) {
      length_ = 0;
    } else if (!impliedLength(cdb_, length_)) {
      return kResultInvalidArguments;
    }
  }
  if (at < count && wordIs(words[at], "rawhex")) {
    rawHex_ = true;
    ++at;
  }
  if (direction_ == ptkWrite || direction_ == ptkWriteWithSense) {
    if (at >= count) return kResultInvalidArguments;
    dataFile_.assign(words[at], strnlen(words[at], ptkMaxNameLength));
  }
  traceArgumentsValid("PASSTHROUGH");
  return 0;
}

int Passthrough::execute(KestlibPlugin* lib) {
  if (devices_.empty()) return kResultLibraryFailure;
  Adapter* adapter = findController(lib, adapterNumber_);
  const bool single = devices_.size() == 1;
  for (unsigned long device : devices_) {
    Addr addr(static_cast<uint64_t>(adapterNumber_));
    addr.setChannelID(channel_);
    addr.setDeviceID(device);
    RaidObject* o = adapter != nullptr ? findObject(lib, addr) : nullptr;
    if (o == nullptr || !o->isInstanceOf("PhysicalDevice")) {
      if (single) {
        std::fprintf(stderr, "The device specified does not exist.\n");
        return kResultAborted;
      }
      std::printf("\n");
      continue;
    }
    const long long maximum = adapter->getMaxPassthroughBufferSize();
    if (length_ > maximum) {
      std::printf("Data length for the SCSI passthrough command is greater than the max "
                  "supported value of %d bytes.\n",
                  static_cast<int>(maximum));
      return kResultAborted;
    }
    Buffer cdb(cdb_.size(), cdb_.data());
    SCSICommand command(cdb, static_cast<EnumDirection>(direction_));
    const auto length = static_cast<uint64_t>(length_);
    if (direction_ == ptkRead || direction_ == ptkReadWithSense) command.setReadData(Buffer(length));
    if (direction_ == ptkWrite || direction_ == ptkWriteWithSense) {
      std::vector<unsigned char> data(length, 0);
      platform::Os& os = platform::os();
      int fd = os.open(dataFile_.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        std::fprintf(stderr, "Data file not found.\n");
        return kResultAborted;
      }
      size_t got = 0;
      bool failed = false;
      while (got < length) {
        ssize_t n = os.read(fd, data.data() + got, length - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      os.close(fd);
      if (failed) {
        std::fprintf(stderr, "Error reading data file.\n");
        return kResultAborted;
      }
      if (got < length) {
        std::fprintf(stderr, "Insufficient data read from data file.\n");
        return kResultAborted;
      }
      std::printf("Bytes read from data file: %d\n\n", static_cast<int>(got));
      command.setWriteData(Buffer(length, data.data()));
    }
    const bool sense = direction_ == ptkWriteWithSense || direction_ == ptkReadWithSense ||
                       direction_ == ptkNoTransferWithSense;
    if (sense) command.setSenseData(Buffer(ptkSenseLength));
    if (!rawHex_) {
      std::printf("CDB: ");
      for (unsigned char b : cdb_) std::printf("%02X ", b);
      std::printf("\n\n");
    }
    std::fflush(stdout);
    if (direction_ == ptkWrite || direction_ == ptkWriteWithSense) {
      if (rawHex_) {
        command.getWriteData().RawHexPrint(stdout);
      } else {
        std::printf("Bytes written to device: %d\n", static_cast<int>(length_));
        std::fflush(stdout);
        command.getWriteData().Print(stdout);
      }
    }
    if (userwarning("\nAre you sure you want to continue?\n") == 0) return kResultAborted;
    returnCodes = lib->scsiPassThruCommand(addr, command);
    if (direction_ == ptkRead || direction_ == ptkReadWithSense) {
      if (rawHex_) {
        command.getReadData().RawHexPrint(stdout);
      } else {
        std::printf("Bytes read from device: %d\n", static_cast<int>(length_));
        std::fflush(stdout);
        command.getReadData().Print(stdout);
      }
    }
    if (sense) {
      std::printf("\n");
      if (rawHex_) {
        command.getSenseData().RawHexPrint(stdout);
      } else {
        std::printf("Sense data bytes from device: %d\n", static_cast<int>(ptkSenseLength));
        std::fflush(stdout);
        command.getSenseData().Print(stdout);
      }
    }
    std::printf("\n");
  }
  return kResultLibraryFailure;
}

}  // namespace velkor::cli
