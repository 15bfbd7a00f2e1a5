// DFE, SerDes and OBSI requests against a scripted driver: the request
// bytes, the status and echo checks in order, and the caller's record left
// untouched on every failure.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/InterfaceSettings.h"

namespace interface_test {

using namespace fsatest;

struct Driver {
  ScopedFibDriver driver;
  OpenAdapter adapter;
  std::vector<std::vector<uint8_t>> sent;
  std::function<void(uint8_t*)> reply;
  Driver() {
    driver.os().script = [this](unsigned long, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      if (reply) reply(b + 32);
      return 0;
    };
  }
};

TEST(InterfaceSettings, DfeRequestAndReplyChecks) {
  struct Case {
    uint8_t version;
    uint32_t status;
    FSA_STATUS expected;
  } cases[] = {{1, 0, 1}, {2, 0, 725}, {1, 3, 7}, {1, 9, 6}};
  for (const Case& c : cases) {
    Driver d;
    d.reply = [&](uint8_t* data) {
      data[0] = c.version;
      put32(data, 8, 0xABCD);
      put32(data, 12, c.status);
      data[16] = 0x11;
      data[116] = 0x22;
    };
    _DFE_RESP_STRUCT out;
    out.word = 5;
    EXPECT_EQ(FsaGetPhySASDfeInfo(d.adapter.handle(), 260, &out), c.expected);
    const auto& f = d.sent[0];
    EXPECT_EQ(le16(f, 4), 914);
    EXPECT_EQ(f[33], 4) << "PHY 260 goes out as one byte";
    EXPECT_EQ(le32(f, 36), 1u);
    EXPECT_EQ(le32(f, 40), 1u);
    if (c.expected == 1) {
      EXPECT_EQ(out.word, 0xABCDu);
      EXPECT_EQ(out.values[0], 0x11);
      EXPECT_EQ(out.values[100], 0x22);
    } else {
      EXPECT_EQ(out.word, 5u) << "the record is left untouched";
    }
  }
  Driver pci;
  pci.reply = [](uint8_t* data) { data[0] = 1; };
  _DFE_RESP_STRUCT out;
  EXPECT_EQ(FsaGetPhyPCIDfeInfo(pci.adapter.handle(), 3, &out), 1);
  EXPECT_EQ(le32(pci.sent[0], 36), 2u);
}

TEST(InterfaceSettings, SerdesEchoesAndVersion) {
  struct Case {
    bool set;
    uint8_t version, lane;
    uint32_t selector, status;
    FSA_STATUS expected;
  } cases[] = {
      {false, 1, 2, 7, 0, 1},   {false, 0, 2, 7, 0, 727}, {false, 1, 2, 8, 0, 728},
      {true, 0, 3, 7, 0, 729},  {true, 0, 2, 7, 0, 1},    {true, 1, 2, 7, 5, 726},
  };
  for (const Case& c : cases) {
    Driver d;
    d.reply = [&](uint8_t* data) {
      data[0] = c.version;
      data[1] = c.lane;
      put32(data, 8, c.selector);
      put32(data, 12, c.status);
      const uint64_t v = 0x1122334455667788ull;
      std::memcpy(data + 16, &v, 8);
    };
    _SERDES_REQ_RESP_STRUCT r;
    r.version = 9;
    r.lane = 2;
    r.selector = 7;
    r.value = 42;
    const FSA_STATUS st = c.set ? FsaSetPCISerdesInfo(d.adapter.handle(), &r) : FsaGetPCISerdesInfo(d.adapter.handle(), &r);
    EXPECT_EQ(st, c.expected) << c.set << " " << c.expected;
    EXPECT_EQ(le32(d.sent[0], 36), c.set ? 2u : 1u);
    if (c.set) {
      EXPECT_EQ(d.sent[0][32], 9) << "a set sends the record's version";
      uint64_t v;
      std::memcpy(&v, d.sent[0].data() + 48, 8);
      EXPECT_EQ(v, 42u);
    }
    if (!c.set && st == 1) EXPECT_EQ(r.value, 0x1122334455667788ull);
    if (!c.set && st != 1) EXPECT_EQ(r.value, 42u);
  }
  OpenAdapter readOnly(FSA_ACC_READ_ONLY);
  _SERDES_REQ_RESP_STRUCT r;
  EXPECT_EQ(FsaSetPCISerdesInfo(readOnly.handle(), &r), 122);
}

TEST(InterfaceSettings, ObsiStatuses) {
  struct Case {
    uint32_t status;
    FSA_STATUS expected;
  } cases[] = {{0, 1}, {2, 732}, {3, 731}, {4, 6}};
  for (const Case& c : cases) {
    Driver d;
    d.reply = [&](uint8_t* data) {
      put32(data, 0, c.status);
      data[4] = 0x2B;
      data[5] = 0x50;
    };
    _OBSI_REQ_RESP_STRUCT r;
    r.selector = 3;
    EXPECT_EQ(FsaGetObsiConfiguration(d.adapter.handle(), &r), c.expected);
    EXPECT_EQ(le32(d.sent[0], 32), 3u);
    EXPECT_EQ(r.value[0], c.expected == 1 ? 0x2B : 0);
  }
  Driver d;
  d.reply = [](uint8_t* data) { put32(data, 0, 0); };
  _OBSI_REQ_RESP_STRUCT r;
  r.selector = 1;
  r.value = {7, 8};
  EXPECT_EQ(FsaSetObsiConfiguration(d.adapter.handle(), &r), 1);
  EXPECT_EQ(d.sent[0][36], 7);
  EXPECT_EQ(d.sent[0][37], 8);
}

}  // namespace interface_test
