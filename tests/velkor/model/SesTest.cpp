// SES page decoding, slot numbering, drive placement and control pages,
// against byte fixtures laid out as enclosures send them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ModelTestSupport.h"
#include "XmlCheck.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/model/SESElement.h"
#include "velkor/support/SimpleXmlParser.h"

namespace {

using Bytes = std::vector<uint8_t>;

Buffer buffer(const Bytes& b) { return Buffer(b.size(), b.data()); }

void setLength(Bytes& page) {
  size_t l = page.size() - 4;
  page[2] = static_cast<uint8_t>(l >> 8);
  page[3] = static_cast<uint8_t>(l);
}

struct TypeHeader {
  uint8_t type, count;
  std::string text;
};

Bytes configurationPage(const std::vector<TypeHeader>& types, const char* vendor = "VENDOR  ",
                        const char* product = "ENCLOSURE 24    ") {
  Bytes p(8, 0);
  p[0] = 0x01;
  p[1] = 0;     // no secondary subenclosures
  p[4] = 0x11;  // generation code
  p[7] = 0x22;
  Bytes d(48 - 8 + 4, 0);  // primary descriptor up to byte 55 of the page
  d[2] = static_cast<uint8_t>(types.size());
  d[3] = static_cast<uint8_t>(d.size() - 4);
  for (int i = 0; i < 8; ++i) d[4 + i] = static_cast<uint8_t>(0x50 + i);  // logical id
  std::memcpy(&d[12], vendor, 8);
  std::memcpy(&d[20], product, 16);
  p.insert(p.end(), d.begin(), d.end());
  for (const auto& t : types)
    p.insert(p.end(), {t.type, t.count, 0, static_cast<uint8_t>(t.text.size())});
  for (const auto& t : types) p.insert(p.end(), t.text.begin(), t.text.end());
  setLength(p);
  return p;
}

// Status elements: one overall and count elements per type, in order.
Bytes statusPage(const std::vector<Bytes>& elements) {
  Bytes p(8, 0);
  p[0] = 0x02;
  for (const Bytes& e : elements) p.insert(p.end(), e.begin(), e.end());
  setLength(p);
  return p;
}

Bytes descriptorPage(const std::vector<std::string>& texts) {
  Bytes p(8, 0);
  p[0] = 0x07;
  for (const std::string& t : texts) {
    p.insert(p.end(), {0, 0, static_cast<uint8_t>(t.size() >> 8), static_cast<uint8_t>(t.size())});
    p.insert(p.end(), t.begin(), t.end());
  }
  setLength(p);
  return p;
}

// One additional-element-status descriptor of a SAS slot with one phy.
Bytes sasSlot(bool eip, uint8_t bay, uint8_t addressLow) {
  Bytes d;
  if (eip) {
    d = {0x16, 0, 0, 0, 1, 0, 0, bay};
  } else {
    d = {0x06, 0, 1, 0};
  }
  Bytes phy(28, 0);
  for (int i = 0; i < 8; ++i) phy[4 + i] = static_cast<uint8_t>(0x50 + i);  // attached
  for (int i = 0; i < 7; ++i) phy[12 + i] = static_cast<uint8_t>(0x30 + i);
  phy[19] = addressLow;
  phy[20] = 0;
  d.insert(d.end(), phy.begin(), phy.end());
  d[1] = static_cast<uint8_t>(d.size() - 2);
  return d;
}

Bytes additionalPage(const std::vector<Bytes>& descriptors) {
  Bytes p(8, 0);
  p[0] = 0x0A;
  for (const Bytes& d : descriptors) p.insert(p.end(), d.begin(), d.end());
  setLength(p);
  return p;
}

// An enclosure that records the pages it would send.
class RecordingEnclosure : public SES2EnclosureDevice {
 public:
  Ret sendDiagnosticPage(EnumSESPageCodes code, const uint8_t* bytes, uint32_t length) override {
    sent.emplace_back(code, Bytes(bytes, bytes + length));
    return Ret(Ret::kSuccess);
  }
  Ret getDownloadMicrocodeStatusPage(Buffer& page) override {
    page = buffer(statusPageToServe);
    return Ret(Ret::kSuccess);
  }
  void setAdapter(Adapter* a) { adapter_ = a; }
  std::vector<std::pair<int, Bytes>> sent;
  Bytes statusPageToServe;
};

// Two device slots (SAS, one with EIP), a fan, a temperature sensor and an alarm.
struct Fixture {
  std::vector<TypeHeader> types = {{1, 2, "Slots"}, {3, 1, ""}, {4, 1, "Temp"}, {6, 1, ""}};
  Bytes config = configurationPage(types);
  Bytes status = statusPage({{0, 0, 0, 0},
                             {0x01, 0x07, 0, 0},
                             {0x01, 0x08, 0, 0},  // slots
                             {0, 0, 0, 0},
                             {0x01, 0x02, 0x0C, 0},  // fan
                             {0, 0, 0, 0},
                             {0x01, 0, 45, 0x08},  // sensor
                             {0, 0, 0, 0},
                             {0x01, 0, 0, 0x40}});  // alarm
  Bytes descriptors = descriptorPage({"", "Slot 01", "Bay 2", "", "Fan\x01", "", "T", "", "A"});
  Bytes additional = additionalPage({sasSlot(false, 0, 0xA1), sasSlot(true, 5, 0xA2)});

