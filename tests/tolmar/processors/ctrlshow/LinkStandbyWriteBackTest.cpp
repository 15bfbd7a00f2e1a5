// The link configuration view, the drive standby texts and the write-back
// battery tests, on small hand-made records.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tolmar/processors/ctrlshow/LinkConfigText.h"
#include "tolmar/processors/ctrlshow/StandbyRows.h"
#include "tolmar/processors/ctrlshow/WriteBackReadiness.h"

namespace tolmar {
namespace {

struct Entry {
  uint8_t index;
  uint8_t offset;
  std::vector<uint8_t> widths;
};

std::vector<uint8_t> linkRecord(uint8_t type, const std::map<int, uint8_t>& current,
                                const std::map<int, uint8_t>& pending,
                                const std::vector<Entry>& entries) {
  std::vector<uint8_t> rec(48 + 32 * entries.size(), 0);
  rec[4] = type;
  for (int g = 0; g < 8; ++g) rec[15 + g] = rec[31 + g] = 0xFF;
  for (auto [g, v] : current) rec[15 + g] = v;
  for (auto [g, v] : pending) rec[31 + g] = v;
  rec[47] = static_cast<uint8_t>(entries.size());
  for (size_t j = 0; j < entries.size(); ++j) {
    uint8_t* e = rec.data() + 48 + 32 * j;
    e[0] = entries[j].index;
    e[1] = entries[j].offset;
    e[15] = static_cast<uint8_t>(entries[j].widths.size());
    for (size_t k = 0; k < entries[j].widths.size(); ++k) e[16 + k] = entries[j].widths[k];
  }
  return rec;
}

std::vector<uint8_t> laneRecord(const std::vector<uint8_t>& connectors) {
  std::vector<uint8_t> lanes(kLaneListSize, 0);
  lanes[0] = static_cast<uint8_t>(connectors.size());
  for (size_t l = 0; l < connectors.size(); ++l) lanes[19 + 16 * l] = connectors[l];
  return lanes;
}

int32_t names(uint8_t index, std::string* name) {
  if (index > 7) return -1;
  *name = "C" + std::to_string(index);
  return 0;
}

std::string describe(const std::vector<LinkConfigItem>& items) {
  std::string out;
  for (const auto& i : items)
    out += "[" + i.conn + "|" + std::to_string(i.configId) + "|" + i.linkConfig + "]";
  return out;
}

TEST(LinkConfigView, GroupsCurrentPendingAndAvailable) {
  const auto lanes = laneRecord({0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2});
  struct Case {
    const char* name;
    std::vector<uint8_t> record;
    const char* current;
    const char* pending;
    const char* available;
  };
  const Case cases[] = {
      {"nothing in use: every entry available",
       linkRecord(1, {}, {}, {{1, 0, {4, 4}}, {2, 0, {8}}}), "", "",
       "[|1|0-3:x4,4-7:x4][|2|0-7:x8]"},
      {"two groups use one entry; lanes count from the group",
       linkRecord(1, {{0, 1}, {1, 1}}, {}, {{1, 0, {4, 4}}}),
       "[C0, C1|1|0-3:x4,4-7:x4][C2|1|8-11:x4,12-15:x4]", "", ""},
      {"current for one group and pending for another: not available",
       linkRecord(1, {{0, 1}}, {{1, 1}}, {{1, 0, {8}}}), "[C0, C1|1|0-7:x8]", "[C2|1|8-15:x8]", ""},
      {"only pending: still available", linkRecord(1, {}, {{0, 2}}, {{2, 0, {8}}}), "",
       "[C0, C1|2|0-7:x8]", "[|2|0-7:x8]"},
      {"connectors only of the link's own lanes", linkRecord(1, {{0, 1}}, {}, {{1, 0, {4}}}),
       "[C0|1|0-3:x4]", "", ""},
      {"lane offset within the group", linkRecord(1, {{0, 5}}, {}, {{5, 4, {2, 2}}}),
       "[C1|5|4-5:x2,6-7:x2]", "", ""},
      {"an entry without links", linkRecord(1, {}, {}, {{7, 0, {}}}), "", "", "[|7|]"},
      {"no entries", linkRecord(0, {{0, 1}}, {}, {}), "", "", ""},
      {"group beyond the lanes has no connector", linkRecord(2, {{7, 1}}, {}, {{1, 0, {8}}}),
       "[|1|56-63:x8]", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkConfigView view = buildLinkConfigView(c.record, c.record.size(), lanes, names);
    EXPECT_EQ(describe(view.current), c.current);
    EXPECT_EQ(describe(view.pending), c.pending);
    EXPECT_EQ(describe(view.available), c.available);
  }
}

TEST(LinkConfigView, FirmwareCountsAreBoundedByTheRecords) {
  // A count of 255 with room for one entry, a link count of 255 and a lane
  // count beyond the 24 lanes the record holds.
  auto record = linkRecord(1, {{0, 1}}, {}, {{1, 0, {4}}});
  record[47] = 255;
  record[48 + 15] = 255;
  auto lanes = laneRecord({0, 0, 0, 0});
  lanes[0] = 0xFF;
  lanes[1] = 0xFF;
  LinkConfigView view = buildLinkConfigView(record, record.size(), lanes, names);
  ASSERT_EQ(view.current.size(), 1u);
  EXPECT_TRUE(view.available.empty());

  // A reply that ends inside its second entry while its size claims both:
  // only the entry wholly inside the bytes returned is read.
  const auto two = linkRecord(1, {}, {}, {{1, 0, {4}}, {2, 0, {8}}});
  const common::ByteView cut(two.data(), 48 + 32 + 10);
  view = buildLinkConfigView(cut, two.size(), laneRecord({0, 0, 0, 0}), names);
  EXPECT_EQ(describe(view.available), "[|1|0-3:x4]");
}

TEST(LinkConfigView, TypeTextsAndMembersInOrder) {
  EXPECT_EQ(linkConfigTypeText(0), "Not Supported");
  EXPECT_EQ(linkConfigTypeText(1), "Homogeneous");
  EXPECT_EQ(linkConfigTypeText(0xFA), "Heterogeneous");
  EXPECT_EQ(linkConfigTypeText(5), "Unknown");

  LinkConfigView view;
  view.type = "Homogeneous";
  json::Object only;
  writeLinkConfigMembers(view, only);
  EXPECT_EQ(only.Size(), 1u);
  view.current.push_back({"C0", 1, "0-7:x8"});
  view.available.push_back({"", 2, "0-3:x4"});
  json::Object both;
  writeLinkConfigMembers(view, both);
  std::vector<std::string> keys;
  for (auto it = both.Begin(); it != both.End(); ++it) keys.push_back(it->name);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"Current Config", "Link Configuration", "Available Config"}));
}

