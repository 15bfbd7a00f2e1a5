#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/command/scsi/FakeScsiDevice.h"
#include "velkor/tavor/command/scsi/LunReports.h"
#include "velkor/tavor/command/scsi/ScsiPageReaders.h"

using testsupport::FakeScsiDevice;
using testsupport::ScsiAnswer;

namespace {

ScsiAnswer data(std::vector<uint8_t> bytes) {
  ScsiAnswer a;
  a.data = std::move(bytes);
  return a;
}

// Page 83h with a T10 vendor designator, an NAA 6 designator and a relative
// target port designator.
std::vector<uint8_t> page83() {
  std::vector<uint8_t> p = {0x00, 0x83, 0x00, 0x00};
  const std::vector<uint8_t> t10 = {0x02, 0x01, 0x00, 0x04, 'V', 'N', 'D', 'R'};
  const std::vector<uint8_t> naa = {0x01, 0x03, 0x00, 0x10, 0x60, 0x01, 0x02, 0x03, 0x04, 0x05,
                                    0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
  const std::vector<uint8_t> port = {0x61, 0x94, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01};
  for (const auto* d : {&t10, &naa, &port}) p.insert(p.end(), d->begin(), d->end());
  p[3] = static_cast<uint8_t>(p.size() - 4);
  return p;
}

TEST(VPDPage83, ListsEveryDesignator) {
  FakeScsiDevice device;
  device.standing = data(page83());
  VPDPage83 c;
  ASSERT_TRUE(c(device));
  EXPECT_EQ(device.sent[0].cdb, "12 01 83 00 9D 00");
  std::vector<std::string> got;
  for (auto it = c.begin(); it != c.end(); ++it)
    got.push_back(std::to_string(it->bIdentifierType) + "/" + std::to_string(it->bAssociation) +
                  "/" + std::to_string(it->bProtocolIdentifier) + "/" +
                  std::to_string(it->bPIV) + ":" + it->bIdentifierHex);
  const std::vector<std::string> expected = {
      "1/0/0/0:564E4452",
      "3/0/0/0:600102030405060708090A0B0C0D0E0F",
      "4/1/6/1:00000001",
  };
  EXPECT_EQ(got, expected);
}

// Lengths that point past the bytes received end the walk there.
TEST(VPDPage83, MalformedPages) {
  struct Case {
    const char* name;
    std::vector<uint8_t> page;
    std::size_t entries;
  };
  std::vector<uint8_t> overlong = page83();
  overlong[4 + 8 + 3] = 0xF0;  // the NAA designator claims 240 bytes
  std::vector<uint8_t> pageTooLong = page83();
  pageTooLong[3] = 0xFF;
  std::vector<uint8_t> full(157, 0);
  full[1] = 0x83;
  full[3] = 0xFF;
  for (std::size_t at = 4; at + 4 <= full.size(); at += 4) full[at + 3] = 0;  // empty designators
  const Case cases[] = {
      {"designator past the page", overlong, 1},
      {"page length past the data", pageTooLong, 32},  // zero bytes up to 157 read as empty designators
      {"designators to the last byte", full, 38},
      {"other page", {0x00, 0x80, 0x00, 0x10}, 0},
      {"short page", {0x00, 0x83, 0x00, 0x07}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    device.standing = data(c.page);
    VPDPage83 command;
    EXPECT_TRUE(command(device));
    std::size_t n = 0;
    for (auto it = command.begin(); it != command.end(); ++it) ++n;
    EXPECT_EQ(n, c.entries);
  }
}

TEST(VolumeIdentification, TakesTheRegisteredExtendedIdentifier) {
  struct Case {
    const char* name;
    std::vector<uint8_t> page;
    bool result;
    uint8_t first;
  };
  std::vector<uint8_t> naa5 = {0x00, 0x83, 0x00, 0x1C, 0x01, 0x03, 0x00, 0x08,
                               0x50, 1,    2,    3,    4,    5,    6,    7};
  naa5.resize(32, 0);
  const Case cases[] = {
      {"NAA 6", page83(), true, 0x60},
      {"only NAA 5", naa5, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    device.standing = data(c.page);
    _VolumeIdentifier id{};
    VolumeIdentification command(id);
    EXPECT_EQ(command(device), c.result);
    EXPECT_EQ(id.bytes[0], c.first);
  }
}

std::vector<uint8_t> modeData(std::vector<std::vector<uint8_t>> pages, uint16_t blockDescriptor = 8) {
  std::vector<uint8_t> d(8 + blockDescriptor, 0);
  d[6] = static_cast<uint8_t>(blockDescriptor >> 8);
  d[7] = static_cast<uint8_t>(blockDescriptor);
  for (const auto& p : pages) d.insert(d.end(), p.begin(), p.end());
  const std::size_t length = d.size() - 2;
  d[0] = static_cast<uint8_t>(length >> 8);
  d[1] = static_cast<uint8_t>(length);
  return d;
}

TEST(ModeSense10, PagesByCode) {
  FakeScsiDevice device;
  device.standing = data(modeData({{0x0A, 0x02, 0xAA, 0xBB}, {0x81, 0x01, 0x11}, {0x08, 0x00}}));
  ModeSense10 c;
  ASSERT_TRUE(c(device));
  EXPECT_EQ(device.sent[0].cdb, "5A 00 3F 00 00 00 00 FC 00 00");
  EXPECT_EQ(device.sent[0].length, 64512u);
  std::string got;
  for (auto it = c.begin(); it != c.end(); ++it)
    got += testsupport::hexOf(reinterpret_cast<const uint8_t*>(it->second.data()), it->second.size()) + "|";
  EXPECT_EQ(got, "81 01 11|08 00|0A 02 AA BB|");
  EXPECT_EQ(c.header().size(), 16u);
}

TEST(ModeSense10, MalformedAnswers) {
  struct Case {
    const char* name;
    std::vector<uint8_t> answer;
    bool result;
    std::size_t pages;
  };
  std::vector<uint8_t> tooLong = modeData({{0x01, 0x02, 0, 0}, {0x08, 0x30}});
  std::vector<uint8_t> wrapping = modeData({{0x01, 0xFE}});  // 254 + 2 in eight bits would be 0
  std::vector<uint8_t> huge = modeData({{0x01, 0x02, 0, 0}});
  huge[0] = 0xFF;
  huge[1] = 0xFF;  // longer than anything that was asked for
  const Case cases[] = {
      {"nothing", std::vector<uint8_t>(16, 0), false, 0},
      {"header covers all", modeData({}, 8), false, 0},
      {"page past the data", tooLong, true, 1},
      {"page length wraps", wrapping, true, 0},
      {"mode data length past the buffer", huge, true, 2},  // the zero bytes read as page 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    device.standing = data(c.answer);
    ModeSense10 command;
    EXPECT_EQ(command(device), c.result);
    std::size_t n = 0;
    for (auto it = command.begin(); it != command.end(); ++it) ++n;
    EXPECT_EQ(n, c.pages);
  }
}

// A device answering LUN reports: the header names the list length, byte 4
// echoes the format.
std::function<ScsiAnswer(const std::vector<uint8_t>&, uint32_t)> lunDevice(uint32_t listLength,
                                                                           uint8_t echo) {
  return [listLength, echo](const std::vector<uint8_t>&, uint32_t length) {
    std::vector<uint8_t> d(std::max<uint32_t>(length, 8), 0);
    d[0] = static_cast<uint8_t>(listLength >> 24);
    d[1] = static_cast<uint8_t>(listLength >> 16);
    d[2] = static_cast<uint8_t>(listLength >> 8);
    d[3] = static_cast<uint8_t>(listLength);
    d[4] = echo;
    for (std::size_t i = 8; i < d.size(); ++i) d[i] = static_cast<uint8_t>(i);
    ScsiAnswer a;
    a.data = d;
    return a;
  };
}

TEST(LunReports, TwoStepReads) {
  struct Case {
    const char* name;
    int kind;  // 0 plain logical, 1 extended logical, 2 physical
    uint32_t listLength;
    uint8_t echo;
    bool result;
    std::size_t entries;
    std::vector<std::string> cdbs;
  };
  const Case cases[] = {
      {"plain", 0, 16, 0, true, 2,
       {"C2 00 00 00 00 00 00 00 00 08 00 00", "C2 00 00 00 00 00 00 00 00 18 00 00"}},
      {"extended", 1, 48, 1, true, 2,
       {"C2 01 00 00 00 00 00 00 00 08 00 00", "C2 01 00 00 00 00 00 00 00 38 00 00"}},
      {"physical", 2, 72, 2, true, 3,
       {"C3 02 00 00 00 00 00 00 00 08 00 00", "C3 02 00 00 00 00 00 00 00 50 00 00"}},
      {"format not echoed", 1, 48, 0, false, 0, {"C2 01 00 00 00 00 00 00 00 08 00 00"}},
      {"absurd length", 0, 0xFFFFFFF8u, 0, false, 0, {"C2 00 00 00 00 00 00 00 00 08 00 00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    device.answer = lunDevice(c.listLength, c.echo);
    std::size_t n = 0;
    bool result = false;
    if (c.kind == 0) {
      ReportLogicalLuns r;
      result = r(device);
      for (auto it = r.begin(); it != r.end(); ++it) ++n;
    } else if (c.kind == 1) {
      ReportLogicalLunsEx r;
      result = r(device);
      for (auto it = r.begin(); it != r.end(); ++it) {
        EXPECT_EQ(it->bytes[0], 8 + 24 * n);
        ++n;
      }
    } else {
      ReportPhysicalLunsType2 r;
      result = r(device);
      for (auto it = r.begin(); it != r.end(); ++it) ++n;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(n, c.entries);
    std::vector<std::string> cdbs;
    for (const auto& s : device.sent) cdbs.push_back(s.cdb);
    EXPECT_EQ(cdbs, c.cdbs);
  }
}

std::vector<uint8_t> hostModes(uint32_t listLength, std::vector<std::pair<uint8_t, std::string>> modes) {
  std::vector<uint8_t> d(8, 0);
  d[0] = static_cast<uint8_t>(listLength >> 24);
  d[1] = static_cast<uint8_t>(listLength >> 16);
  d[2] = static_cast<uint8_t>(listLength >> 8);
  d[3] = static_cast<uint8_t>(listLength);
  d[7] = 9;  // generation
  for (const auto& m : modes) {
    std::vector<uint8_t> e(20, 0);
    e[0] = m.first;
    std::copy(m.second.begin(), m.second.end(), e.begin() + 4);
    d.insert(d.end(), e.begin(), e.end());
  }
  return d;
}

TEST(HostModes, Report) {
  struct Case {
    const char* name;
    std::vector<uint8_t> answer;
    std::string modes;
  };
  const Case cases[] = {
      {"two modes, one repeated", hostModes(64, {{5, "Linux"}, {1, "Windows"}, {5, "OpenVMS"}}),
       "1=Windows;5=OpenVMS;"},
      {"full-width name", hostModes(24, {{2, "ABCDEFGHIJKLMNOP"}}), "2=ABCDEFGHIJKLMNOP;"},
      {"length below the header", hostModes(2, {{2, "X"}}), ""},
      {"count past the buffer", hostModes(0xFFFFFFFFu, {{2, "X"}}), "0=;2=X;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    device.standing = data(c.answer);
    Common::map<uint8_t, std::string> modes;
    modes[77] = "stale";
    uint32_t generation = 0;
    ReportHostModes r(&modes, &generation);
    r.HostModeKeyIs("KEY");
    EXPECT_TRUE(r(device));
    EXPECT_EQ(device.sent[0].cdb, "86 18 4B 45 59 00 00 00 00 00 00 00 0A 1C 00 00");
    std::string got;
    for (auto it = modes.begin(); it != modes.end(); ++it)
      got += std::to_string(it->first) + "=" + it->second + ";";
    EXPECT_EQ(got, c.modes);
    EXPECT_EQ(generation, 9u);
  }
}

TEST(HostAttributes, ReportStopsAt127) {
  FakeScsiDevice device;
  std::vector<uint8_t> d(5088, 0);
  const uint32_t length = 4 + 40 * 130;
  d[0] = static_cast<uint8_t>(length >> 24);
  d[1] = static_cast<uint8_t>(length >> 16);
  d[2] = static_cast<uint8_t>(length >> 8);
  d[3] = static_cast<uint8_t>(length);
  d[8] = 0x31;
  d[8 + 32] = 0xDE;
  device.standing = data(d);
  Common::list<HOST_MODE_ATTRIBUTE> attributes;
  unsigned int generation = 0;
  ReportHostAttributes r(&attributes, &generation);
  EXPECT_TRUE(r(device));
  EXPECT_EQ(device.sent[0].cdb, "86 19 00 00 00 00 00 00 00 00 00 00 13 E0 00 00");
  EXPECT_EQ(attributes.size(), 127u);
  EXPECT_EQ(attributes.front().first, 0x31);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&attributes.front().value)[0], 0xDE);
}

TEST(HostAttributes, Maintain) {
  struct Case {
    const char* name;
    std::size_t attributes;
    bool result;
    std::size_t sent;
    const char* cdb;
  };
  const Case cases[] = {
      {"empty list", 0, true, 1, "87 19 00 00 00 00 00 00 00 00 00 00 00 1C 00 00"},
      {"two", 2, true, 1, "87 19 00 00 00 00 00 00 00 00 00 00 00 6C 00 00"},
      {"more than fit", 128, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    Common::list<HOST_MODE_ATTRIBUTE> attributes;
    for (std::size_t i = 0; i < c.attributes; ++i) {
      HOST_MODE_ATTRIBUTE a{};
      a.first = static_cast<uint8_t>(i + 1);
      a.marker = 1;
      a.identifier[0] = 0xEE;
      attributes.push_back(a);
    }
    MaintainHostAttributes m(&attributes, "SECONDKEYLONG", 0x01020304u);
    m.HostModeKeyIs("HM");
    EXPECT_EQ(m(device), c.result);
    ASSERT_EQ(device.sent.size(), c.sent);
    if (c.sent == 0) {
      EXPECT_STREQ(m.statusDescription(), SCSIStatus::DEFAULT_FAILURE);
      continue;
    }
    EXPECT_EQ(device.sent[0].cdb, c.cdb);
    const auto& list = device.sent[0].out;
    ASSERT_EQ(list.size(), 28 + 40 * c.attributes);
    EXPECT_EQ(testsupport::hexOf(list.data(), 28),
              "00 00 00 00 48 4D 00 00 00 00 00 00 53 45 43 4F 4E 44 4B 45 00 00 00 00 01 02 03 04");
    if (c.attributes > 0) {
      EXPECT_EQ(testsupport::hexOf(list.data() + 28, 9), "01 80 00 00 00 00 00 00 EE");
    }
  }
}

TEST(AccessControlList, Report) {
  FakeScsiDevice device;
  std::vector<uint8_t> d(2568, 0);
  d[1] = 0x01;
  d[2] = 0xFF;
  d[3] = 0xFF;  // far more entries than the buffer holds
  d[8 + 24] = 0x22;
  d[8 + 32] = 0x11;
  device.standing = data(d);
  bool flag = false;
  Common::list<SSP1_ACLENTRY> entries;
  SSP1ReportACL r(&flag, &entries);
  r.SSPKeyIs("0123456789");
  EXPECT_TRUE(r(device));
  EXPECT_EQ(device.sent[0].cdb, "86 00 30 31 32 33 34 35 36 37 00 00 0A 08 00 00");
  EXPECT_TRUE(flag);
  EXPECT_EQ(entries.size(), 64u);
  EXPECT_EQ(entries.front().firstIdentifier[0], 0x11);
  EXPECT_EQ(entries.front().secondIdentifier[0], 0x22);
}

}  // namespace
