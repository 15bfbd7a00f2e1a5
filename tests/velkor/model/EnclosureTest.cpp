#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/velkor/model/ModelTestSupport.h"
#include "tests/velkor/model/XmlCheck.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Enclosure.h"
#include "velkor/model/EnclosureItem.h"
#include "velkor/support/SimpleXmlParser.h"

namespace {

// An enclosure as the back end fills it: both records decoded from the
// processor's raw configuration and status bytes.
class FilledEnclosure : public Enclosure {
 public:
  FilledEnclosure()
      : Enclosure(nullptr, nullptr, 6, "ENCVEND", "ENCMODEL", "SN-1", "0102", PHYSICAL_DEVICE_READY,
                  "FRU-9") {}
  // Answers whether the status data matched the configuration.
  bool fill(const SAFTE_CONFIG& block, const std::vector<unsigned char>& status) {
    auto config = std::make_unique<SafteConfig>();
    config->initFieldsFromData(&block);
    auto decoded = std::make_unique<SafteStatus>();
    const bool ok = decoded->initFieldsFromData(*config, status.data(), status.size());
    setSafteRecords(std::move(config), std::move(decoded));
    safteDataValid_ = ok;
    return ok;
  }
  void setValid(bool v) { safteDataValid_ = v; }
};

SAFTE_CONFIG block(uint8_t fans, uint8_t supplies, uint8_t slots, uint8_t temps) {
  SAFTE_CONFIG c{};
  c.bytes[0] = fans;
  c.bytes[1] = supplies;
  c.bytes[2] = slots;
  c.bytes[3] = 1;
  c.bytes[4] = temps;
  c.bytes[5] = 1;
  c.bytes[6] = 0x80;
  return c;
}

// Two fans, one supply, three slots, one sensor: 2+1+3+1+1+1+3 bytes.
const std::vector<unsigned char> kStatus = {0x00, 0x01,         // fans
                                            0x21,               // supply
                                            0x03, 0x05, 0x80,   // slot ids
                                            0x00, 0x00,         // door lock, speaker
                                            0x2D,               // sensor
                                            0x00, 0x01, 0x00};  // flags

// An enclosure with both record copies and one item of every kind.
void addChildren(Enclosure& e) {
  auto config = std::make_unique<SafteConfig>();
  const SAFTE_CONFIG b = block(2, 1, 3, 1);
  config->initFieldsFromData(&b);
  auto status = std::make_unique<SafteStatus>();
  ASSERT_TRUE(status->initFieldsFromData(*config, kStatus.data(), kStatus.size()));
  e.addChild(config.release());
  e.addChild(status.release());
  new SafteFan(&e, SafteFan::FAN_OPERATIONAL, 0);
  new SafteFan(&e, SafteFan::FAN_MALFUNCTIONING, 1);
  new SaftePowerSupply(&e, SaftePowerSupply::POWER_PRESENT, 0);
  auto* slot = new SafteSlot(&e, 5, 0x05, 0);
  auto* fru = new QbxFruInfo;
  fru->setPartNum("PN<1>");
  fru->setSerialNum("S\"N");
  fru->setVendor("V&V");
  fru->setDateOfManufacture("2024/01 <a>");
  fru->setType("DISK");
  slot->setQbxFruInfo(fru);
  auto* sensor = new SafteTempSensor(&e, 0, true, 0);
  sensor->setTemperature(0x2D);
  new EnclosureItem(&e, static_cast<EnclosureItem::ITEM_TYPE>(7), 0);
}

}  // namespace

TEST(EnclosureItemTest, SlotStatusBitsAndTemperatureBytes) {
  struct SlotCase {
    unsigned char status;
    bool inserted, ready, prepared;
  };
  const SlotCase slotCases[] = {{0x05, true, false, true},
                                {0xF8, false, false, false},
                                {0x07, true, true, true},
                                {0x02, false, true, false}};
  Enclosure e;
  for (const auto& c : slotCases) {
    auto* slot = new SafteSlot(&e, 1, 0xFF, 0);
    slot->setSlotStatus(c.status);
    EXPECT_EQ(slot->isDeviceInserted(), c.inserted) << int(c.status);
    EXPECT_EQ(slot->isReadyForInsertionRemoval(), c.ready) << int(c.status);
    EXPECT_EQ(slot->isPreparedForOperation(), c.prepared) << int(c.status);
  }
  const struct {
    unsigned char raw;
    int32_t degrees;
  } tempCases[] = {{0, -10}, {35, 25}, {255, 245}};
  for (const auto& c : tempCases) {
    auto* sensor = new SafteTempSensor(&e, 99, false, 0);
    sensor->setTemperature(c.raw);
    EXPECT_EQ(sensor->getTemperature(), c.degrees) << int(c.raw);
  }
  e.deleteAllChildren();
}