  void load(SES2EnclosureDevice& e) const {
    e.setSupportedDiagnosticPages(buffer({0, 0, 0, 4, 0x01, 0x02, 0x07, 0x0A}));
    e.setConfigurationPage(buffer(config));
    e.setStatusPage(buffer(status));
    e.setElementDescriptorPage(buffer(descriptors));
    e.setDeviceElementStatusPage(buffer(additional));
  }
};

}  // namespace

TEST(SesPages, DecodesElementsDescriptorsAndSasSlots) {
  RecordingEnclosure e;
  Fixture f;
  f.load(e);
  e.initSESData();
  ASSERT_TRUE(e.isSESDataValid());
  EXPECT_STREQ(e.getVendor(), "VENDOR");
  EXPECT_STREQ(e.getModel(), "ENCLOSURE 24");
  EXPECT_STREQ(e.getEnclosureLogicalID(), "5051525354555657");
  EXPECT_EQ(e.getNumberOfElementTypesSupported(), 4u);
  EXPECT_EQ(e.getTypeDescriptorTexts(), (std::vector<std::string>{"Slots", "Temp"}));
  EXPECT_TRUE(e.supportsDiagnosticPage(7));
  EXPECT_FALSE(e.supportsDiagnosticPage(0x0E));
  ASSERT_EQ(e.getNumSESDevicesSAS(), 2u);
  SESDeviceSAS* first = e.getSESDeviceSAS(0);
  EXPECT_STREQ(first->getDescriptor(), "Slot 01");
  EXPECT_EQ(first->getSlotAddress(), 7u);
  EXPECT_FALSE(first->sas.eip);
  EXPECT_EQ(first->sas.bayNumber, 0x7FFFFFFFu);
  ASSERT_EQ(first->getPhys().size(), 1u);
  EXPECT_STREQ(first->getPhys()[0]->SASaddress, "30313233343536A1");
  EXPECT_STREQ(first->getPhys()[0]->attachedSASaddress, "5051525354555657");
  SESDeviceSAS* second = e.getSESDeviceSAS(1);
  EXPECT_TRUE(second->sas.eip);
  EXPECT_EQ(second->sas.bayNumber, 5u);
  // Item ids follow page order; a phy takes its slot's item id.
  EXPECT_EQ(second->getAddr().getItemID(), 1u);
  EXPECT_EQ(second->getPhys()[0]->getAddr().getItemID(), 1u);
  EXPECT_EQ(e.getFanCount(), 1u);
  EXPECT_EQ(e.getFanSpeed(0), 5240u);
  EXPECT_EQ(e.getFanStatus(0), 1u);
  EXPECT_EQ(e.getCelciusTemperature(0), 25u);
  EXPECT_TRUE(e.isTempOutOfRange());
  EXPECT_EQ(e.getSpeakerStatus(), 3u);
  // A descriptor with a control byte reads "Unknown".
  bool unknownFan = false;
  for (size_t i = 0; i < e.getNumSESElements(); ++i)
    if (e.getSESElement(i)->getType() == 3)
      unknownFan = std::string(e.getSESElement(i)->getDescriptor()) == "Unknown";
  EXPECT_TRUE(unknownFan);
  e.deleteAllChildren();
}

