// Multi-record reports of controllers and external storage: the logical and
// physical LUN lists, the host modes and per-host attributes, the writing of
// those attributes, and the access control list. Counts the device reports
// are bounded by what it returned and by the buffers.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/scsi/ScsiCommand.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"

struct LunEntry8 {
  uint8_t bytes[8];
};
struct LunEntry24 {
  uint8_t bytes[24];
};

#pragma pack(push, 1)
struct HOST_MODE_ATTRIBUTE {
  uint8_t first;
  uint8_t second;
  uint8_t identifier[8];
  uint8_t field[16];
  uint32_t value;  // as the device sent it
  uint8_t marker;
};
struct SSP1_ACLENTRY {
  uint8_t firstIdentifier[8];
  uint8_t secondIdentifier[8];
  uint8_t flag;
};
#pragma pack(pop)
static_assert(sizeof(HOST_MODE_ATTRIBUTE) == 31);
static_assert(sizeof(SSP1_ACLENTRY) == 17);

class ReportLogicalLuns : public ScsiCommand {
 public:
  using const_iterator = Common::list<LunEntry8>::const_iterator;
  ReportLogicalLuns() = default;
  explicit ReportLogicalLuns(bool extended) : extended_(extended) {}
  bool sendCommand(SCSIDevice& device) override;
  virtual void AddItem(void* entry);
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  bool extended_ = false;
  Common::list<LunEntry8> entries_;
};

class ReportLogicalLunsEx : public ReportLogicalLuns {
 public:
  using const_iterator = Common::list<LunEntry24>::const_iterator;
  ReportLogicalLunsEx() : ReportLogicalLuns(true) {}
  void AddItem(void* entry) override;
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  Common::list<LunEntry24> entries_;
};

class ReportPhysicalLunsType2 : public ScsiCommand {
 public:
  using const_iterator = Common::list<LunEntry24>::const_iterator;
  bool sendCommand(SCSIDevice& device) override;
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  Common::list<LunEntry24> entries_;
};

class ReportHostModes : public ScsiCommand {
 public:
  ReportHostModes(Common::map<uint8_t, std::string>* modes, uint32_t* generation)
      : modes_(modes), generation_(generation) {}
  void HostModeKeyIs(const std::string& key) { key_ = key; }
  bool sendCommand(SCSIDevice& device) override;

 private:
  std::string key_;
  Common::map<uint8_t, std::string>* modes_;
  uint32_t* generation_;
};

class ReportHostAttributes : public ScsiCommand {
 public:
  static constexpr uint32_t kMaxAttributes = 127;
  ReportHostAttributes(Common::list<HOST_MODE_ATTRIBUTE>* attributes, unsigned int* generation)
      : attributes_(attributes), generation_(generation) {}
  void HostModeKeyIs(const std::string& key) { key_ = key; }
  bool sendCommand(SCSIDevice& device) override;

 private:
  std::string key_;
  Common::list<HOST_MODE_ATTRIBUTE>* attributes_;
  unsigned int* generation_;
};

// Writes the attributes back. More than 127 cannot be carried: such a list
// is refused rather than sent with zeroed entries.
class MaintainHostAttributes : public ScsiCommand {
 public:
  MaintainHostAttributes(Common::list<HOST_MODE_ATTRIBUTE>* attributes,
                         const std::string& secondKey, const uint32_t& value)
      : attributes_(attributes), secondKey_(secondKey), value_(value) {}
  void HostModeKeyIs(const std::string& key) { key_ = key; }
  bool sendCommand(SCSIDevice& device) override;

 private:
  std::string key_;
  Common::list<HOST_MODE_ATTRIBUTE>* attributes_;
  std::string secondKey_;
  uint32_t value_;
};

class SSP1ReportACL : public ScsiCommand {
 public:
  static constexpr uint32_t kMaxEntries = 64;
  SSP1ReportACL(bool* flag, Common::list<SSP1_ACLENTRY>* entries) : flag_(flag), entries_(entries) {}
  void SSPKeyIs(const std::string& key) { key_ = key; }
  bool sendCommand(SCSIDevice& device) override;

 private:
  std::string key_;
  bool* flag_;
  Common::list<SSP1_ACLENTRY>* entries_;
};

// The 8 key bytes a key string travels as: its first 8 bytes, zero-padded.
void keyBytes(const std::string& key, uint8_t* out);
