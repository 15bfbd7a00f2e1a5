// The controller's data over the firmware interface: cached firmware records
// read once per run, and the controller show sections built from them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/SharedCtrlInfo.h"

namespace tolmar {

inline constexpr size_t kCtrlInfoSize = 2488;

class AdapterDataKfx : public AdapterData {
 public:
  AdapterDataKfx(Controller* controller, RaidElementId* id);
  // Shares the controller information record with the other data objects of
  // the same controller.
  AdapterDataKfx(Controller* controller, RaidElementId* id,
                 std::shared_ptr<SharedCtrlInfo> sharedInfo);
  ~AdapterDataKfx() override;

  // AdapterData.
  int32_t getOem(int32_t* out) override;
  int32_t doesAppNeedToBeUpdated(uint8_t* flag, uint16_t* fwVersion, uint16_t* appVersion) override;
  int32_t doesFwNeedToBeUpdated(uint8_t* flag, uint16_t* fwVersion, uint16_t* appVersion) override;
  int32_t getControllerInfo(uint8_t* out) override;
  int32_t isAllowHDDSSDMix(uint8_t* out) override;
  int32_t isAllowMixInLd(uint8_t* out) override;
  int32_t isAllowSSDMixInLd(uint8_t* out) override;
  int32_t getMaxAllowedVd(uint8_t* out) override;
  int32_t isNewFrnCfgAPISupported(uint8_t* out) override;
  int32_t isEnhancedRaid1Esupported(uint8_t* out) override;
  int32_t isSRL03Supported(uint8_t* out) override;
  int32_t getShowBasic(json::Object& out) override;
  int32_t getShowVersion(json::Object& out) override;
  int32_t getShowBus(json::Object& out) override;
  int32_t getShowPendingImages(json::Object& out) override;
  int32_t getShowStatus(json::Object& out) override;
  int32_t getShowSupportedAdpOperations(json::Object& out) override;
  int32_t getSecureEKMSDetails(json::Object& out) override;
  int32_t getShowSupportedPDOperations(json::Object& out) override;
  int32_t getShowSupportedVDOperations(json::Object& out) override;
  int32_t getShowClusterInfo(json::Object& out) override;
  int32_t getShowHwConfig(json::Object& out) override;
  int32_t getShowPolicies(json::Object& out) override;
  int32_t getShowBoot(json::Object& out) override;
  int32_t getShowDefaults(json::Object& out) override;
  int32_t getShowCapabilities(json::Object& out) override;
  int32_t getShowNextSchdTask(json::Object& out) override;
  int32_t getSecureBootDetails(json::Object& out) override;
  int32_t getBootVdId(VdId** out) override;
  int32_t getBootPdDevId(uint16_t* out) override;
  int32_t getMaxConfigurableSSCSize(uint16_t* out) override;
  int32_t getCurrentSSCSize(uint16_t* out) override;
  // Consistency-check schedule (cached) and patrol-read properties (read on every call).
  int32_t getCcScProperties();
  int32_t getPrProperties();

  // The controller properties record (and its extended form where supported).
  int32_t getQvCtlrProp();
  void addPolicyRows(const std::string& policy, const std::string& current, const std::string& dflt,
                     json::Object& row);

  // The configured SSD-cache size in 512-byte blocks (0 when none).
  int32_t getCurrentConfigSSCSize(uint64_t* blocks);

  // Cache readers: 0 when the record is in its cache, else the command's status.
  int32_t getCtlrInfo();
  int32_t getMFCdata();
  int32_t getBatteryInfo();
  int32_t getBatteryCapacityInfo();
  int32_t getBatteryDesignInfo();
  int32_t getBBUProperties();
  int32_t getBIOSData();
  int32_t getConfigAllowedOps();
  int32_t getImageComponentList();

  // Cached records (empty until read).
  const std::vector<uint8_t>& ctrlInfo() const { return ctrlInfo_; }
  const std::vector<uint8_t>& activeImages() const { return activeImages_; }
  const std::vector<uint8_t>& backupImages() const { return backupImages_; }
  const std::vector<uint8_t>& pendingImages() const { return pendingImages_; }
  uint32_t pendingImageCount() const { return pendingImageCount_; }
  uint32_t configAllowedOps() const { return configAllowedOps_; }
  bool isSoftwareRaid() const;