TEST(SesPages, EmptyEnclosureAnswersUnknowns) {
  SES2EnclosureDevice e;
  EXPECT_EQ(e.getFanCount(), 0u);
  EXPECT_EQ(e.getFanStatus(0), 6u);
  EXPECT_EQ(e.getFanSpeed(0), 6u);
  EXPECT_EQ(e.getCelciusTemperature(0), 0x7FFFFFFFu);
  EXPECT_EQ(e.getSpeakerStatus(), 0u);
  e.setSupportedDiagnosticPages(buffer({0, 0, 0, 4}));
  EXPECT_FALSE(e.getHavePage0());
  e.setStatusPage(buffer({0x07, 0, 0, 0}));  // wrong page code: ignored
  EXPECT_FALSE(e.getHavePage2());
  e.initSESData();
  EXPECT_FALSE(e.isSESDataValid());
}

TEST(SesPages, TruncatedAndMalformedPagesNeverReadOutsideTheirBytes) {
  Fixture f;
  struct Damage {
    const char* what;
    Bytes Fixture::*page;
  };
  const Damage damages[] = {{"status", &Fixture::status},
                            {"descriptors", &Fixture::descriptors},
                            {"additional", &Fixture::additional},
                            {"configuration", &Fixture::config}};
  for (const Damage& d : damages) {
    const Bytes whole = f.*(d.page);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      // Cut the buffer, keeping the declared length (which now lies).
      Fixture damaged;
      damaged.*(d.page) = Bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
      RecordingEnclosure e;
      damaged.load(e);
      e.initSESData();
      // Element descriptors, the configuration's type texts and an absent
      // page are optional; a cut anywhere else ends the decoding.
      bool optional = d.page == &Fixture::descriptors ||
                      (d.page == &Fixture::additional && cut == 0) ||
                      (d.page == &Fixture::config && cut >= 68);
      EXPECT_EQ(e.isSESDataValid(), optional) << d.what << " cut at " << cut;
      e.deleteAllChildren();
    }
  }
  // A declared length far beyond the buffer, and a phy count beyond the
  // descriptor.
  Fixture lying;
  lying.status[2] = 0xFF;
  lying.additional[8 + 2] = 200;
  RecordingEnclosure e;
  lying.load(e);
  e.initSESData();
  EXPECT_FALSE(e.isSESDataValid());
  e.deleteAllChildren();
}

TEST(SesPages, MissingDescriptorPagesLeaveDescriptorsEmpty) {
  Fixture f;
  RecordingEnclosure e;
  e.setConfigurationPage(buffer(f.config));
  e.setStatusPage(buffer(f.status));
  e.initSESData();
  ASSERT_TRUE(e.isSESDataValid());
  EXPECT_EQ(e.getNumSESDevicesSAS(), 0u);
  EXPECT_EQ(e.getNumSESDevices(), 2u);
  EXPECT_STREQ(e.getSESElement(0)->getDescriptor(), "");
  e.deleteAllChildren();
}

TEST(SesPages, ConfigurationDetails) {
  SES2EnclosureDevice e;
  e.setConfigurationPage(buffer(configurationPage({{0x17, 24, ""}}, "        ")));
  EXPECT_TRUE(e.getHavePage1());
  EXPECT_STREQ(e.getVendor(), "");
  EXPECT_EQ(e.getMaximumSlots(), 24u);
  EXPECT_FALSE(SES2EnclosureDevice::isValidWWN(""));
  EXPECT_FALSE(SES2EnclosureDevice::isValidWWN("0000"));
  EXPECT_TRUE(SES2EnclosureDevice::isValidWWN("0500A0B8"));
}

