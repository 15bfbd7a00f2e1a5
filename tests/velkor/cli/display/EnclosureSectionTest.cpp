#include "velkor/cli/display/EnclosureSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/velkor/cli/display/DeviceBlockFixture.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/model/Enclosure.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/model/SESElement.h"

namespace velkor::cli {
namespace {

using fixture::captureDisplay;
using fixture::Controller;

class SesBox : public SES2EnclosureDevice {
 public:
  SesBox(Adapter* adapter, Channel* channel, uint64_t id, const char* vendor, const char* model)
      : SES2EnclosureDevice(adapter, channel, id, vendor, model, "SYS-SN-7", "0110",
                            static_cast<EnumPhysicalDeviceState>(0), "") {
    deviceType_ = PHYSICAL_DEVICE_ENCLOSURE_SERVICES;
  }
  void logicalId(const char* text) { std::snprintf(enclosureLogicalID_, 17, "%s", text); }
  void controllerPhys(std::vector<uint32_t> ids) { controllerPhyIds_ = std::move(ids); }
  void wwnText(const char* text) { setWWNString(text); }
  // Elements in the SES status layout: byte 0 status, bytes 1 to 3 the
  // element's own fields.
  void element(int type, uint64_t raw) { addChild(new SESElement(raw, "", type)); }
  void fan(int status, unsigned rpm) {
    const unsigned units = rpm / 10;
    element(3, static_cast<uint64_t>(status) | ((units >> 8) & 7) << 8 | (units & 0xFF) << 16);
  }
  void sensor(int status, int celsius) {
    const uint64_t field = celsius == 0x7FFFFFFF ? 0 : static_cast<uint64_t>(celsius + 20);
    element(4, static_cast<uint64_t>(status) | field << 16);
  }
};

class SafteBox : public Enclosure {
 public:
  SafteBox(Adapter* adapter, Channel* channel, uint64_t id)
      : Enclosure(adapter, channel, id, "ACME", "SAF-TE Box", "S1", "1.0",
                  static_cast<EnumPhysicalDeviceState>(0), "") {
    deviceType_ = PHYSICAL_DEVICE_ENCLOSURE;
    auto config = std::make_unique<SafteConfig>();
    config->setFanCount(2);
    config->setPowerSupplyCount(2);
    config->setTempSensorCount(1);
    // Fans, power supplies, door lock, speaker, one sensor, three flag bytes
    // (the first sensor out of range).
    const unsigned char data[] = {0x00, 0x01, 0x00, 0x11, 0x00, 0x00, 0x28, 0x80, 0x00, 0x00};
    auto status = std::make_unique<SafteStatus>();
    status->initFieldsFromData(*config, data, sizeof data);
    setSafteRecords(std::move(config), std::move(status));
    safteDataValid_ = true;
  }
};

SesBox* addSes(Controller& adapter, Channel* channel, uint64_t id, const char* vendor,
               const char* model) {
  auto* box = new SesBox(&adapter, channel, id, vendor, model);
  channel->addChild(box);
  return box;
}

// Two fans, two power supplies, a sensor at 40 C and one without a reading.
void fillStatus(SesBox* box, uint64_t speakerRaw) {
  box->fan(1, 3000);
  box->fan(4, 0);
  box->element(2, 1);
  box->element(2, 5);
  box->sensor(1, 40);
  box->sensor(2, 0x7FFFFFFF);
  box->element(6, speakerRaw);
}

TEST(EnclosureSection, EnclosuresOfFirstFamilyControllers) {
  Controller adapter(false);
  auto* scsi = new SCSIChannel(&adapter, 1, 7, static_cast<EnumSpeed>(7));
  auto* sas = new SASChannel(&adapter, 2, static_cast<EnumSpeed>(12));
  adapter.addChild(scsi);
  adapter.addChild(sas);
  auto* connector = new SASConnector;
  connector->connectorID = 1;
  std::snprintf(connector->connectorName, sizeof connector->connectorName, "%s", "CN1");
  adapter.addChild(connector);

  std::string all;
  auto print = [&](const char* note, PhysicalDevice* device, int number) {
    all += std::string("=== ") + note + "\n";
    all += captureDisplay([&] { printEnclosure(&adapter, device, number); });
  };

  auto* safte = new SafteBox(&adapter, scsi, 6);
  scsi->addChild(safte);
  print("SAF-TE enclosure on a SCSI channel", safte, -1);

  SesBox* plain = addSes(adapter, sas, 0x10, "ACME", "JBOD 12");
  plain->setEnclosureID(2);
  plain->setConnectorID(1);
  plain->setConnectorName("CN1");
  plain->logicalId("500605B000001234");
  plain->controllerPhys({0, 1, 2, 3});
  auto* expander = new _Expander_Info;
  expander->expanderIndex = 0;
  std::snprintf(expander->WWID, sizeof expander->WWID, "%s", "500605B0000012FF");
  plain->addExpander(expander);
  plain->sepDeviceNumber = 5;
  fillStatus(plain, 1 | (0x40ull << 24));
  print("SES-2 enclosure of another vendor, numbered from 1", plain, 3);

  SesBox* ex500 = addSes(adapter, sas, 0x11, "NORDA", "SA500");
  ex500->setEnclosureID(4);
  ex500->wwnText("5080020000ABCDEF");
  for (int i = 0; i < 6; ++i) ex500->fan(i == 1 ? 2 : 1, 5000);
  ex500->element(2, 1);
  ex500->element(2, 1);
  ex500->sensor(1, 25);
  ex500->element(6, 1 | (0x01ull << 24));
  print("vendor enclosure of the third group: named fans, numbered from 0", ex500, -1);

  SesBox* ex200 = addSes(adapter, sas, 0x12, "NORDA", "StoreArray EX200");
  ex200->setEnclosureID(5);
  for (int i = 0; i < 3; ++i) ex200->fan(1, 4000);
  print("vendor enclosure of the first group: system serial number", ex200, -1);

  SesBox* ex400 = addSes(adapter, sas, 0x13, "NORDA", "Storage EX400");
  for (int i = 0; i < 4; ++i) ex400->fan(1, 4000);
  ex400->element(2, 2);
  print("vendor enclosure of the second group", ex400, -1);

  SesBox* blank = addSes(adapter, sas, 0x14, "NORDA ", "Storage EX400");
  blank->fan(1, 4000);
  blank->element(2, 1);
  blank->sensor(1, 30);
  blank->element(6, 5);
  print("vendor text with a trailing blank is another vendor", blank, -1);

  SesBox* lower = addSes(adapter, sas, 0x15, "Norda", "Storage EX400");
  lower->fan(1, 4000);
  print("vendor text in other case is another vendor", lower, -1);

  SesBox* unknownModel = addSes(adapter, sas, 0x16, "NORDA", "Storage EX4000");
  unknownModel->fan(1, 4000);
  unknownModel->element(2, 1);
  print("vendor enclosure of a model outside the groups", unknownModel, -1);

  SesBox* sgpio = addSes(adapter, sas, 0x17, "ACME", "Virtual SGPIO");
  sgpio->setEnclosureID(9);
  sgpio->controllerPhys({4});
  print("virtual SGPIO enclosure", sgpio, -1);

  EXPECT_GOLDEN(all, "velkor/display/enclosures_other.txt");
}

TEST(EnclosureSection, EnclosuresOfSecondLineControllers) {
  Controller adapter(true);
  adapter.setFeature(featDualDomainSupported, 1);
  auto* scsi = new SCSIChannel(&adapter, 0, 7, static_cast<EnumSpeed>(7));
  adapter.addChild(scsi);
  std::string all;
  auto print = [&](const char* note, PhysicalDevice* device) {
    all += std::string("=== ") + note + "\n";
    all += captureDisplay([&] { printEnclosure(&adapter, device, -1); });
  };

  SesBox* paths = addSes(adapter, scsi, 2, "ACME", "JBOD 24");
  paths->setEnclosureID(1);
  paths->logicalId("500605B000005678");
  paths->sepDeviceNumber = 12;
  paths->hasDualDomainPath = true;
  paths->activePath = "Port 1I Box 1,OK,Active;Port 2I Box 1,Degraded;Port 3I Box 1,Lost";
  paths->redundantPath = "Not Available";
  fillStatus(paths, 0);
  print("dual-domain enclosure: two path entries, the unterminated third dropped", paths);

  SesBox* sgpio = addSes(adapter, scsi, 3, "ACME", "virtual sgpio");
  sgpio->logicalId("500605B00000ABCD");
  sgpio->sepDeviceNumber = 13;
  print("virtual SGPIO enclosure on the second line", sgpio);

  ORYX_DEBUG = 1;
  SesBox* counted = addSes(adapter, scsi, 4, "ACME", "JBOD 24");
  counted->fan(1, 2000);
  print("fan and power supply counts with the trace switch on", counted);
  ORYX_DEBUG = 0;

  EXPECT_GOLDEN(all, "velkor/display/enclosures_vantle.txt");
}

TEST(EnclosureSection, SpeakerStates) {
  Controller adapter(false);
  auto* sas = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
  adapter.addChild(sas);
  struct SpeakerCase {
    bool element;
    uint64_t raw;  // status byte 0, control byte 3
    const char* text;
  };
  const SpeakerCase cases[] = {
      {false, 0, "Not Available"},
      {true, 5, "Not Available"},          // status 0
      {true, 1, "Off"},                    // status 1
      {true, 0x21, "Off"},                 // status 2
      {true, 1 | (0x40ull << 24), "Off"},  // status 3
      {true, 1 | (0x02ull << 24), "On"},   // status 4
  };
  unsigned long id = 0;
  for (const SpeakerCase& c : cases) {
    SesBox* box = addSes(adapter, sas, id++, "ACME", "JBOD");
    if (c.element) box->element(6, c.raw);
    const std::string text = captureDisplay([&] { printEnclosure(&adapter, box, -1); });
    const std::string expected =
        std::string("            Speaker status                    : ") + c.text + "\n";
    EXPECT_NE(text.find(expected), std::string::npos) << c.raw << "\n" << text;
  }
}

TEST(EnclosureSection, VendorFanNamesByIndex) {
  Controller adapter(false);
  auto* sas = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
  adapter.addChild(sas);
  SesBox* box = addSes(adapter, sas, 1, "NORDA", "Storage EX200");
  for (int i = 0; i < 6; ++i) box->fan(1, 1000);
  EXPECT_EQ(captureDisplay([&] { printVendorEnclFanStatus(box, 0); }), "");
  EXPECT_EQ(captureDisplay([&] { printVendorEnclFanStatus(box, -2); }), "");
  const std::string six = captureDisplay([&] { printVendorEnclFanStatus(box, 6); });
  EXPECT_EQ(six,
            "            Power Supply Fan 0 left           : Optimal\n"
            "            Power Supply Fan 1 right          : Optimal\n"
            "            Fan 0 left                        : Optimal\n"
            "            Fan 1 right                       : Optimal\n"
            "                                              : Optimal\n"
            "                                              : Optimal\n");
}

}  // namespace
}  // namespace velkor::cli
