// An enclosure services device (SCSI type 13) that speaks the SES-2
// diagnostic pages: it keeps the pages the back end reads for it, decodes
// them into element children, answers the fan, power, temperature and
// speaker queries, numbers drive slots, places drives into them and
// composes the control pages for alarm and identify.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "velkor/model/AdapterEnums.h"
#include "velkor/model/ExpanderInfo.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/support/Buffer.h"
#include "velkor/support/Ret.h"

class SESElement;
class SESDevice;
class SESArrayDevice;
class SESDeviceSAS;
class SESArrayDeviceSAS;
class SimpleXmlParser;

// One type descriptor header of the configuration page.
struct CRVN_SES_TYPE_DESCRIPTOR_HEADER {
  uint8_t elementType = 0;
  uint8_t numberOfPossibleElements = 0;
  uint8_t subenclosureIdentifier = 0;
  uint8_t typeDescriptorTextLength = 0;
};

enum EnumSESPageCodes : int32_t {
  SES_PAGE_SUPPORTED = 0x00,
  SES_PAGE_CONFIGURATION = 0x01,
  SES_PAGE_CONTROL_STATUS = 0x02,
  SES_PAGE_STRING = 0x04,
  SES_PAGE_ELEMENT_DESCRIPTOR = 0x07,
  SES_PAGE_ADDITIONAL_STATUS = 0x0A,
  SES_PAGE_DOWNLOAD_MICROCODE = 0x0E,
};

// What an enclosure firmware download carries.
enum EnumSES2EnclosureUpgradeType : int32_t {
  SES2_UPGRADE_EXPANDER_FIRMWARE = 1,
  SES2_UPGRADE_MANUFACTURING_IMAGE = 2,
  SES2_UPGRADE_CPLD_IMAGE = 3,
};