TEST(EnclosureTest, ChildrenTakeItemIdsInOrderAndAreListedByKind) {
  Enclosure e;
  e.addChild(new SafteConfig);
  auto* f0 = new SafteFan(&e, SafteFan::FAN_OPERATIONAL, 0);
  auto* f1 = new SafteFan(&e, SafteFan::FAN_NOT_INSTALLED, 1);
  auto* f2 = new SafteFan(&e, SafteFan::FAN_UNKNOWN, 2);
  auto* ps = new SaftePowerSupply(&e, SaftePowerSupply::POWER_OPERATIONAL_ON, 0);
  auto* slot = new SafteSlot(&e, 3, 0, 0);
  auto* sensor = new SafteTempSensor(&e, 20, false, 0);
  auto* other = new EnclosureItem(&e, static_cast<EnclosureItem::ITEM_TYPE>(0x0E), 4);

  EXPECT_EQ(e.getChild(0)->getAddr().getItemID(), 0u);
  const std::vector<RaidObject*> items = {f0, f1, f2, ps, slot, sensor, other};
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->getAddr().getItemID(), i + 1) << i;

  ASSERT_EQ(e.getNumItems(), 7u);
  EXPECT_EQ(e.getNumEnclosureItems(), 7u);
  EXPECT_EQ(e.getItem(6), other);
  EXPECT_EQ(e.getNumFans(), 3u);
  EXPECT_EQ(e.getSafteFan(2), f2);
  EXPECT_EQ(e.getNumPowerSupplies(), 1u);
  EXPECT_EQ(e.getPowerSupply(0), ps);
  EXPECT_EQ(e.getNumSlots(), 1u);
  EXPECT_EQ(e.getSlot(0), slot);
  EXPECT_EQ(e.getNumTempSensors(), 1u);
  EXPECT_EQ(e.getTempSensor(0), sensor);
  EXPECT_EQ(e.getNumOtherItems(), 1u);
  EXPECT_EQ(e.getOtherItem(0), other);
  EXPECT_EQ(other->getItemType(), 0x0E);
  EXPECT_EQ(other->getEnclosure(), &e);
  // Every getter answers null past its list.
  EXPECT_EQ(e.getItem(7), nullptr);
  EXPECT_EQ(e.getFan(3), nullptr);
  EXPECT_EQ(e.getSaftePowerSupply(1), nullptr);
  EXPECT_EQ(e.getSafteSlot(1), nullptr);
  EXPECT_EQ(e.getSafteTempSensor(1), nullptr);
  EXPECT_EQ(e.getOtherEnclosureItem(1), nullptr);
  e.deleteAllChildren();
}

TEST(EnclosureTest, QueriesAnswerFromTheDecodedRecords) {
  FilledEnclosure e;
  ASSERT_TRUE(e.fill(block(2, 1, 3, 1), kStatus));
  EXPECT_EQ(e.getFanCount(), 2);
  EXPECT_EQ(e.getPowerSupplyCount(), 1);
  EXPECT_EQ(e.getFanStatus(1), 0x01);
  EXPECT_EQ(e.getFanStatus(32), 0x80);  // past the record, whatever it holds
  EXPECT_EQ(e.getPowerSupplyStatus(0), 0x21);
  EXPECT_EQ(e.getPowerSupplyStatus(32), 0x80);
  EXPECT_TRUE(e.isTempOutOfRange());  // flags 0x00, 0x01
  EXPECT_EQ(e.getSlotNumberFromDeviceID(5), 1);
  EXPECT_EQ(e.getSlotNumberFromDeviceID(9), Enclosure::kNoSlot);
  EXPECT_EQ(e.setAlarmState(static_cast<EnumAlarmState>(1)).GetReturnCode(), -1);

  // Records held, but the data not valid: the no-data values.
  e.setValid(false);
  EXPECT_EQ(e.getFanCount(), 0);
  EXPECT_EQ(e.getPowerSupplyCount(), 0);
  EXPECT_EQ(e.getFanStatus(0), 0x80);
  EXPECT_EQ(e.getPowerSupplyStatus(0), 0x80);
  EXPECT_FALSE(e.isTempOutOfRange());
  EXPECT_EQ(e.getSlotNumberFromDeviceID(5), Enclosure::kNoSlot);

  FilledEnclosure none;  // valid flag without records
  none.setValid(true);
  EXPECT_EQ(none.getFanCount(), 0);
  EXPECT_EQ(none.getFanStatus(0), 0x80);
  EXPECT_FALSE(none.isTempOutOfRange());
  EXPECT_EQ(none.getSlotNumberFromDeviceID(0x80), Enclosure::kNoSlot);
}