  // Byte of the controller information record at an offset (0 when not read).
  uint8_t infoByte(size_t offset) const;
  bool infoBit(size_t offset, int bit) const { return (infoByte(offset) >> bit) & 1; }
  // The serial number the basic rows show: from the information record in
  // the alternative wording, else from the manufacturing record `mfg`.
  std::string serialNumberText(common::ByteView mfg) const;
  // The "PCI Slot Number" row when the controller reports its slot.
  int32_t addPciSlotRow(json::Object& out);

  // --- Properties record, property getters and setters, versions, battery,
  // alarm, cache flush, factory defaults, event log, BIOS data, patrol read,
  // consistency-check schedule, capabilities and limits, multiplexer,
  // connectors, PHYs and lanes, configuration and manufacturing pages,
  // security keys, diagnostics, shutdown and restart.
#define CTLR_DATA_OP(name, params, args) int32_t name params override;
#define CTLR_DATA_FN(type, name, params, args) type name params override;
#include "tolmar/model/ControllerDataOps.def"
#undef CTLR_DATA_OP
#undef CTLR_DATA_FN
  // --- (end of properties and settings)

  // --- Capability and count queries, power-saving, snapshot, locate,
  // copyback and performance settings, preserved cache, AEC, DPM, lock keys,
  // target lists, maintenance, image components and dual images, basic
  // controller information, PHY link speeds and loop-back, second-set
  // queries and settings, HA, auto-configuration, personality, snapshot dump,
  // out-of-band, NVMe repair, platform security and manufacturing pages.
#define ADQ_GET(name, T, rec, off, width, shift, mask, kind, log) int32_t name(T* out) override;
#define ADQ_IS(name, rec, off, shift, mask, kind, fail, log) int32_t name() override;
#define ADQ_SET(name, T, rec, off, width, shift, mask, kind, log) int32_t name(T value) override;
#define ADQ_SETP(name, T, rec, off, width, shift, mask, kind, log) int32_t name(T* value) override;
#define ADQ_OP(name, params, args) int32_t name params override;
#include "tolmar/model/AdapterQueries.def"
  // One field of a cached record, as the query list describes it.
  struct QueryField;
  // Text of a PHY link-rate code ("N/A" for codes without one).
  const char* GetSASPhyLinkSpeed(uint8_t code);
  // --- (end of queries and commands)

  // --- Foreign configurations, adding and committing virtual drives, spin-up.
  // --- (end of configuration)

 private:
  // --- State of the properties and settings (cached records, change flags).
  bool ctrlPropChanged_ = false;
  bool ctrlPropExtChanged_ = false;
  bool biosDataChanged_ = false;
  uint8_t eventLogInfo_[20] = {};
  // A direct command with all three mailbox words.
  int32_t sendDcmdMbox(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                       void* buffer, uint32_t length);
  template <class T>
  int32_t propGet(const char* name, size_t offset, T* out);
  template <class T>
  int32_t propSet(const char* name, size_t offset, T value);
  template <class T>
  int32_t propBitGet(const char* name, size_t byte, int bit, T* out);
  int32_t propBitSet(const char* name, size_t byte, int bit, uint32_t value);
  // The record's text up to its first NUL, within [offset, offset + room).
  int32_t infoText(const char* name, size_t offset, size_t room, std::string* out);
  int32_t imageVersion(const char* name, const char* key, std::string* out);
  // Reads and changes one setting of the cached BIOS data record.
  int32_t biosGet(const char* name, uint8_t (*rule)(uint8_t), size_t offset, uint8_t* out);
  int32_t biosSet(const char* name, uint8_t (*rule)(uint8_t), size_t offset, uint8_t value);
  int32_t setBootDevice(const char* name, uint16_t device, uint8_t kind);
  // Patrol-read and consistency-check records: one field changed on fresh
  // properties and written at once; the held schedule written back; the
  // 16-byte status records.
  int32_t setPrField(const char* name, size_t offset, size_t width, uint32_t value);
  int32_t getPrStatus(uint8_t* status16);
  int32_t setCcScProperties();
  int32_t getCcScStatus(uint8_t* status16);
  // Mux record (5 bytes), connector list (168) and PHY connection list (392),
  // each read once; a PHY entry by index, or null for an index the list
  // does not hold.
  std::vector<uint8_t> muxInfo_;
  bool muxChanged_ = false;
  std::vector<uint8_t> connectors_;
  std::vector<uint8_t> phyConnections_;
  int32_t getMuxInfo();
  int32_t getConnectors();
  int32_t getAllPhyConnections();
  int32_t phyEntry(uint32_t phy, common::ByteView* entry);
  // One configuration-page request (request head and page) sent in place.
  int32_t sendConfigPage(std::vector<uint8_t>& request);
  int32_t getConfigPageHeader(uint32_t pageType, uint32_t extPageType, uint32_t pageNumber,
                              uint32_t pageAddress, uint8_t* header4);