class SES2EnclosureDevice : public PhysicalDevice {
 public:
  SES2EnclosureDevice();
  SES2EnclosureDevice(Adapter* adapter, Channel* channel, uint64_t deviceID, const char* vendor,
                      const char* model, const char* serialNumber, const char* firmwareLevel,
                      EnumPhysicalDeviceState state, const char* fruNumber);
  SES2EnclosureDevice(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
  // Takes the pages, flags, slot method, identity and paths of the source;
  // no elements, slot descriptors or headers.
  SES2EnclosureDevice(const SES2EnclosureDevice& other);
  SES2EnclosureDevice& operator=(const SES2EnclosureDevice&) = delete;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SES2EnclosureDevice"; }
  const char* serializedName() const override { return "SESEnclosureDevice"; }
  void writeTo(Writer* writer) const override;
  void addChild(RaidObject* child) override;
  void addChild(RaidObject* child, unsigned long index) override;
  void descendantAdded(RaidObject* descendant) override;
  Ret upgradeFirmware(const char* path, bool flag) override;

  // Control pages and the enclosure's firmware download.
  virtual Ret setAlarmState(EnumAlarmState state);
  virtual Ret blinkElement(bool on, SESElement& element);
  // Enclosure firmware download and configuration mode: not supported by
  // the model (-1); the back end overrides what its enclosures can do.
  virtual Ret upgradeSES2EnclosureFirmware(const char* path, EnumSES2EnclosureUpgradeType type,
                                           unsigned long chunkSize, unsigned char mode);
  virtual Ret setConfigurationMode(unsigned int mode);
  // Reading an enclosure image file and the expander and CPLD downloads are
  // the back end's (the model answers -1).
  virtual Ret readSESFirmwareFile(const char* path, Buffer& buffer);
  virtual Ret upgradeSASExpanderFirmware(const char* path, unsigned long chunkSize, uint8_t mode,
                                         uint8_t bufferId);
  virtual Ret upgradeSASExpanderCPLDImage(const char* path, unsigned long chunkSize);
  virtual Ret quiesceForDownload(bool before);
  virtual Ret sendDownloadMicrocodeControlPage(uint8_t subenclosure, uint8_t mode, uint8_t bufferId,
                                               uint32_t offset, uint32_t totalLength, Buffer& data);
  virtual Ret getDownloadMicrocodeStatusPage(Buffer& page);
  virtual Ret getDownloadMicrocodeStatus(uint8_t subenclosure, uint8_t& status,
                                         uint8_t& additionalStatus);
  virtual Ret sendDiagnosticPage(EnumSESPageCodes code, const uint8_t* bytes, uint32_t length);
  virtual void build(SimpleXmlParser& parser);
  Ret setElementControlBytes(SESElement& element, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
  Ret setControlBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
  // The two enclosure download procedures, chosen by upgradeFirmware from the
  // enclosure's product identification: a single image of less than 1 MiB
  // in 512-byte packets, or the three images of a target flash image file in
  // 256-byte packets. The flag is not used.
  Ret flashTobrin(const char* path, bool flag);
  Ret flashQuillaJBOD(const char* path, bool flag);
  static constexpr const char* kSingleImageProduct = "TOBRIN";
  static constexpr const char* kImageSetProduct = "QUILLA JBOD";
  static constexpr const char* kImageSetProductMixedCase = "Quilla JBOD";
  static bool isImageSetProduct(const char* model);

  // Pages, as the back end reads them.
  void setSupportedDiagnosticPages(const Buffer& page);
  void setConfigurationPage(const Buffer& page);
  void setStatusPage(const Buffer& page);
  void setStatusPage2(const Buffer& page);
  void setElementDescriptorPage(const Buffer& page);
  void setDeviceElementStatusPage(const Buffer& page);
  void setDeviceDownloadMicrocodeStatus(const Buffer& page);
  bool supportsDiagnosticPage(uint8_t code) const;
  // Decodes the held pages into element children.
  void initSESData();
  void determineSlotIDMethod();
  void makeEnclosureKey();
  static bool isValidWWN(const char* text);
  void setHardDriveLocationMap(uint64_t enclosureID);
  uint64_t getDeviceIndexForDrive(const PhysicalDevice* drive) const;
  uint64_t getArrayDeviceIndexForDrive(const PhysicalDevice* drive) const;

  // Queries over the elements.
  unsigned getFanCount() const { return countOfType(3); }
  unsigned getPowerSupplyCount() const { return countOfType(2); }
  unsigned getTempSensorCount() const { return countOfType(4); }
  uint64_t getFanStatus(unsigned short i) const { return statusCode(3, i); }
  uint64_t getPowerSupplyStatus(unsigned short i) const { return statusCode(2, i); }
  uint64_t getTempSensorStatus(unsigned short i) const { return statusCode(4, i); }
  uint64_t getFanSpeed(unsigned short i) const;
  uint64_t getCelciusTemperature(unsigned short i) const;
  bool isTempOutOfRange() const;
  uint64_t getSpeakerStatus() const;

  bool getHavePage0() const { return havePage0_; }
  bool getHavePage1() const { return havePage1_; }
  bool getHavePage2() const { return havePage2_; }
  bool getHavePage4() const { return havePage4_; }
  bool getHavePage7() const { return havePage7_; }
  bool getHavePage10() const { return havePage10_; }
  bool getHavePage0E() const { return havePage0E_; }
  bool isSESDataValid() const { return sesDataValid_; }
  bool getKnowSlotIDMethod() const { return knowSlotIDMethod_; }
  bool getUseSASArrayDeviceElementBayNumbers() const { return useSASArrayBays_; }
  bool getUseSASDeviceElementBayNumbers() const { return useSASDeviceBays_; }
  bool getUseArrayDeviceElementDescriptors() const { return useArrayDescriptors_; }
  bool getUseDeviceElementDescriptors() const { return useDeviceDescriptors_; }
  bool getUseDeviceElementSlotAddresses() const { return useSlotAddresses_; }
  uint32_t getMaximumSlots() const { return maximumSlots_; }
  const char* getEnclosureLogicalID() const { return enclosureLogicalID_; }
  const char* getEnclosureKey() const { return enclosureKey_; }
  uint32_t getEnclosureID() const { return enclosureID_; }
  void setEnclosureID(uint32_t id) { enclosureID_ = id; }
  uint32_t getConnectorID() const { return connectorID_; }
  void setConnectorID(uint32_t id) { connectorID_ = id; }
  std::vector<int32_t> getConnectorIDVec() const { return connectorIDs_; }
  void addConnectorID(int32_t id) { connectorIDs_.push_back(id); }
  const char* getConnectorName() const { return connectorName_.c_str(); }
  void setConnectorName(const char* t) { connectorName_ = t ? t : ""; }
  std::vector<uint8_t> getSupportedPages() const { return supportedPages_; }
  std::vector<CRVN_SES_TYPE_DESCRIPTOR_HEADER> getTypeDescriptorHeaders() const { return headers_; }
  std::vector<std::string> getTypeDescriptorTexts() const { return headerTexts_; }
  size_t getNumberOfElementTypesSupported() const { return headers_.size(); }
  std::vector<uint64_t> getSlotDescriptors() const { return slotDescriptors_; }
  uint64_t getStartingSlotNumber() const {
    return slotDescriptors_.empty() ? 0 : slotDescriptors_.front();
  }
  Buffer& getSESImageBuffer() { return imageBuffer_; }
  size_t getNumSESElements() const { return elements_.size(); }
  SESElement* getSESElement(size_t i) const {
    return i < elements_.size() ? elements_[i] : nullptr;
  }
  size_t getNumOtherSESElements() const { return others_.size(); }
  size_t getNumSESDevices() const { return devices_.size(); }
  size_t getNumSESArrayDevices() const { return arrayDevices_.size(); }
  size_t getNumSESDevicesSAS() const { return devicesSas_.size(); }
  SESDeviceSAS* getSESDeviceSAS(size_t i) const {
    return i < devicesSas_.size() ? devicesSas_[i] : nullptr;
  }
  size_t getNumSESArrayDevicesSAS() const { return arrayDevicesSas_.size(); }
  SESArrayDeviceSAS* getSESArrayDeviceSAS(size_t i) const {
    return i < arrayDevicesSas_.size() ? arrayDevicesSas_[i] : nullptr;
  }

  // The expanders seen through the enclosure; the enclosure owns the records.
  void addExpander(_Expander_Info* info) { expanders_.emplace_back(info); }
  void clearExpanders() { expanders_.clear(); }
  std::vector<_Expander_Info*> getExpanderListInfo() const {
    std::vector<_Expander_Info*> list;
    for (const auto& e : expanders_) list.push_back(e.get());
    return list;
  }

  // The same lists under their other names.
  size_t getNumElements() const { return getNumSESElements(); }
  SESElement* getElement(size_t i) const { return getSESElement(i); }
  SESElement* getOtherSESElement(size_t i) const {
    return i < others_.size() ? others_[i] : nullptr;
  }
  size_t getNumOtherElements() const { return getNumOtherSESElements(); }
  SESElement* getOtherElement(size_t i) const { return getOtherSESElement(i); }
  SESDevice* getSESDevice(size_t i) const { return i < devices_.size() ? devices_[i] : nullptr; }
  size_t getNumDevices() const { return getNumSESDevices(); }
  SESDevice* getDevice(size_t i) const { return getSESDevice(i); }
  SESArrayDevice* getSESArrayDevice(size_t i) const {
    return i < arrayDevices_.size() ? arrayDevices_[i] : nullptr;
  }
  size_t getNumArrayDevices() const { return getNumSESArrayDevices(); }
  SESArrayDevice* getArrayDevice(size_t i) const { return getSESArrayDevice(i); }
  size_t getNumSESDeviceSAS() const { return getNumSESDevicesSAS(); }
  size_t getNumDeviceSAS() const { return getNumSESDevicesSAS(); }
  size_t getNumDevicesSAS() const { return getNumSESDevicesSAS(); }
  SESDeviceSAS* getDeviceSAS(size_t i) const { return getSESDeviceSAS(i); }
  size_t getNumSESArrayDeviceSAS() const { return getNumSESArrayDevicesSAS(); }
  size_t getNumArrayDeviceSAS() const { return getNumSESArrayDevicesSAS(); }
  size_t getNumArrayDevicesSAS() const { return getNumSESArrayDevicesSAS(); }
  SESArrayDeviceSAS* getArrayDeviceSAS(size_t i) const { return getSESArrayDeviceSAS(i); }

  bool getIsDirectAttached() const { return isDirectAttached; }
  bool getHasDualDomainPath() const { return hasDualDomainPath; }
  const char* getActivePath() const { return activePath.c_str(); }
  const char* getRedundantPath() const { return redundantPath.c_str(); }
  uint32_t getSEPDeviceNumber() const { return sepDeviceNumber; }
  // Copies of the pages as they were read.
  Buffer getConfigurationPage() const { return configurationPage_; }
  Buffer getStatusPage() const { return statusPage_; }
  Buffer getStatusPage2() const { return statusPage2_; }
  Buffer getElementDescriptorPage() const { return elementDescriptorPage_; }
  Buffer getPage0E() const { return page0E_; }

  std::string activePath = "Not Available";
  std::string redundantPath = "Not Available";
  uint32_t sepDeviceNumber = 0x7FFFFFFF;
  bool hasDualDomainPath = false;
  bool isDirectAttached = false;

 protected:
  // The vendor whose enclosures carry the page quirks, and its products.
  virtual bool quirkVendor() const;
  unsigned countOfType(int type) const;
  uint64_t statusCode(int type, unsigned short index) const;
  const SESElement* nthOfType(int type, unsigned short index) const;
  bool decodeElements();
  // Sends one packet of an image and reads the download status after it: a
  // download error of the enclosure gives -10 with the status byte.
  Ret sendDownloadPacket(uint8_t bufferId, uint32_t offset, uint32_t total, const uint8_t* bytes,
                         uint32_t count);
  // Reads the download status again while the enclosure is updating its
  // non-volatile storage, once a second and for five minutes at most (-7).
  Ret waitWhileUpdating(uint8_t& status);

  bool useSASArrayBays_ = false, useSASDeviceBays_ = false, useArrayDescriptors_ = false,
       useDeviceDescriptors_ = false, useSlotAddresses_ = false, knowSlotIDMethod_ = false;
  uint32_t enclosureID_ = 0x7FFFFFFF;
  char enclosureLogicalID_[17] = {};
  Buffer imageBuffer_;
  uint32_t maximumSlots_ = 0;
  uint32_t connectorID_ = 0x7FFFFFFF;
  std::vector<SESElement*> elements_, others_;
  std::vector<SESDevice*> devices_;
  std::vector<SESArrayDevice*> arrayDevices_;
  std::vector<SESDeviceSAS*> devicesSas_;
  std::vector<SESArrayDeviceSAS*> arrayDevicesSas_;
  std::vector<int32_t> connectorIDs_;
  std::string connectorName_ = "Not Applicable";
  std::vector<uint64_t> slotDescriptors_;
  bool sesDataValid_ = false;
  bool havePage0_ = false, havePage1_ = false, havePage2_ = false, havePage4_ = false,
       havePage7_ = false, havePage10_ = false, havePage0E_ = false;
  Buffer configurationPage_, statusPage_, statusPage2_, elementDescriptorPage_,
      deviceElementStatusPage_, page0E_;
  char enclosureKey_[24] = {};
  std::vector<uint8_t> supportedPages_;
  std::vector<CRVN_SES_TYPE_DESCRIPTOR_HEADER> headers_;
  std::vector<std::string> headerTexts_;
  uint64_t nextItemId_ = 0;
  std::vector<std::unique_ptr<_Expander_Info>> expanders_;
};