TEST(SesSlots, NumberingMethods) {
  // Twelve array slots with bay numbers: the bay numbers are the slots.
  {
    SES2EnclosureDevice e;
    for (uint64_t i = 0; i < 12; ++i) {
      auto* s = new SESArrayDeviceSAS(0, "", 6);
      s->sas.eip = true;
      s->sas.bayNumber = i;
      e.addChild(s);
    }
    e.determineSlotIDMethod();
    EXPECT_TRUE(e.getUseSASArrayDeviceElementBayNumbers());
    EXPECT_EQ(e.getSlotDescriptors().size(), 12u);
    EXPECT_EQ(e.getStartingSlotNumber(), 0u);
    e.deleteAllChildren();
  }
  // One slot without EIP: bay numbers are not used.
  {
    SES2EnclosureDevice e;
    for (uint64_t i = 0; i < 3; ++i) {
      auto* s = new SESArrayDeviceSAS(0, "", 6);
      s->sas.eip = i != 1;
      s->sas.bayNumber = i;
      e.addChild(s);
    }
    e.determineSlotIDMethod();
    EXPECT_FALSE(e.getUseSASArrayDeviceElementBayNumbers());
    e.deleteAllChildren();
  }
  // Descriptors: the number after the first keyword, not every digit.
  {
    SES2EnclosureDevice e;
    e.addChild(new SESArrayDevice(0, "Disk #12 Bay 3", 15));
    e.addChild(new SESArrayDevice(0, "SLOT 4", 15));
    e.determineSlotIDMethod();
    EXPECT_TRUE(e.getUseArrayDeviceElementDescriptors());
    EXPECT_EQ(e.getSlotDescriptors(), (std::vector<uint64_t>{12, 4}));
    e.deleteAllChildren();
  }
}

TEST(SesSlots, DrivesArePlacedByTheirPhyAddresses) {
  Adapter a;
  auto* ch = new SASChannel(&a, 0, static_cast<EnumSpeed>(12));
  a.addChild(ch);
  auto* enclosure = new RecordingEnclosure;
  Fixture f;
  ch->addChild(enclosure);
  f.load(*enclosure);
  // The enclosure's adapter is the controller it was discovered on.
  auto* placed =
      new HardDrive(&a, ch, 1, 1000, PHYSICAL_DEVICE_READY, "V", "M", "S", "F", false,
                    static_cast<EnumHardDriveCacheMode>(0), false, false, false, "R", false);
  auto* other =
      new HardDrive(&a, ch, 2, 1000, PHYSICAL_DEVICE_READY, "V", "M", "S", "F", false,
                    static_cast<EnumHardDriveCacheMode>(0), false, false, false, "R", false);
  ch->addChild(placed);
  ch->addChild(other);
  auto* phy = new SASPhy;
  phy->setSASaddress("30313233343536A2");
  placed->addChild(phy);
  enclosure->setAdapter(&a);
  enclosure->initSESData();
  ASSERT_TRUE(enclosure->isSESDataValid());
  enclosure->setHardDriveLocationMap(7);
  // Only one slot reports a bay, so the slots are numbered by descriptor.
  EXPECT_TRUE(enclosure->getUseDeviceElementDescriptors());
  EXPECT_EQ(placed->getSlotID(), 2u);
  EXPECT_EQ(placed->getEnclosureID(), 7u);
  EXPECT_EQ(enclosure->getDeviceIndexForDrive(placed), 1u);
  EXPECT_EQ(enclosure->getDeviceIndexForDrive(other), 0x7FFFFFFFu);
  EXPECT_EQ(other->getEnclosureID(), 0x7FFFFFFFu);
  a.deleteAllChildren();
}

TEST(SesControl, PageLayoutAlarmAndIdentify) {
  RecordingEnclosure e;
  e.setConfigurationPage(buffer(configurationPage({{1, 1, ""}, {1, 3, ""}})));
  e.addChild(new SESDevice(0, "a", 15));
  // Two headers of the same type: elements decoded from the page carry their
  // own place, so the third slot of the second group is addressed right.
  auto* target = new SESDevice(0, "d", 15);
  target->headerIndex = 1;
  target->indexInType = 2;
  e.addChild(target);
  ASSERT_EQ(e.blinkElement(true, *target).GetReturnCode(), 0);
  ASSERT_EQ(e.sent.size(), 1u);
  const Bytes& page = e.sent[0].second;
  EXPECT_EQ(page.size(), 32u);
  EXPECT_EQ(page[0], 0x02);
  EXPECT_EQ(page[2], 0x00);
  EXPECT_EQ(page[3], 0x1C);
  EXPECT_EQ(page[4], 0x11);  // generation code
  size_t offset = 8 + 8 + 4 + 4 * 2;
  EXPECT_EQ(page[offset], 0x80);
  EXPECT_EQ(page[offset + 2], 0x02);
  for (size_t i = 8; i < page.size(); ++i)
    if (i != offset && i != offset + 2) {
      EXPECT_EQ(page[i], 0) << i;
    }

  // Without an alarm element the state cannot be set.
  EXPECT_EQ(e.setAlarmState(static_cast<EnumAlarmState>(3)).GetReturnCode(), -1);
  e.deleteAllChildren();

  RecordingEnclosure alarm;
  alarm.setConfigurationPage(buffer(configurationPage({{6, 1, ""}})));
  struct Case {
    int state;
    uint8_t b0, b3;
  };
  const Case cases[] = {{1, 0x80, 0},    {2, 0xA0, 0}, {3, 0x80, 0x40},
                        {4, 0x80, 0x02}, {5, 0x80, 0}, {9, 0x80, 0}};
  for (const Case& c : cases) {
    alarm.sent.clear();
    ASSERT_EQ(alarm.setAlarmState(static_cast<EnumAlarmState>(c.state)).GetReturnCode(), 0);
    const Bytes& p = alarm.sent.at(0).second;
    EXPECT_EQ(p[12], c.b0) << c.state;
    EXPECT_EQ(p[15], c.b3) << c.state;
  }
}

