// Description helpers shared by the emulated firmware's answers: text
// fields, the binary values of the description (hex or side files) and the
// raw records a controller may carry. Handlers see the controller only
// through its typed state (Command::controller, Command::change).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace emulator {
class Machine;
}

namespace emulator::zorvath {

struct Command;

// Copies at most `room` bytes of `s` to `rec` at `off`, never past its end.
void putText(std::vector<uint8_t>& rec, size_t off, size_t room, const std::string& s);

// "0x%08X" of an opcode: the key of "statuses" and "records" entries.
std::string opcodeText(uint32_t opcode);
// Bytes as space-separated lower-case hex pairs.
std::string hexText(const std::vector<uint8_t>& bytes);

// Binary data in the description ("records", "mfgPages", "securityPages",
// "configPages" values) is hex text ("01 02 ff") or {"file": "<name>"}: a side
// file in the machine's blobs/ (large pages, kept out of machine.json).
// The fault in a value's form, or "" when it has one of the two (a file's
// name is checked, not its presence).
std::string byteValueFault(const nlohmann::json& value);
// The bytes of such a value; throws std::runtime_error when it has neither
// form or its file cannot be read (the command then fails).
std::vector<uint8_t> bytesOf(const Machine& m, const nlohmann::json& value);
// Gives `slot` (a member of the description) new bytes: into its side file
// when it names one (written when the command's change commits), else as
// hex text.
void keepBytes(Machine& m, nlohmann::json& slot, const std::vector<uint8_t>& data);

// A record the description gives under "records", looked up as
// "<opcode>/<mbox0>" first, then "<opcode>".
bool storedRecord(const Command& c, uint32_t opcode, uint8_t mbox0, std::vector<uint8_t>* out);

}  // namespace emulator::zorvath
