// Commands whose data is key material (encryption settings, key records,
// access keys, security protocol payloads). Their data buffers never reach
// the debug log: the trace says the data was withheld instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Core {
namespace SysMod {

// True for the BMIC commands whose data is key material: encryption
// settings (1Eh) and key records (73h, 74h).
bool isKeyMaterialBmicOpcode(uint8_t opcode);

// True for the SCSI commands that carry access keys or a security protocol
// payload.
bool isKeyMaterialScsiOpcode(uint8_t opcode);

// True when the command block moves key material: a BMIC read or write
// (26h/27h) of the encryption or key records, or a SCSI command that
// carries access keys or a security protocol payload.
bool carriesKeyMaterial(const uint8_t* cdb, uint32_t cdbLength);

// The controller parameter block (BMIC read 64h, write 63h) holds the
// option-ROM password at bytes 136-139; dumps show those bytes masked.
inline constexpr std::size_t kOptionRomPasswordOffset = 136;
inline constexpr std::size_t kOptionRomPasswordLength = 4;
bool carriesOptionRomPassword(const uint8_t* cdb, uint32_t cdbLength);

// The debug log's hex dump of a command's data, or one line saying that
// it was withheld when the command carries key material.
void LogCommandData(int level, const uint8_t* cdb, uint32_t cdbLength, const void* data, int size);

}  // namespace SysMod
}  // namespace Core
