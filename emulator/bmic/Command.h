// The second line's firmware as the command table sees it: one SCSI command
// block addressed to the controller, to a device behind it (by its 8-byte
// LUN address) or to a LUN nobody answers, with the bytes the program sent.
//
// A command's key: {target, operation code, sub-code}. The sub-code is the
// BMIC opcode of a BMIC read or write (CDB byte 6), the page of an INQUIRY
// with EVPD set, kStandardInquiry for a standard INQUIRY, else 0. The
// driver's own calls (version, PCI information, reset...) are keyed
// {kDriverCall, request}.
//
// A status is the sense the device answers with: key << 16 | ASC << 8 |
// ASCQ; 0 is GOOD, anything else CHECK CONDITION with fixed-format sense.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "emulator/bmic/State.h"
#include "emulator/core/CommandTable.h"
#include "emulator/core/Runner.h"

namespace emulator::bmic {

enum Target : std::uint32_t {
  kController = 0,
  kDrive = 1,
  kLogical = 2,
  kNoDevice = 3,
  kCsmi = 4,       // a CSMI request to a host bus adapter: {kCsmi, control code}
  kExpander = 5,   // an SMP frame to an expander: {kExpander, function}
  kNvme = 6,       // an NVMe admin command: {kNvme, opcode, CNS of an IDENTIFY}
  kDriverCall = 0x10,
};

inline constexpr std::uint32_t kStandardInquiry = 0x100;

// Sense of the firmware's refusals.
inline constexpr std::uint32_t kInvalidOpcode = 0x052000;    // ILLEGAL REQUEST, invalid command operation code
inline constexpr std::uint32_t kInvalidField = 0x052400;     // ILLEGAL REQUEST, invalid field in CDB
inline constexpr std::uint32_t kNoSuchUnit = 0x052500;       // ILLEGAL REQUEST, logical unit not supported
inline constexpr std::uint32_t kLbaOutOfRange = 0x052100;    // ILLEGAL REQUEST, logical block address out of range
inline constexpr std::uint32_t kInvalidParameter = 0x052600; // ILLEGAL REQUEST, invalid field in parameter list
inline constexpr std::uint32_t kInternalFailure = 0x044400;  // HARDWARE ERROR, internal target failure

struct Command {
  Machine& m;
  std::size_t index;           // the controller in "controllers"
  const Controller& controller;
  const Drive* drive = nullptr;            // kDrive
  const LogicalDrive* logical = nullptr;   // kLogical
  const Expander* expander = nullptr;      // kExpander
  const std::uint8_t* cdb = nullptr;
  std::size_t cdbLength = 0;
  const std::vector<std::uint8_t>& dataOut;  // what the program sent
  std::size_t dataInLength = 0;              // room for the answer

  // The command block's fields, read within its length.
  common::ByteView cdbBytes() const { return {cdb, cdbLength}; }
};

// What the firmware keeps of one received command.
struct ReceivedFrame {
  std::string node;               // "/dev/sg3"
  unsigned long request = 0;      // the ioctl
  std::vector<std::uint8_t> header;  // the ioctl's argument block as it arrived
  Lun lun{};                      // the address the command went to (all zero: the controller)
  std::vector<std::uint8_t> cdb;
  std::vector<std::uint8_t> dataOut;
  std::size_t dataInLength = 0;
  bool tunnelled = false;         // carried inside a BMIC 0x68 wrapped buffer
  std::uint32_t status = 0;
};

using Table = core::CommandTable<Command>;
using Rows = std::vector<core::Row<Command>>;
using FirmwareRunner = core::Runner<Command, ReceivedFrame>;

const Table& commandTable();
core::FamilySpec familySpec();
// "inquiry", "vpd 0x80", "bmic read 0x11", "report physical luns", "ioctl 0x2285"...
std::string countName(const core::Key& key);
// The key of a command block to a target.
core::Key keyOf(Target target, const std::uint8_t* cdb, std::size_t cdbLength);

// Fixed-format sense for a status (18 bytes).
std::vector<std::uint8_t> senseOf(std::uint32_t status);

}  // namespace emulator::bmic