TEST(SesControl, ElementsBeyondThePageAreRefused) {
  RecordingEnclosure e;
  e.setConfigurationPage(buffer(configurationPage({{1, 1, ""}})));
  e.addChild(new SESDevice(0, "a", 15));
  auto* extra = new SESDevice(0, "b", 15);  // more slots than the page declares
  e.addChild(extra);
  EXPECT_EQ(e.blinkElement(true, *extra).GetReturnCode(), Ret::kResourceFailure);
  EXPECT_TRUE(e.sent.empty());
  EXPECT_EQ(e.setControlBytes(1, 2, 3, 4).GetReturnCode(), -1);  // no enclosure element
  e.deleteAllChildren();
}

TEST(SesControl, DownloadStatus) {
  RecordingEnclosure e;
  uint8_t status = 0, extra = 0;
  Bytes single(24, 0);
  single[0] = 0x0E;
  single[8 + 1] = 0;
  single[8 + 2] = 0x02;
  single[8 + 3] = 0x01;
  e.statusPageToServe = single;
  EXPECT_EQ(e.getDownloadMicrocodeStatus(1, status, extra).GetReturnCode(), 0);
  EXPECT_EQ(status, 0x02);
  EXPECT_EQ(extra, 0x01);
  Bytes two(40, 0);
  two[0] = 0x0E;
  two[1] = 1;
  two[8 + 1] = 0;
  two[24 + 1] = 1;
  two[24 + 2] = 0x10;
  e.statusPageToServe = two;
  EXPECT_EQ(e.getDownloadMicrocodeStatus(1, status, extra).GetReturnCode(), 0);
  EXPECT_EQ(status, 0x10);
  EXPECT_EQ(e.getDownloadMicrocodeStatus(7, status, extra).GetReturnCode(), -2);
  EXPECT_EQ(status, 0xFF);
  e.statusPageToServe = Bytes(two.begin(), two.begin() + 30);  // second descriptor cut
  EXPECT_EQ(e.getDownloadMicrocodeStatus(1, status, extra).GetReturnCode(), -2);
  e.statusPageToServe = {0x02};
  EXPECT_EQ(e.getDownloadMicrocodeStatus(0, status, extra).GetReturnCode(), -2);
}

TEST(SesElements, SpeakerStatesSlotAddressesAndClassNames) {
  const std::pair<uint32_t, uint64_t> speakers[] = {
      {0x40000001, 3}, {0x02000001, 4}, {0x02000021, 2}, {0x00000005, 0},
      {0x00000001, 1}, {0x00000000, 2}, {0x00000008, 2}};
  for (const auto& [raw, expected] : speakers)
    EXPECT_EQ(SESElement(raw, "", 6).getStatus(), expected) << std::hex << raw;
  EXPECT_EQ(SESDevice(6, "", 15).getSlotAddress(), 0x7FFFFFFFu);
  EXPECT_EQ(SESDevice(0x00000701, "", 15).getSlotAddress(), 7u);
  SESArrayDeviceSAS s(0, "", 6);
  EXPECT_TRUE(s.isInstanceOf("SESArrayDeviceSAS"));
  EXPECT_TRUE(s.isInstanceOf("SESArrayDevice"));
  EXPECT_TRUE(s.isInstanceOf("SESElement"));
  EXPECT_FALSE(s.isInstanceOf("SESDevice"));
  EXPECT_FALSE(s.isInstanceOf("RaidObject"));
}

