// Decoding the SES pages of an enclosure into its elements, numbering its
// slots and placing the controller's drives into them. Every read of a page
// is bounded by the buffer and by the page's own length; a page that is too
// short ends the decoding with the data marked not valid.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/ByteView.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/model/SESElement.h"

namespace {

// A page held in a buffer, read within min(buffer length, page length).
class PageView {
 public:
  // lengthField: the page carries its length - 4 in bytes 2-3.
  PageView(const Buffer& b, bool lengthField) : bytes_(b.getData(), b.getLength()) {
    if (lengthField && bytes_.size() >= 4) {
      const uint64_t declared = uint64_t{*bytes_.u16be(2)} + 4;
      if (declared < bytes_.size()) bytes_ = bytes_.within(0, declared);
    }
  }
  bool has(uint64_t offset, uint64_t count) const { return bytes_.has(offset, count); }
  uint8_t at(uint64_t i) const { return bytes_.u8(i).value_or(0); }
  uint32_t u32le(uint64_t i) const { return bytes_.u32le(i).value_or(0); }
  uint16_t u16be(uint64_t i) const { return bytes_.u16be(i).value_or(0); }
  const uint8_t* ptr(uint64_t i) const { return bytes_.data() + i; }
  uint64_t size() const { return bytes_.size(); }