TEST(EnclosureTest, ShortOrOversizedStatusDataIsNeverReadPastItsEnd) {
  struct Case {
    const char* what;
    SAFTE_CONFIG config;
    size_t length;
    bool valid;
  };
  const Case cases[] = {
      {"exact", block(2, 1, 3, 1), 12, true},
      {"one byte short", block(2, 1, 3, 1), 11, false},
      {"empty", block(2, 1, 3, 1), 0, false},
      {"counts of 255", block(255, 255, 255, 255), 12, false},
      {"40 fans", block(40, 1, 3, 1), 50, true},
  };
  for (const auto& c : cases) {
    // A heap buffer of exactly the given length, so that the sanitizer sees
    // any read beyond it.
    std::vector<unsigned char> data(c.length, 0x11);
    if (!data.empty()) data[0] = 0x01;
    FilledEnclosure e;
    EXPECT_EQ(e.fill(c.config, data), c.valid) << c.what;
    EXPECT_EQ(e.isSafteDataValid(), c.valid) << c.what;
    EXPECT_EQ(e.getFanStatus(0), c.valid ? 0x01 : 0x80) << c.what;
  }
  // With 40 fans the supply byte is still found at position 40.
  std::vector<unsigned char> data(50, 0);
  data[40] = 0x11;
  FilledEnclosure e;
  ASSERT_TRUE(e.fill(block(40, 1, 3, 1), data));
  EXPECT_EQ(e.getPowerSupplyStatus(0), 0x11);
}

TEST(EnclosureTest, WrittenAsXmlAndJson) {
  FilledEnclosure e;
  ASSERT_TRUE(e.fill(block(2, 1, 3, 1), kStatus));
  addChildren(e);
  const std::string xml = modeltest::xmlTree(e);
  EXPECT_EQ(modeltest::xmlProblem(xml), "");
  EXPECT_GOLDEN(xml, "velkor/model/enclosure-full.xml");
  const std::string saved = modeltest::xmlTree(e, true);
  EXPECT_EQ(modeltest::xmlProblem(saved), "");
  EXPECT_GOLDEN(saved, "velkor/model/enclosure-saved.xml");
  const std::string json = modeltest::jsonTree(e);
  EXPECT_GOLDEN(json, "velkor/model/enclosure.json");
  const auto parsed = nlohmann::json::parse(json);  // strict: throws on bad JSON
  EXPECT_FALSE(parsed.is_discarded());
  e.deleteAllChildren();
}

TEST(EnclosureTest, ReadBackFromItsWrittenForm) {
  FilledEnclosure e;
  ASSERT_TRUE(e.fill(block(2, 1, 3, 1), kStatus));
  addChildren(e);
  std::string text = modeltest::xmlTree(e);
  e.deleteAllChildren();

  SimpleXmlParser parser(text.data(), text.size());
  ASSERT_TRUE(parser.parseNext());
  Enclosure read(nullptr, nullptr, parser);
  EXPECT_TRUE(read.isSafteDataValid());
  // The held records are not read back: the queries have no data.
  EXPECT_EQ(read.getSafteConfig(), nullptr);
  EXPECT_EQ(read.getFanCount(), 0);
  EXPECT_EQ(std::string(read.getVendor()), "ENCVEND");
  // The items, numbered per kind; the plain item and the status are skipped.
  ASSERT_EQ(read.getNumItems(), 5u);
  ASSERT_EQ(read.getNumFans(), 2u);
  EXPECT_EQ(read.getFan(0)->getItemNum(), 0u);
  EXPECT_EQ(read.getFan(1)->getItemNum(), 1u);
  EXPECT_EQ(read.getFan(1)->getStatus(), SafteFan::FAN_MALFUNCTIONING);
  EXPECT_EQ(read.getPowerSupply(0)->getStatus(), SaftePowerSupply::POWER_PRESENT);
  EXPECT_EQ(read.getNumOtherItems(), 0u);
  const SafteSlot* slot = read.getSlot(0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->getScsiID(), 5u);
  EXPECT_TRUE(slot->isDeviceInserted());
  EXPECT_FALSE(slot->isReadyForInsertionRemoval());
  EXPECT_TRUE(slot->isPreparedForOperation());
  ASSERT_NE(slot->getQbxFruInfo(), nullptr);
  EXPECT_STREQ(slot->getQbxFruInfo()->getPartNum(), "PN<1>");
  EXPECT_STREQ(slot->getQbxFruInfo()->getSerialNum(), "S\"N");
  EXPECT_STREQ(slot->getQbxFruInfo()->getDateOfManufacture(), "2024/01 <a>");
  EXPECT_STREQ(slot->getQbxFruInfo()->getType(), "DISK");
  EXPECT_STREQ(slot->getQbxFruInfo()->getVendor(), "");  // not read back
  EXPECT_EQ(read.getTempSensor(0)->getTemperature(), 35);
  EXPECT_TRUE(read.getTempSensor(0)->isOutOfRange());
  ASSERT_EQ(read.getChildren().size(), 6u);  // the configuration and five items
  EXPECT_EQ(read.getFan(0)->getQbxFruInfo(), nullptr);
  read.deleteAllChildren();
}

