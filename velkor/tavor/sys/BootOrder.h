// The server firmware's boot controller order ("KVHORD": controller order
// records) and boot device order ("KVHIPL": indices into the firmware's
// IPL table, found in the BIOS area of physical memory). Both are read
// once per process and again after every write.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/common/IString.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"

namespace Core {
namespace SysMod {

struct _IPL_TABLE_ENTRY {
  uint16_t deviceType = 0;
  uint8_t location1 = 0, location2 = 0, location3 = 0;
  Common::istring typeName;
  Common::istring description;
};

class IPLTable {
 public:
  // Reads the firmware table from the 64 KiB at 0xF0000; an unreadable area
  // or one without "$IPL" leaves the table as it was.
  void Init();
  uint64_t count() const;
  // The entry at index, the last one for a larger index, a default entry
  // (made here) when the table is empty.
  _IPL_TABLE_ENTRY& operator[](uint64_t index);
  static const char* typeToName(uint8_t type);

 private:
  Common::map<uint64_t, _IPL_TABLE_ENTRY> entries_;
};

class BootUtils {
 public:
  static void UpdateRecords();
  static int GetIndexInBootRecord(uint8_t slot, uint32_t subsystemId);
  static bool IsBootController(uint8_t slot, uint32_t subsystemId);
  static bool SetBootController(uint8_t slot, uint32_t subsystemId);
  // The new record's index; 0xFFFF when the table is full or the firmware
  // did not take the change (the records then stay as they were).
  static uint16_t AddControllerToBootRecords(uint32_t subsystemId, uint8_t slot, uint8_t bus,
                                             uint8_t function);
  static bool WriteRecords();
  static void DeleteLastRecord();
  static uint32_t GetBootControlerPciID(std::string& text);
  static void FixupBootRecords(int index);
  static void DebugPrint() {}

  // The process's state, for tests: forget what was read.
  static void Reset();
  static const uint8_t* records();
  static int recordsLength();
};

class BootOrder {
 public:
  static void UpdateRecords();
  static bool SetFirstBootDevice(const std::string& typeName);
  // Empty when the firmware's order could not be read.
  static Common::list<std::string> GetOrder();
  static void FixupBootRecords(int index);
  static void DebugPrint() {}

  static void Reset();
  static const uint8_t* table();
};

}  // namespace SysMod
}  // namespace Core
