// Commands that read a standard page and split it into records: the
// designators of the device identification page, the volume's own
// identifier, and every mode page with the mode parameter header.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/scsi/ScsiCommand.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"

struct DEVICE_IDENTIFICATION {
  uint8_t bCodeSet = 0;
  uint8_t bProtocolIdentifier = 0;
  uint8_t bIdentifierType = 0;
  uint8_t bAssociation = 0;
  uint8_t bPIV = 0;
  uint8_t bIdentifierLength = 0;
  std::string bIdentifier;     // raw bytes
  std::string bIdentifierHex;  // upper-case hexadecimal, two digits a byte
};

class VPDPage83 : public ScsiCommand {
 public:
  using const_iterator = Common::list<DEVICE_IDENTIFICATION>::const_iterator;
  bool sendCommand(SCSIDevice& device) override;
  const_iterator begin() const { return designators_.begin(); }
  const_iterator end() const { return designators_.end(); }

 private:
  Common::list<DEVICE_IDENTIFICATION> designators_;
};

// Bytes 0-15: the 16-byte NAA identifier; bytes 16-19: a 4-byte vendor
// designator; 20-23 unused.
struct _VolumeIdentifier {
  uint8_t bytes[24];
};

class VolumeIdentification : public ScsiCommand {
 public:
  explicit VolumeIdentification(_VolumeIdentifier& record) : record_(record) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  _VolumeIdentifier& record_;
};

class ModeSense10 : public ScsiCommand {
 public:
  static constexpr uint32_t kAllocation = 0xFC00;
  using Pages = Common::map<uint8_t, std::string>;
  bool sendCommand(SCSIDevice& device) override;
  std::string header() const { return header_; }
  Pages::const_iterator begin() const { return pages_.begin(); }
  Pages::const_iterator end() const { return pages_.end(); }

 private:
  std::string header_;
  Pages pages_;
};
