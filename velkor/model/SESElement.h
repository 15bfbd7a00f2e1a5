// One status element of an SES enclosure (fan, power supply, temperature
// sensor, alarm, drive slot...), and the drive-slot kinds with their SAS
// details and phys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/model/RaidObject.h"
#include "velkor/support/Ret.h"

class SASPhy;
class SimpleXmlParser;

class SESElement : public RaidObject {
 public:
  SESElement() = default;
  SESElement(uint64_t rawStatus, const char* descriptor, int32_t type);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SESElement"; }
  const char* serializedName() const override { return "SESElement"; }
  void writeTo(Writer* writer) const override;
  void descendantAdded(RaidObject* descendant) override;
  virtual int32_t getType() const { return type_; }
  virtual const char* getDescriptor() const { return descriptor_.c_str(); }
  // The raw status, or for an audible alarm the speaker state 0-4.
  virtual uint64_t getStatus() const;
  virtual uint64_t getRawStatus() const { return rawStatus_; }
  // Applies the collected attributes.
  virtual void build();

  // Asks the enclosure above to send these control bytes for this element.
  Ret setControlBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
  // Status byte n (0-3).
  uint8_t statusByte(int n) const { return static_cast<uint8_t>(rawStatus_ >> (8 * n)); }

  // Where the element stood in the status page: its type header and its
  // position within that type. Set while the pages are decoded.
  int headerIndex = -1;
  int indexInType = -1;

 protected:
  uint64_t rawStatus_ = 0;
  std::string descriptor_;
  int32_t type_ = 0;
};

class SESDevice : public SESElement {
 public:
  SESDevice(uint64_t rawStatus, const char* descriptor, int32_t protocolIdentifier);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SESDevice"; }
  void writeTo(Writer* writer) const override;
  void build() override;
  virtual uint64_t getSlotAddress() const;
  virtual int32_t getProtocolIdentifier() const { return protocolIdentifier_; }

 protected:
  int32_t protocolIdentifier_ = 15;
};

class SESArrayDevice : public SESElement {
 public:
  SESArrayDevice(uint64_t rawStatus, const char* descriptor, int32_t protocolIdentifier);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SESArrayDevice"; }
  void writeTo(Writer* writer) const override;
  void build() override;

 protected:
  int32_t protocolIdentifier_ = 15;
};

// The SAS details of a slot as the additional element status page gives them.
struct SESSasDetails {
  bool notAllPhys = false;
  bool eip = false;
  bool invalid = false;
  uint64_t elementIndex = 0x7FFFFFFF;
  int32_t descriptorType = 0;
  uint64_t bayNumber = 0x7FFFFFFF;
  uint32_t numPhys = 0;
  uint8_t firstSasAddress[8] = {};
  uint8_t secondSasAddress[8] = {};
};

class SESDeviceSAS : public SESDevice {
 public:
  SESDeviceSAS(uint64_t rawStatus, const char* descriptor, int32_t protocolIdentifier)
      : SESDevice(rawStatus, descriptor, protocolIdentifier) {}
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SESDeviceSAS"; }
  void writeTo(Writer* writer) const override;
  void descendantAdded(RaidObject* descendant) override;
  virtual void build(SimpleXmlParser& parser);
  using SESDevice::build;
  const std::vector<SASPhy*>& getPhys() const { return phys_; }

  SESSasDetails sas;

 private:
  std::vector<SASPhy*> phys_;
};

class SESArrayDeviceSAS : public SESArrayDevice {
 public:
  SESArrayDeviceSAS(uint64_t rawStatus, const char* descriptor, int32_t protocolIdentifier)
      : SESArrayDevice(rawStatus, descriptor, protocolIdentifier) {}
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SESArrayDeviceSAS"; }
  void writeTo(Writer* writer) const override;
  void descendantAdded(RaidObject* descendant) override;
  virtual void build(SimpleXmlParser& parser);
  using SESArrayDevice::build;
  const std::vector<SASPhy*>& getPhys() const { return phys_; }

  SESSasDetails sas;

 private:
  std::vector<SASPhy*> phys_;
};