TEST(StandbyTexts, PolicyAndExceptions) {
  EXPECT_EQ(powerSavePolicyText(0, false), "Controller Defined");
  EXPECT_EQ(powerSavePolicyText(1, false), "Automatic");
  EXPECT_EQ(powerSavePolicyText(5, false), "Automatic");
  EXPECT_EQ(powerSavePolicyText(2, true), "Maximum");
  EXPECT_EQ(powerSavePolicyText(6, false), "Maximum");
  EXPECT_EQ(powerSavePolicyText(6, true), "Maximum without caching");
  EXPECT_EQ(powerSavePolicyText(254, false), "None");
  // A code the table does not know is never shown as another row's text.
  EXPECT_EQ(powerSavePolicyText(3, false), "Unknown");

  EXPECT_EQ(powerSaveExceptionText(0xFF, false), "All power saving options are disabled!!");
  EXPECT_EQ(powerSaveExceptionText(0x06, false), "Don't auto spin down configured drives is set");
  EXPECT_EQ(powerSaveExceptionText(0x02, false), "Don't auto spin down Hot Spare drives is set");
  EXPECT_EQ(powerSaveExceptionText(0x02, true), "Don't auto spin down Spare drives is set");
  EXPECT_EQ(powerSaveExceptionText(0x01, false), "Don't auto spin down unconfigured drives is set");
  EXPECT_EQ(powerSaveExceptionText(0x00, false), "-");
}

TEST(WriteBackBattery, LastFailingTestGivesTheReason) {
  struct Case {
    const char* name;
    uint8_t type;
    uint32_t bits;
    int32_t result;
    const char* reason;
  };
  const Case cases[] = {
      {"healthy", 1, 0, 0, ""},
      {"no battery skips the other tests", 0, (1u << 10) | (1u << 11), -1, "No battery present."},
      {"replace", 1, 1u << 10, -1, "Battery needs replacement."},
      {"replace and low capacity: the later wins", 1, (1u << 10) | (1u << 11), -1,
       "Battery capacity is below the threshold value."},
      {"learn bit 6", 1, 1u << 6, -1, "Learn cycle is active currently."},
      {"learn bit 4", 4, 1u << 4, -1, "Learn cycle is active currently."},
      {"learn bit 1", 1, 1u << 1, -1, "Learn cycle is active currently."},
      {"bit 5 alone", 1, 1u << 5, -1, "Learn cycle is active currently."},
      {"bit 5 with bit 12 is no learn cycle", 1, (1u << 5) | (1u << 12), 0, ""},
      {"type 2 skips the learn test", 2, 1u << 6, 0, ""},
      {"learn after low capacity wins", 1, (1u << 11) | (1u << 6), -1,
       "Learn cycle is active currently."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t record[64] = {};
    record[0] = c.type;
    for (int i = 0; i < 4; ++i) record[8 + i] = static_cast<uint8_t>(c.bits >> (8 * i));
    std::string reason;
    EXPECT_EQ(judgeBattery(common::ByteView(record, sizeof record), &reason), c.result);
    EXPECT_EQ(reason, c.reason);
  }
}

}  // namespace
}  // namespace tolmar
