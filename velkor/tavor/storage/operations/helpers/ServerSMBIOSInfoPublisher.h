// The machine's SMBIOS structure table, read once when constructed: from
// the tables the kernel exports (/sys/firmware/dmi/tables), else through
// the EFI system table's entry-point address, else by scanning
// F0000h-FFFFFh of physical memory. Publishes the server's identity and
// lets discover operations walk the structures. Every walk stays inside the
// table and every field read inside its structure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace Operations {

class ServerSMBIOSInfoPublisher : public Core::AttributePublisher {
 public:
  struct Structure {
    uint8_t type = 0;
    std::size_t offset = 0;  // of its formatted area in the table
    std::size_t length = 0;  // of the formatted area
    std::size_t end = 0;     // past its string set
  };

  ServerSMBIOSInfoPublisher();
  bool found() const { return found_; }
  // "major.minor" of the entry point.
  std::string version() const;

  // The first structure of the type after the cursor (0: from the start),
  // moving the cursor to it; null, with the cursor 0, when there is none.
  const Structure* FindTableEntry(int type, unsigned long long& cursor) const;
  // String `number` (from 1) of the structure's string set; empty when
  // absent. A string longer than 1023 characters is cut there.
  std::string GetStringByIndex(int number, const Structure& structure) const;
  // The byte at `at` of the formatted area; false past its Length.
  bool byteAt(const Structure& structure, std::size_t at, uint8_t& value) const;
  bool wordAt(const Structure& structure, std::size_t at, uint16_t& value) const;
  // The string whose number is the byte at `at`.
  std::string stringAt(const Structure& structure, std::size_t at) const;

  // Publishes the server's firmware and product attributes from the table,
  // names it by its product name and hands it to the root; false when the
  // table has neither BIOS nor system information. Without a table nothing
  // is published and the server is released unattached. Takes the server
  // over.
  bool Update(Schema::Server* server, Schema::ModRoot& root) const;

 private:
  bool fromExportedTables();
  bool fromEntryPoint(common::ByteView entry);
  void parse();

  bool found_ = false;
  uint8_t major_ = 0, minor_ = 0;
  std::vector<uint8_t> table_;
  std::vector<Structure> structures_;
};

}  // namespace Operations
