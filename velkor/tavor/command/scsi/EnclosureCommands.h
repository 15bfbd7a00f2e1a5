// Commands to enclosure processors and expanders: SES diagnostic pages,
// vendor buffers, BMIC reads and writes that the processor takes as SCSI
// blocks, and registers reached by READ(6)/WRITE(6); with the parsers that
// turn the pages into sub-component version lists.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/scsi/ScsiCommand.h"

struct ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA { uint8_t bytes[1032]; };
struct ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE { uint8_t bytes[1032]; };
struct MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA { uint8_t bytes[164]; };
struct MANUFACTURING_DIAGNOSTIC_INQUIRY_ID { uint8_t bytes[24]; };
struct SWITCH_CONFIGURATION_PAGE { uint8_t bytes[352]; };
struct _SEP_ZONING_BUFFER { uint8_t bytes[2]; };
struct _SEP_CONFIGURATION_MODE_BUFFER { uint8_t bytes[4]; };
struct _CHASSIS_SERIAL_NUMBER_PAGE { uint8_t bytes[32]; };
struct _AUTO_REV_NUMBER { uint8_t revision; };

class ReadEnclosureConfigurationDiagnosticPage : public ScsiCommand {
 public:
  explicit ReadEnclosureConfigurationDiagnosticPage(ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& page) : page_(page) {}
  bool sendCommand(SCSIDevice& device) override;
  // The first enclosure descriptor's product revision (bytes 44-47).
  std::string getSEPRevisionLevel() const;

 private:
  ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& page_;
};

class ReadEnclosureSubcomponentVersions : public ScsiCommand {
 public:
  explicit ReadEnclosureSubcomponentVersions(MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA& data) : data_(data) {}
  bool sendCommand(SCSIDevice& device) override;
  bool getEnclosureSubcomponentVersions();
  std::string versions[7];  // by component type

 private:
  MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA& data_;
  uint16_t counts_[7] = {};
};

class ReadEnclosureSubcomponentVersions2 : public ScsiCommand {
 public:
  explicit ReadEnclosureSubcomponentVersions2(ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE& page) : page_(page) {}
  bool sendCommand(SCSIDevice& device) override;
  bool getEnclosureSubcomponentVersions(ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& configuration);
  std::string versions[22];  // by position in the type descriptor list

 private:
  ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE& page_;
  uint16_t counts_[22] = {};
};

class ReadExpanderAsicRevision : public ScsiCommand {
 public:
  explicit ReadExpanderAsicRevision(MANUFACTURING_DIAGNOSTIC_INQUIRY_ID& data) : data_(data) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  MANUFACTURING_DIAGNOSTIC_INQUIRY_ID& data_;
};

class ReadSEPSubComponentNVRAM : public ScsiCommand {
 public:
  ReadSEPSubComponentNVRAM(unsigned char bufferId, unsigned char* buffer, unsigned int length)
      : id_(bufferId), buffer_(buffer), length_(length) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  uint8_t id_;
  unsigned char* buffer_;
  uint32_t length_;
};

class ReadSwitchConfiguration : public ScsiCommand {
 public:
  explicit ReadSwitchConfiguration(SWITCH_CONFIGURATION_PAGE& page) : page_(page) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  SWITCH_CONFIGURATION_PAGE& page_;
};

// Writes, then waits for the device to be ready again; a device that does
// not become ready in time fails the command (the write itself went through).
class WriteSwitchConfiguration : public ScsiCommand {
 public:
  static constexpr unsigned kPollMs = 2000, kPolls = 120;
  explicit WriteSwitchConfiguration(const SWITCH_CONFIGURATION_PAGE& page) : page_(page) {}
  bool sendCommand(SCSIDevice& device) override;
  bool deviceBecameReady() const { return ready_; }

 private:
  SWITCH_CONFIGURATION_PAGE page_;
  bool ready_ = false;
};

class ReadSEPZoning : public ScsiCommand {
 public:
  explicit ReadSEPZoning(_SEP_ZONING_BUFFER& buffer) : buffer_(buffer) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  _SEP_ZONING_BUFFER& buffer_;
};

class WriteSEPZoning : public ScsiCommand {
 public:
  explicit WriteSEPZoning(const bool& enable) : enable_(enable) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  bool enable_;
};

class ReadSEPConfigurationMode : public ScsiCommand {
 public:
  explicit ReadSEPConfigurationMode(_SEP_CONFIGURATION_MODE_BUFFER& buffer) : buffer_(buffer) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  _SEP_CONFIGURATION_MODE_BUFFER& buffer_;
};

class WriteSEPConfigurationMode : public ScsiCommand {
 public:
  explicit WriteSEPConfigurationMode(const unsigned char& mode) : mode_(mode) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  uint8_t mode_;
};

class ReadChassisSerialNumber : public ScsiCommand {
 public:
  explicit ReadChassisSerialNumber(_CHASSIS_SERIAL_NUMBER_PAGE& page) : page_(page) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  _CHASSIS_SERIAL_NUMBER_PAGE& page_;
};

class WriteChassisSerialNumber : public ScsiCommand {
 public:
  static constexpr unsigned kPollMs = 500, kPolls = 59;
  explicit WriteChassisSerialNumber(const _CHASSIS_SERIAL_NUMBER_PAGE& page) : page_(page) {}
  bool sendCommand(SCSIDevice& device) override;
  bool deviceBecameReady() const { return ready_; }

 private:
  _CHASSIS_SERIAL_NUMBER_PAGE page_;
  bool ready_ = false;
};

class ReadAutoRevNumber : public ScsiCommand {
 public:
  explicit ReadAutoRevNumber(_AUTO_REV_NUMBER& record) : record_(record) {}
  bool sendCommand(SCSIDevice& device) override;

 private:
  _AUTO_REV_NUMBER& record_;
};
