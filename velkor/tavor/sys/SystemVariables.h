// The server firmware's variables: EFI variables through efivarfs, the ROM
// variables of legacy firmware through the server-management agent
// library, and the one ROM variable ("KVHRRAC") that UEFI firmware keeps in
// the EFI variable "CtrlConfig".
#pragma once

#include <cstdint>
#include <string>

namespace Interface {
namespace SysMod {

struct efi_guid {
  uint32_t a;
  uint16_t b, c;
  uint8_t d[8];
};

#pragma pack(push, 1)
struct efi_var {
  const char* name;
  efi_guid guid;
  uint32_t length;  // in: the data buffer's capacity; out: the data's length
  uint8_t* data;
  uint32_t attributes;
};
#pragma pack(pop)

constexpr uint64_t EFI_INVALID_PARAMETER = 0x8000000000000002ull;
constexpr uint64_t EFI_NOT_FOUND = 0x800000000000000Eull;
constexpr uint64_t EFI_ACCESS_DENIED = 0x800000000000000Full;

class System {
 public:
  static bool IsUEFISystemBIOS();
  static bool IsUEFIVarsSupported();
  static bool IsLegacyEVSupported();
  // "KVHRRAC" on UEFI firmware reads the EFI variable "CtrlConfig"; on
  // legacy firmware every name goes to the agent library.
  static bool ReadLegacyEV(const char* name, uint8_t* data, int size);
  // The same, with the number of bytes the variable holds in size.
  static bool ReadLegacyEV(const char* name, uint8_t* data, int& size, bool sized);
  static bool WriteLegacyEV(const char* name, const uint8_t* data, int size);
  // name + "-" + the GUID text; 0xFFFFFFFF for a record without a name.
  static uint32_t nameFromVar(const efi_var& var, char* out, uint32_t size);
  static uint64_t readEFIVar(efi_var* var);
  static uint64_t writeEFIVar(efi_var* var);
  static uint64_t deleteEFIVar(efi_var* var);
};

}  // namespace SysMod
}  // namespace Interface

// The agent library of legacy firmware, loaded when it is installed.
class LegacyEVInterface {
 public:
  static LegacyEVInterface& instance();
  ~LegacyEVInterface();

  bool isSupported();
  // Releases the library; the next isSupported probes again.
  void unload() { release(); }
  int LegacyEVIOCTL(int handle, int command, uint8_t* block);
  bool ReadEV(const char* name, uint8_t* data, int& size);
  bool WriteEVToHardware(const char* name, const uint8_t* data, int& size);
  // A value beginning "0x" is taken as pairs of hex digits.
  bool WriteEV(const char* name, const char* value, int& size);

  int majorVersion() const { return major_; }

 private:
  LegacyEVInterface() = default;
  void release();
  bool openRequest(int& handle);

  void* library_ = nullptr;
  int major_ = 3;
  int minor_ = 0;
  int (*open_)(const char*, int) = nullptr;
  int (*close_)(int) = nullptr;
  int (*ioctl_)(int, int, void*, int) = nullptr;
  int (*ioctlOld_)(int, int, void*) = nullptr;
};
