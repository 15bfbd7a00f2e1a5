#include "emulator/bmic/DriveRecords.h"

#include <cstdio>
#include <string>

#include "emulator/bmic/State.h"
#include "emulator/machine/StrictObject.h"

namespace emulator::bmic {

namespace {

using nlohmann::json;

void driveRecord(Command& c, core::Reply& r) {
  if (c.cdbLength < 10 || !c.controller.storage) {
    r.status = kInvalidField;
    return;
  }
  const auto index = static_cast<std::uint16_t>(c.cdb[9] << 8 | c.cdb[2]);
  const StorageDrive* d = storageDriveOf(*c.controller.storage, index);
  auto it = d ? d->records.find(c.cdb[6]) : decltype(d->records.end()){};
  if (d == nullptr || it == d->records.end()) {
    r.status = kInvalidField;
    return;
  }
  r.data = it->second;
  const std::size_t limit = std::size_t{c.cdb[7]} << 8 | c.cdb[8];
  if (r.data.size() > limit) r.data.resize(limit);
}

}  // namespace

void driveRecordsFromJson(StrictObject& d, StorageDrive& drive) {
  if (const json* status = d.find("status")) {
    if (!status->is_object()) StrictObject::fail(d.path("status"), "expected an object");
    for (auto it = status->begin(); it != status->end(); ++it) {
      const std::string where = d.path("status") + "." + it.key();
      unsigned offset = 0;
      char rest = 0;
      if (std::sscanf(it.key().c_str(), "%u%c", &offset, &rest) != 1 || offset >= 3072)
        StrictObject::fail(where, "expected an offset below 3072");
      if (!it->is_string()) StrictObject::fail(where, "expected pairs of hexadecimal digits");
      drive.statusBytes[static_cast<std::uint16_t>(offset)] = bytesFromHex(it->get<std::string>(), where);
    }
  }
  if (const json* records = d.find("records")) {
    if (!records->is_object()) StrictObject::fail(d.path("records"), "expected an object");
    for (auto it = records->begin(); it != records->end(); ++it) {
      const std::string where = d.path("records") + "." + it.key();
      unsigned opcode = 0;
      char rest = 0;
      if (std::sscanf(it.key().c_str(), "0x%2x%c", &opcode, &rest) != 1 || it.key().size() != 4)
        StrictObject::fail(where, "expected a BMIC opcode \"0xNN\"");
      if (!it->is_string()) StrictObject::fail(where, "expected pairs of hexadecimal digits");
      drive.records[static_cast<std::uint8_t>(opcode)] = bytesFromHex(it->get<std::string>(), where);
    }
  }
}

void putStatusBytes(std::vector<std::uint8_t>& reply, const StorageDrive& drive) {
  for (const auto& [offset, bytes] : drive.statusBytes)
    for (std::size_t i = 0; i < bytes.size() && offset + i < reply.size(); ++i) reply[offset + i] = bytes[i];
}

Rows driveRecordRows() {
  const core::Effect reads = core::Effect::reads();
  return Rows({
      {{kController, 0x26, 0xA0}, "sense mnp statistics", reads, driveRecord},
      {{kController, 0x26, 0x84}, "get extended drive data", reads, driveRecord},
  });
}

}  // namespace emulator::bmic