 public:
  // Byte of the manufacturing configuration record (0 when not read).
  uint8_t mfcByte(size_t offset) const { return offset < mfcData_.size() ? mfcData_[offset] : 0; }

 private:
  // --- (end of properties and settings)

  // --- State of the queries and commands.
  // One field of a cached record (see AdapterQueries.def).
  int32_t loadQueryRecord(const QueryField& f, std::vector<uint8_t>** record);
  int32_t readQueryField(const QueryField& f, uint64_t* value);
  int32_t answerQueryField(const QueryField& f);
  int32_t writeQueryField(const QueryField& f, uint64_t value);
  void logQueryExit(const QueryField& f, uint64_t value);
  // A direct command with its twelve mailbox bytes; the mailbox as the
  // controller left it comes back in mboxOut when asked for.
  int32_t sendFrame(uint32_t opcode, const uint8_t (&mbox)[12], void* buffer, uint32_t length,
                    uint8_t (*mboxOut)[12] = nullptr);
  // Reads a list whose first read gives its count (the second read asks for
  // header + count x entry bytes).
  int32_t readCountedList(const char* name, uint32_t opcode, const uint8_t (&mbox)[12],
                          uint32_t firstLength, uint32_t header, uint32_t entry,
                          std::vector<uint8_t>* out);
  // The component-version object of one image list.
  static json::Object imageVersions(const std::vector<uint8_t>& list);
  int32_t autoConfigRequest(uint32_t request, uint8_t target, uint8_t selector, uint8_t* record16);
  int32_t readPersonality(uint8_t* record24);
  int32_t readConfigPage(const char* name, uint8_t action, uint8_t extPageType, uint8_t pageNumber,
                         uint32_t pageAddress, uint32_t length, uint8_t* page);
  // --- (end of queries and commands)

  struct Record;
  int32_t cachedRead(std::vector<uint8_t>& field, uint32_t opcode, size_t size, const char* name);
  int32_t sendDcmd(uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length);
  int32_t readImageList(uint8_t selector, std::vector<uint8_t>* list, uint32_t* count,
                        bool sizeIsBytes);

  std::vector<uint8_t> ctrlInfo_;
  std::shared_ptr<SharedCtrlInfo> sharedInfo_;  // may be null
  std::vector<uint8_t> ctrlProp_;
  std::vector<uint8_t> ctrlPropExt_;
  std::vector<uint8_t> ccScProperties_;
  std::vector<uint8_t> ccScPropertiesExt_;
  std::vector<uint8_t> prProperties_;
  std::vector<uint8_t> prPropertiesExt_;
  std::vector<uint8_t> mfcData_;
  std::vector<uint8_t> batteryInfo_;
  std::vector<uint8_t> batteryCapacityInfo_;
  std::vector<uint8_t> batteryDesignInfo_;
  std::vector<uint8_t> bbuProperties_;
  std::vector<uint8_t> biosData_;
  std::vector<uint8_t> activeImages_;
  std::vector<uint8_t> backupImages_;
  std::vector<uint8_t> pendingImages_;
  uint32_t pendingImageCount_ = 0;
  uint32_t configAllowedOps_ = 0;
};

// A controller time (seconds since 2000-01-01 local time) as
// "MM/DD/YYYY, hh:mm:ss".
std::string formatControllerTime(uint32_t seconds);
// The host's present local time in the same form.
std::string formatHostTime();
// A packed manufacturing date (day bits 0-4, month 5-8, year 9-15) as "MM/DD/YY".
std::string formatPackedDate(uint16_t packed);

}  // namespace tolmar
