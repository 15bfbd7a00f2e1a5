#include "tolmar/cli/DriveSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolmar {
namespace {

std::string describe(const DriveSelection& s) {
  std::string out;
  for (const DriveEntry& d : s.selected) {
    out += std::to_string(d.enclosure) + ":" + std::to_string(d.slot) + " ";
  }
  for (const SelectionRow& r : s.rows) out += "[" + r.drive + " " + r.message + "] ";
  for (const DriveEntry& d : s.missing) {
    out += "(missing " + std::to_string(d.enclosure) + ":" + std::to_string(d.slot) + ") ";
  }
  if (!s.failure.empty()) out += "!" + s.failure;
  return out + " =" + std::to_string(s.status);
}

DrivePath path(std::vector<int32_t> enclosures, std::vector<int32_t> slots,
               bool errorCounters = false) {
  DrivePath p;
  p.enclosures = std::move(enclosures);
  p.slots = std::move(slots);
  p.errorCounters = errorCounters;
  return p;
}

// Enclosure 252 (drives 0, 3, 4), enclosure 300 (drive 44), partner
// enclosure 9 (drive 1), drives without enclosure in slots 2 and 5.
const std::vector<DriveEntry> kRaidDrives = {
    {252, 4, 14}, {252, 0, 10},   {252, 3, 13},   {300, 44, 30},
    {9, 1, 91},   {65535, 2, 22}, {65535, 5, 25},
};
const std::vector<uint16_t> kFull = {252, 300, 9};
const std::vector<uint16_t> kExtracted = {252, 300};

TEST(DriveSelectionTest, RaidPaths) {
  struct Case {
    DrivePath path;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {path({252}, {3, 4, 9}), "252:3 252:4 [/c0/e252/s9 Drive not found]  =0"},
      {path({9}, {1, 7}), "9:1  =0"},  // a partner enclosure's empty slot: no row
      {path({77}, {706}), "[/c0/e77/sALL Enclosure 77 not found] !No drive found! =-1"},
      {path({77}, {1, 2}),
       "[/c0/e77/s1 Enclosure 77 not found] [/c0/e77/s2 Enclosure 77 not found] !No drive "
       "found! =-1"},
      {path({706}, {706}), "9:1 252:0 252:3 252:4 300:44  =0"},
      {path({65535}, {706}), "65535:2 65535:5  =0"},
      {path({65535}, {5, 6}), "65535:5 [/c0/s6 Drive not found]  =-1"},
      {path({252}, {0, 8}, true), "252:0 (missing 252:8)  =-1"},
      // Enclosure 300 is never taken for 44 (its low byte).
      {path({44}, {44}), "[/c0/e44/s44 Enclosure 44 not found] !No drive found! =-1"},
      {path({300}, {44}), "300:44  =0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(selectRaidDrives(kRaidDrives, kFull, kExtracted, c.path, 0)), c.expected);
  }
  std::vector<DriveEntry> enclosed = {{252, 0, 10}};
  EXPECT_EQ(describe(selectRaidDrives(enclosed, kFull, kExtracted, path({65535}, {706}), 0)),
            "[/c0/sALL Drives not found] !No drive found! =-1");
}

// The HBA library lists enclosure devices among the drives (device id equal
// to the enclosure id); they are never selected.
const std::vector<DriveEntry> kHbaDrives = {
    {2, 0, 9},     {2, 1, 10},   {2, 200, 2},  // enclosure 2 and its own device
    {300, 44, 31}, {44, 44, 45}, {65535, 3, 33},
};

TEST(DriveSelectionTest, HbaPaths) {
  auto exists = [](uint16_t e) { return e == 2 || e == 300 || e == 44 ? 0 : 5; };
  struct Case {
    DrivePath path;
    std::vector<uint16_t> enclosures;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {path({2}, {706}), {2, 300, 44}, "2:0 2:1  =0"},
      {path({2}, {1, 7}), {2, 300, 44}, "2:1 [/c0/e2/s7 Drive not found]  =0"},
      {path({706}, {706}), {2, 300, 44}, "2:0 2:1 300:44 44:44  =0"},
      {path({706}, {706}), {}, "!No Enclosure found. =-1"},
      // Nothing selected is a failure, not an empty success.
      {path({706}, {9}),
       {2, 300, 44},
       "[/c0/e2/s9 Drive not found] [/c0/e300/s9 Drive not found] [/c0/e44/s9 Drive not found] "
       "!No drive found! =-1"},
      {path({300}, {44}), {2, 300, 44}, "300:44  =0"},
      {path({8}, {706}), {2}, "[/c0/e8/sall Enclosure 8 not found] !No drive found! =-1"},
      {path({8}, {3, 4}), {2}, "[/c0/e8/s3 Enclosure 8 not found] !No drive found! =-1"},
      {path({65535}, {706}), {2}, "65535:3  =0"},
      {path({65535}, {4}), {2}, "[/c0/s4 Drive not found] !No drive found! =-1"},
      {path({70000}, {1}), {2}, "[/c0/e70000/sall Enclosure 70000 not found] !No drive found! =-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(selectHbaDrives(kHbaDrives, c.enclosures, exists, c.path, 0)), c.expected);
  }
  std::vector<DriveEntry> enclosed = {{2, 0, 9}};
  EXPECT_EQ(describe(selectHbaDrives(enclosed, {2}, exists, path({65535}, {706}), 1)),
            "[/c1/sall Drives not found] !No drive found! =-1");
}

}  // namespace
}  // namespace tolmar