TEST(SesDocuments, EnclosureWrittenAndReadBack) {
  RecordingEnclosure e;
  Fixture f;
  f.load(e);
  e.initSESData();
  e.addConnectorID(3);
  e.addConnectorID(5);
  std::string xml = modeltest::xmlTree(e);
  EXPECT_EQ(modeltest::xmlProblem(xml), "");
  EXPECT_NE(xml.find(" connectorIDVec=\"3,5\""), std::string::npos);
  EXPECT_EQ(xml.find("SEPDeviceNumber"), std::string::npos);
  EXPECT_NO_THROW(nlohmann::json::parse(modeltest::jsonTree(e)));
  std::string text = xml;
  SimpleXmlParser p(text.data(), text.size());
  p.parseNext();
  SES2EnclosureDevice back(nullptr, nullptr, p);
  EXPECT_EQ(back.getNumSESDevicesSAS(), 2u);
  EXPECT_EQ(back.getSESDeviceSAS(1)->sas.bayNumber, 5u);
  EXPECT_EQ(back.getSESDeviceSAS(1)->getPhys().size(), 1u);
  EXPECT_EQ(back.getNumOtherSESElements(), 3u);
  e.deleteAllChildren();
  back.deleteAllChildren();
}

TEST(SesPages, CopyKeepsPagesButNotElements) {
  RecordingEnclosure e;
  Fixture f;
  f.load(e);
  e.initSESData();
  SES2EnclosureDevice copy(e);
  EXPECT_TRUE(copy.isSESDataValid());
  EXPECT_STREQ(copy.getEnclosureLogicalID(), e.getEnclosureLogicalID());
  EXPECT_EQ(copy.getNumSESElements(), 0u);
  EXPECT_TRUE(copy.childList().empty());
  // The flags come along; the type headers and the additional status page do not.
  EXPECT_TRUE(copy.getHavePage10());
  EXPECT_EQ(copy.getNumberOfElementTypesSupported(), 0u);
  e.deleteAllChildren();
}

TEST(SesPages, ListsAnswerUnderEveryName) {
  RecordingEnclosure e;
  Fixture f;
  f.load(e);
  e.initSESData();
  ASSERT_TRUE(e.isSESDataValid());
  ASSERT_GT(e.getNumSESElements(), 0u);
  EXPECT_EQ(e.getNumElements(), e.getNumSESElements());
  EXPECT_EQ(e.getElement(0), e.getSESElement(0));
  EXPECT_EQ(e.getNumOtherElements(), e.getNumOtherSESElements());
  EXPECT_EQ(e.getNumDevices(), e.getNumSESDevices());
  EXPECT_EQ(e.getDevice(0), e.getSESDevice(0));
  EXPECT_EQ(e.getNumDeviceSAS(), 2u);
  EXPECT_EQ(e.getNumDevicesSAS(), 2u);
  EXPECT_EQ(e.getNumSESDeviceSAS(), 2u);
  EXPECT_EQ(e.getDeviceSAS(1), e.getSESDeviceSAS(1));
  EXPECT_EQ(e.getNumArrayDevicesSAS(), e.getNumSESArrayDevicesSAS());
  const size_t n = e.getNumSESElements();
  EXPECT_EQ(e.getElement(n), nullptr);
  EXPECT_EQ(e.getOtherElement(e.getNumOtherElements()), nullptr);
  EXPECT_EQ(e.getDevice(e.getNumDevices()), nullptr);
  EXPECT_EQ(e.getArrayDevice(e.getNumArrayDevices()), nullptr);
  EXPECT_EQ(e.getArrayDeviceSAS(e.getNumArrayDeviceSAS()), nullptr);
  // Pages are handed out as copies.
  EXPECT_EQ(e.getStatusPage(), buffer(f.status));
  EXPECT_EQ(e.getConfigurationPage(), buffer(f.config));
  EXPECT_EQ(e.getElementDescriptorPage(), buffer(f.descriptors));
  EXPECT_EQ(e.getPage0E().getLength(), 0u);
  EXPECT_STREQ(e.getActivePath(), "Not Available");
  EXPECT_EQ(e.getSEPDeviceNumber(), 0x7FFFFFFFu);
  e.deleteAllChildren();
}