 private:
  common::ByteView bytes_;
};

std::string trimmedField(const PageView& p, uint64_t offset, uint64_t length) {
  std::string s(reinterpret_cast<const char*>(p.ptr(offset)), length);
  size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string hexAddress(const uint8_t* bytes) {
  char text[17];
  for (int i = 0; i < 8; ++i) std::snprintf(text + 2 * i, 3, "%02X", bytes[i]);
  return text;
}

// The slot number a descriptor names: the number right after the first of
// "slot ", "bay " or "disk #" in its lower-cased first 24 characters.
bool slotNumberOf(const std::string& descriptor, uint64_t& number, size_t cut) {
  std::string text = descriptor.substr(0, cut);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t best = std::string::npos, keyLength = 0;
  for (const char* key : {"slot ", "bay ", "disk #"}) {
    size_t p = text.find(key);
    if (p != std::string::npos && p < best) {
      best = p;
      keyLength = std::strlen(key);
    }
  }
  if (best == std::string::npos) return false;
  size_t p = best + keyLength;
  if (p >= text.size() || !std::isdigit(static_cast<unsigned char>(text[p]))) return false;
  number = 0;
  while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
    number = number * 10 + static_cast<uint64_t>(text[p++] - '0');
  return true;
}

bool samePhys(const std::vector<SASPhy*>& elementPhys, const PhysicalDevice* drive) {
  for (size_t i = 0; i < drive->getNumSASPhys(); ++i) {
    const SASPhy* dp = drive->getSASPhy(i);
    if (!dp) continue;
    for (const SASPhy* ep : elementPhys)
      if (std::strncmp(dp->SASaddress, ep->SASaddress, 16) == 0 && dp->SASaddress[0]) return true;
  }
  return false;
}

}  // namespace

void SES2EnclosureDevice::setSupportedDiagnosticPages(const Buffer& page) {
  supportedPages_.clear();
  if (page.getLength() <= 4 || page.getByte(0) != SES_PAGE_SUPPORTED) return;
  PageView p(page, true);
  for (uint64_t i = 4; i < p.size(); ++i) supportedPages_.push_back(p.at(i));
  havePage0_ = true;
}

bool SES2EnclosureDevice::supportsDiagnosticPage(uint8_t code) const {
  for (uint8_t c : supportedPages_)
    if (c == code) return true;
  return false;
}

void SES2EnclosureDevice::setConfigurationPage(const Buffer& page) {
  if (page.getLength() == 0 || page.getByte(0) != SES_PAGE_CONFIGURATION) return;
  configurationPage_ = page;
  headers_.clear();
  headerTexts_.clear();
  PageView p(page, true);
  if (!p.has(0, 44)) return;  // too short for the primary descriptor's identity
  setVendor(trimmedField(p, 20, 8).c_str());
  setModel(trimmedField(p, 28, 16).c_str());
  if (quirkVendor() && p.has(48, 8)) {
    setWWN0(p.u32le(48));
    setWWN1(p.u32le(52));
  }
  std::snprintf(enclosureLogicalID_, sizeof enclosureLogicalID_, "%s",
                hexAddress(p.ptr(12)).c_str());
  unsigned secondaries = p.at(1);
  uint64_t offset = 8;
  unsigned types = 0;
  for (unsigned i = 0; i <= secondaries; ++i) {
    if (!p.has(offset, 4)) return;
    uint64_t length = p.at(offset + 3) + 4ULL;
    if (!p.has(offset, length)) return;
    types += p.at(offset + 2);
    offset += length;
  }
  if (!p.has(offset, 4ULL * types)) return;
  std::vector<CRVN_SES_TYPE_DESCRIPTOR_HEADER> headers;
  for (unsigned i = 0; i < types; ++i, offset += 4) {
    CRVN_SES_TYPE_DESCRIPTOR_HEADER h;
    h.elementType = p.at(offset);
    h.numberOfPossibleElements = p.at(offset + 1);
    h.subenclosureIdentifier = p.at(offset + 2);
    h.typeDescriptorTextLength = p.at(offset + 3);
    if (h.elementType == 0x17) maximumSlots_ = h.numberOfPossibleElements;
    headers.push_back(h);
  }
  for (const auto& h : headers) {
    if (!p.has(offset, h.typeDescriptorTextLength)) break;  // texts are optional decoration
    if (h.typeDescriptorTextLength)
      headerTexts_.emplace_back(reinterpret_cast<const char*>(p.ptr(offset)),
                                h.typeDescriptorTextLength);
    offset += h.typeDescriptorTextLength;
  }
  headers_ = std::move(headers);
  havePage1_ = true;
}

void SES2EnclosureDevice::setStatusPage(const Buffer& page) {
  if (page.getLength() == 0 || page.getByte(0) != SES_PAGE_CONTROL_STATUS) return;
  statusPage_ = page;
  havePage2_ = true;
}

void SES2EnclosureDevice::setStatusPage2(const Buffer& page) {
  if (page.getLength() == 0 || page.getByte(0) != SES_PAGE_STRING) return;
  statusPage2_ = page;
  havePage4_ = true;
  PageView p(page, true);
  if (quirkVendor() && p.has(105, 10)) {
    char serial[11] = {};
    std::memcpy(serial, p.ptr(105), 10);
    setSerialNumber(serial);
  }
}

void SES2EnclosureDevice::setElementDescriptorPage(const Buffer& page) {
  if (page.getLength() == 0 || page.getByte(0) != SES_PAGE_ELEMENT_DESCRIPTOR) return;
  elementDescriptorPage_ = page;
  havePage7_ = true;
}

void SES2EnclosureDevice::setDeviceElementStatusPage(const Buffer& page) {
  if (page.getLength() == 0 || page.getByte(0) != SES_PAGE_ADDITIONAL_STATUS) return;
  deviceElementStatusPage_ = page;
  havePage10_ = true;
}

void SES2EnclosureDevice::setDeviceDownloadMicrocodeStatus(const Buffer& page) {
  if (page.getLength() == 0 || page.getByte(0) != SES_PAGE_DOWNLOAD_MICROCODE) return;
  page0E_ = page;
  havePage0E_ = true;
}

void SES2EnclosureDevice::initSESData() {
  if (!havePage2_) return;
  sesDataValid_ = decodeElements();
}

bool SES2EnclosureDevice::decodeElements() {
  if (!havePage1_) return false;
  PageView status(statusPage_, true);
  PageView descriptors(elementDescriptorPage_, true);
  PageView additional(deviceElementStatusPage_, true);
  uint64_t s = 8, d = 8, a = 8;
  bool useDescriptors = havePage7_;
  // The next element descriptor's text, or empty once they run out.
  auto nextDescriptor = [&]() -> std::string {
    if (!useDescriptors) return "";
    if (!descriptors.has(d, 4)) {
      useDescriptors = false;
      return "";
    }
    uint64_t length = descriptors.u16be(d + 2);
    if (!descriptors.has(d + 4, length)) {
      useDescriptors = false;
      return "";
    }
    std::string text(reinterpret_cast<const char*>(descriptors.ptr(d + 4)), length);
    d += 4 + length;
    return text;
  };

  for (size_t hi = 0; hi < headers_.size(); ++hi) {
    const int type = headers_[hi].elementType;
    const unsigned count = headers_[hi].numberOfPossibleElements;
    if (!status.has(s, 4)) return false;
    s += 4;
    nextDescriptor();  // the type's overall descriptor
    if (havePage10_ && additional.at(a + 1) == 2 && additional.has(a, 4)) a += 4;
    for (unsigned e = 0; e < count; ++e) {
      if (!status.has(s, 4)) return false;
      uint64_t raw = status.u32le(s);
      s += 4;
      std::string text = nextDescriptor();
      for (unsigned char c : text)
        if (c < 0x20 || c > 0x7F) {
          text = "Unknown";
          break;
        }
      std::unique_ptr<SESElement> element;
      if (type == 0x17) {
        element = std::make_unique<SESArrayDevice>(raw, text.c_str(), 15);
      } else if (type == 1) {
        element = std::make_unique<SESDevice>(raw, text.c_str(), 15);
      } else if (type != 0x83) {
        element = std::make_unique<SESElement>(raw, text.c_str(), type);
      }
      if (havePage10_ && (type == 1 || type == 0x17)) {
        if (!additional.has(a, 2)) return false;
        uint64_t length = additional.at(a + 1) + 2ULL;
        if (!additional.has(a, length)) return false;
        uint8_t b0 = additional.at(a);
        if ((b0 & 0x0F) == 6) {
          SESSasDetails sas;
          uint64_t phyStart;
          if (!(b0 & 0x10)) {
            if (length < 4) return false;
            sas.numPhys = additional.at(a + 2);
            sas.notAllPhys = additional.at(a + 3) & 1;
            phyStart = a + 4;
          } else {
            if (length < 8) return false;
            sas.eip = true;
            sas.invalid = (b0 & 0x80) != 0;
            sas.elementIndex = additional.at(a + 3);
            sas.numPhys = additional.at(a + 4);
            sas.notAllPhys = additional.at(a + 5) & 1;
            sas.descriptorType = additional.at(a + 5) >> 6;
            sas.bayNumber = additional.at(a + 7);
            phyStart = a + 8;
          }
          if (phyStart + 28ULL * sas.numPhys > a + length) return false;
          for (unsigned k = 0; k < 2 && k < sas.numPhys; ++k)
            std::memcpy(k == 0 ? sas.firstSasAddress : sas.secondSasAddress,
                        additional.ptr(phyStart + 28ULL * k + 12), 8);
          std::unique_ptr<SESElement> sasElement;
          if (type == 1) {
            auto x = std::make_unique<SESDeviceSAS>(raw, text.c_str(), 6);
            x->sas = sas;
            sasElement = std::move(x);
          } else {
            auto x = std::make_unique<SESArrayDeviceSAS>(raw, text.c_str(), 6);
            x->sas = sas;
            sasElement = std::move(x);
          }
          sasElement->headerIndex = static_cast<int>(hi);
          sasElement->indexInType = static_cast<int>(e);
          SESElement* added = sasElement.get();
          addChild(sasElement.release());
          for (unsigned k = 0; k < sas.numPhys; ++k) {
            uint64_t pd = phyStart + 28ULL * k;
            auto phy = std::make_unique<SASPhy>();
            phy->getAddr2().setSASPhyID(additional.at(pd + 20));
            phy->setSASaddress(hexAddress(additional.ptr(pd + 12)).c_str());
            phy->setAttachedSASaddress(hexAddress(additional.ptr(pd + 4)).c_str());
            phy->hwMinPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(9);
            phy->hwMaxPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(9);
            added->addChild(phy.release());
          }
          element.reset();
        }
        a += length;
      }
      if (element) {
        element->headerIndex = static_cast<int>(hi);
        element->indexInType = static_cast<int>(e);
        addChild(element.release());
      }
    }
  }
  return true;
}

void SES2EnclosureDevice::determineSlotIDMethod() {
  if (knowSlotIDMethod_) return;
  useSASArrayBays_ = useSASDeviceBays_ = useArrayDescriptors_ = useDeviceDescriptors_ =
      useSlotAddresses_ = false;
  auto chosen = [&](size_t expected) {
    return !slotDescriptors_.empty() && slotDescriptors_.size() == expected;
  };
  slotDescriptors_.clear();
  for (SESArrayDeviceSAS* e : arrayDevicesSas_)
    if (e->sas.eip) slotDescriptors_.push_back(e->sas.bayNumber);
  if (chosen(arrayDevicesSas_.size())) {
    useSASArrayBays_ = knowSlotIDMethod_ = true;
    return;
  }
  slotDescriptors_.clear();
  for (SESDeviceSAS* e : devicesSas_)
    if (e->sas.eip) slotDescriptors_.push_back(e->sas.bayNumber);
  if (chosen(devicesSas_.size())) {
    useSASDeviceBays_ = knowSlotIDMethod_ = true;
    return;
  }
  slotDescriptors_.clear();
  uint64_t n;
  for (SESArrayDevice* e : arrayDevices_)
    if (slotNumberOf(e->getDescriptor(), n, 24)) slotDescriptors_.push_back(n);
  if (chosen(arrayDevices_.size())) {
    useArrayDescriptors_ = knowSlotIDMethod_ = true;
    return;
  }
  slotDescriptors_.clear();
  for (SESDevice* e : devices_)
    if (slotNumberOf(e->getDescriptor(), n, 24)) slotDescriptors_.push_back(n);
  if (chosen(devices_.size())) {
    useDeviceDescriptors_ = knowSlotIDMethod_ = true;
    return;
  }
  slotDescriptors_.clear();
  for (SESDevice* e : devices_) slotDescriptors_.push_back(e->getSlotAddress());
  if (chosen(devices_.size())) useSlotAddresses_ = true;
  knowSlotIDMethod_ = true;
}

void SES2EnclosureDevice::setHardDriveLocationMap(uint64_t enclosureID) {
  if (!knowSlotIDMethod_) determineSlotIDMethod();
  Adapter* adapter = getAdapter();
  if (!adapter) return;
  // The drives are collected once for all slot elements.
  std::vector<RaidObject*> drives;
  adapter->getChildren(drives, "HardDrive", true, true);
  uint64_t index = 0;
  for (SESElement* e : elements_) {
    const std::vector<SASPhy*>* phys = nullptr;
    uint64_t bay = 0x7FFFFFFF;
    if (e->isInstanceOf("SESDeviceSAS")) {
      phys = &static_cast<SESDeviceSAS*>(e)->getPhys();
      bay = static_cast<SESDeviceSAS*>(e)->sas.bayNumber;
    } else if (e->isInstanceOf("SESArrayDeviceSAS")) {
      phys = &static_cast<SESArrayDeviceSAS*>(e)->getPhys();
      bay = static_cast<SESArrayDeviceSAS*>(e)->sas.bayNumber;
    } else {
      continue;
    }
    for (RaidObject* o : drives) {
      auto* drive = static_cast<HardDrive*>(o);
      if (!samePhys(*phys, drive)) continue;
      uint64_t slot = index;
      uint64_t n;
      if (useSASArrayBays_ || useSASDeviceBays_) {
        slot = bay;
      } else if ((useArrayDescriptors_ || useDeviceDescriptors_) &&
                 slotNumberOf(e->getDescriptor(), n, std::string::npos)) {
        slot = n;
      }
      drive->setSlotID(slot);
      drive->setEnclosureID(enclosureID);
    }
    ++index;
  }
}

uint64_t SES2EnclosureDevice::getDeviceIndexForDrive(const PhysicalDevice* drive) const {
  if (!sesDataValid_ || !drive) return 0x7FFFFFFF;
  uint64_t found = 0x7FFFFFFF;
  for (size_t i = 0; i < devicesSas_.size(); ++i)
    if (samePhys(devicesSas_[i]->getPhys(), drive)) found = i;
  return found;
}

uint64_t SES2EnclosureDevice::getArrayDeviceIndexForDrive(const PhysicalDevice* drive) const {
  if (!sesDataValid_ || !drive) return 0x7FFFFFFF;
  uint64_t found = 0x7FFFFFFF;
  for (size_t i = 0; i < arrayDevicesSas_.size(); ++i)
    if (samePhys(arrayDevicesSas_[i]->getPhys(), drive)) found = i;
  return found;
}

bool SES2EnclosureDevice::isValidWWN(const char* text) {
  if (!text || !*text) return false;
  for (const char* p = text; *p; ++p)
    if (*p != '0') return true;
  return false;
}

void SES2EnclosureDevice::makeEnclosureKey() {
  std::snprintf(enclosureKey_, sizeof enclosureKey_, "%s", enclosureLogicalID_);
  if (!quirkVendor() || !getAdapter()) return;
  std::vector<RaidObject*> enclosures;
  getAdapter()->getChildren(enclosures, "SES2EnclosureDevice", true, true);
  for (RaidObject* o : enclosures) {
    auto* other = static_cast<SES2EnclosureDevice*>(o);
    if (other != this && enclosureLogicalID_[0] &&
        std::strcmp(other->enclosureLogicalID_, enclosureLogicalID_) == 0)
      return;
  }
  for (RaidObject* o : enclosures) {
    auto* other = static_cast<SES2EnclosureDevice*>(o);
    if (other != this && isValidWWN(other->getWWN()) &&
        std::strcmp(other->getWWN(), getWWN()) == 0) {
      std::snprintf(enclosureKey_, sizeof enclosureKey_, "%s", getWWN());
      return;
    }
  }
}