TEST(EnclosureTest, SavedChannelReadsItsEnclosures) {
  std::string text =
      "<Channel channelID=\"1\">"
      "<Enclosure deviceID=\"6\" itemID=\"4\" safteDataValid=\"true\">"
      "<SafteConfig fanCount=\"2\" slotCount=\"1\"/>"
      "<SafteStatus fan0=\"0\"/>"
      "<EnclosureItem itemType=\"9\"/>"
      "<Fan fanStatus=\"1\"/><Slot scsiID=\"3\" deviceInserted=\"1\"/><Fan/>"
      "<TempSensor fruType=\"T\"/>"
      "</Enclosure></Channel>";
  SimpleXmlParser parser(text.data(), text.size());
  ASSERT_TRUE(parser.parseNext());
  SCSIChannel channel(nullptr, parser);
  ASSERT_EQ(channel.getNumEnclosures(), 1u);
  auto* e = dynamic_cast<Enclosure*>(channel.getEnclosure(0));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getAddr().getItemID(), 4u);
  ASSERT_EQ(e->getNumFans(), 2u);
  EXPECT_EQ(e->getFan(0)->getItemNum(), 0u);
  EXPECT_EQ(e->getFan(0)->getStatus(), SafteFan::FAN_MALFUNCTIONING);
  EXPECT_EQ(e->getFan(1)->getItemNum(), 1u);
  EXPECT_EQ(e->getFan(1)->getStatus(), SafteFan::FAN_UNKNOWN);  // absent: as constructed
  ASSERT_EQ(e->getNumSlots(), 1u);
  EXPECT_EQ(e->getSlot(0)->getItemNum(), 0u);
  EXPECT_TRUE(e->getSlot(0)->isDeviceInserted());
  EXPECT_EQ(e->getNumItems(), 4u);  // each listed once
  // Only the FRU type was saved: the record exists with the other texts empty.
  const QbxFruInfo* fru = e->getTempSensor(0)->getQbxFruInfo();
  ASSERT_NE(fru, nullptr);
  EXPECT_STREQ(fru->getType(), "T");
  EXPECT_STREQ(fru->getPartNum(), "");
  EXPECT_STREQ(fru->getSerialNum(), "");
  EXPECT_STREQ(fru->getDateOfManufacture(), "");
  EXPECT_STREQ(fru->getVendor(), "");
  // The saved form written again reads the same.
  const std::string again = modeltest::xmlTree(channel, true);
  EXPECT_EQ(modeltest::xmlProblem(again), "");
  std::string copy = again;
  SimpleXmlParser parser2(copy.data(), copy.size());
  ASSERT_TRUE(parser2.parseNext());
  SCSIChannel channel2(nullptr, parser2);
  EXPECT_EQ(modeltest::xmlTree(channel2, true), again);
  channel.deleteAllChildren();
  channel2.deleteAllChildren();
}

TEST(EnclosureTest, MalformedSavedTextLeavesNothingBehind) {
  // Each text breaks off or goes wrong inside an item; the reader either
  // stops at the end of the text or throws, and frees what it made (the leak
  // checker watches).
  const char* texts[] = {
      "<Enclosure deviceID=\"2\"><Fan fanStatus=\"1\"/><Slot scsiID=\"3",
      "<Enclosure deviceID=\"2\"><Fan fanStatus=\"1\"/><TempSensor temperature=\"x\"/>",
      "<Enclosure deviceID=\"2\"><Fan fanStatus=\"1\"/><Slot <</Enclosure>",
      "<Enclosure><SafteConfig fanCount=\"9\"",
  };
  for (const char* t : texts) {
    std::string text = t;
    SimpleXmlParser parser(text.data(), text.size());
    try {
      ASSERT_TRUE(parser.parseNext());
      Enclosure read(nullptr, nullptr, parser);
      EXPECT_LE(read.getNumItems(), 2u) << t;
      for (const RaidObject* child : read.getChildren())
        EXPECT_TRUE(child->isInstanceOf("EnclosureItem") || child->isInstanceOf("SafteConfig"));
      read.deleteAllChildren();
    } catch (const SimpleXmlException&) {
      // A malformed text is refused; nothing may leak.
    }
  }
}
