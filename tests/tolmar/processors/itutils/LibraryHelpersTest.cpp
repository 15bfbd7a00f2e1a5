// HBA library helpers against a scripted library: manufacturing page 5
// (the request blocks sent: header first, then the page with the
// header's length; what is copied out; the return codes) and the controller
// information record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DravlibItDp.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/processors/itutils/ITUtils.h"

namespace {

using namespace tolmar;
namespace b = tolmar::bytes;

// One page request as the library received it: the 40-byte request, the
// 36-byte direct-command input and the page record it points to.
struct SentPage {
  std::vector<uint8_t> request;
  std::vector<uint8_t> input;
  std::vector<uint8_t> record;
};

// A library whose controller 7 holds one page; each page request is
// answered with the next scripted status.
struct ScriptedLibrary {
  std::vector<uint8_t> page;       // the page with its 4-byte header
  std::vector<uint32_t> statuses;  // per page request, in order; 0 after the list
  std::vector<SentPage> sent;
  int otherRequests = 0;

  uint32_t infoStatus = 0;
  int infoRequests = 0;

  uint32_t answer(DravlibRequest* r) {
    if (r->cmdType() == 1 && r->cmd() == 0) {  // controller information
      ++infoRequests;
      if (r->ctrlId() != 7 || r->dataSize() != 2488) return 0x8019;
      if (infoStatus != 0) return infoStatus;
      auto* info = static_cast<uint8_t*>(r->data());
      b::put16(common::ByteWriter(info, r->dataSize()), 2, 0x7B55);
      return 0;
    }
    if (r->cmdType() != 6) {
      if (r->cmdType() != 0 || r->cmd() != 0) ++otherRequests;
      return 0;
    }
    SentPage s;
    s.request.assign(r->raw, r->raw + sizeof r->raw);
    const auto* input = static_cast<const uint8_t*>(r->data());
    if (input == nullptr || r->dataSize() < 36) return 0x800B;
    s.input.assign(input, input + 36);
    uint8_t* record = b::pointerAt(b::get64(s.input, 28));
    const uint32_t length = b::get32(s.input, 0);
    s.record.assign(record, record + length);
    const uint32_t status = sent.size() < statuses.size() ? statuses[sent.size()] : 0;
    sent.push_back(s);
    if (status != 0) return status;
    const size_t room = length - 31;
    if (record[0] == 0) {
      std::memcpy(record + 31, page.data(), std::min<size_t>(4, room));
    } else {
      size_t n = record[21] == 0 ? room : size_t{4} * record[21];
      n = std::min({n, page.size(), room});
      std::memcpy(record + 31, page.data(), n);
    }
    return 0;
  }
};

ScriptedLibrary* library = nullptr;
uint32_t libraryEntry(DravlibRequest* r) { return library->answer(r); }

// Manufacturing page 5 of `phys` PHYs: header, PHY count at 4, then 16 bytes
// per PHY.
std::vector<uint8_t> page5(uint8_t phys) {
  std::vector<uint8_t> page(16 + 16 * size_t{phys}, 0);
  page[1] = static_cast<uint8_t>(page.size() / 4);
  page[2] = 5;
  page[3] = 9;
  page[4] = phys;
  for (size_t i = 16; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i);
  return page;
}

class ManufacturingPage5 : public ::testing::Test {
 protected:
  void SetUp() override {
    library = &lib_;
    savedLevel_ = debugLogSettings().level;
    debugLogSettings().level = 0;
    previousIT_ = dravlibEntryIT();
    previousIR3_ = dravlibEntryIR3();
    DravlibItDp::releaseInstances();
    setDravlibEntries(&libraryEntry, &libraryEntry);
    hbaLibraryOff = false;
  }
  void TearDown() override {
    DravlibItDp::releaseInstances();
    setDravlibEntries(previousIT_, previousIR3_);
    debugLogSettings().level = savedLevel_;
  }

  // The request block of a page request to controller 7 (its data address
  // taken from what was sent).
  static std::vector<uint8_t> expectedRequest(const SentPage& s) {
    std::vector<uint8_t> r(40, 0);
    r[0] = 6;
    r[1] = 3;
    b::put32(r, 4, 7);
    r[16] = 1;
    b::put32(r, 28, 36);
    std::memcpy(r.data() + 32, s.request.data() + 32, 8);
    return r;
  }
  static std::vector<uint8_t> expectedInput(const SentPage& s, uint32_t length) {
    std::vector<uint8_t> in(36, 0);
    b::put32(in, 0, length);
    b::put32(in, 4, 0x07040000);
    in[12] = 3;
    std::memcpy(in.data() + 28, s.input.data() + 28, 8);
    return in;
  }
  // The 31-byte head of a manufacturing page 5 request.
  static std::vector<uint8_t> expectedHead(uint8_t action, uint8_t pageLength) {
    std::vector<uint8_t> head(31, 0);
    head[0] = action;
    head[1] = 1;
    head[21] = pageLength;
    head[22] = 5;
    head[23] = 9;
    return head;
  }
  static std::vector<uint8_t> headOf(const SentPage& s) {
    return std::vector<uint8_t>(s.record.begin(), s.record.begin() + 31);
  }

  ScriptedLibrary lib_;
  int32_t savedLevel_ = 0;
  DravlibEntry previousIT_ = nullptr;
  DravlibEntry previousIR3_ = nullptr;
};

TEST_F(ManufacturingPage5, HeaderFirstThenThePageWithTheHeadersLength) {
  lib_.page = page5(16);  // 272 bytes, 68 units
  uint8_t out[32];
  std::memset(out, 0xEE, sizeof out);
  ASSERT_EQ(ITUtils::GetManufacturingPage5(15, 7, out), 0);

  ASSERT_EQ(lib_.sent.size(), 2u);
  const SentPage& header = lib_.sent[0];
  EXPECT_EQ(header.request, expectedRequest(header));
  EXPECT_EQ(header.input, expectedInput(header, 63));
  ASSERT_EQ(header.record.size(), 63u);
  EXPECT_EQ(headOf(header), expectedHead(0, 4));

  const SentPage& read = lib_.sent[1];
  EXPECT_EQ(read.request, expectedRequest(read));
  EXPECT_EQ(read.input, expectedInput(read, 31 + 272));
  ASSERT_EQ(read.record.size(), 31u + 272u);
  EXPECT_EQ(headOf(read), expectedHead(6, 68));

  EXPECT_EQ(std::vector<uint8_t>(out, out + 32),
            std::vector<uint8_t>(lib_.page.begin(), lib_.page.begin() + 32));
  EXPECT_EQ(out[4], 16);
  EXPECT_EQ(lib_.otherRequests, 0);
}

TEST_F(ManufacturingPage5, AShortPageStillGivesThirtyTwoBytes) {
  // The read keeps room for 32 bytes; what the page does not fill is zero.
  // A header length of 0 asks the library for what the record holds.
  struct Case {
    uint8_t units;
    size_t pageBytes;
  };
  for (const Case& c : {Case{2, 8}, Case{0, 8}, Case{1, 4}}) {
    SCOPED_TRACE(static_cast<int>(c.units));
    lib_ = ScriptedLibrary{};
    lib_.page = {0, c.units, 5, 9, 3, 0, 0, 0xAB};
    uint8_t out[32];
    std::memset(out, 0xEE, sizeof out);
    ASSERT_EQ(ITUtils::GetManufacturingPage5(15, 7, out), 0);
    ASSERT_EQ(lib_.sent.size(), 2u);
    EXPECT_EQ(headOf(lib_.sent[1]), expectedHead(6, c.units));
    EXPECT_EQ(lib_.sent[1].input, expectedInput(lib_.sent[1], 63));
    std::vector<uint8_t> expected(32, 0);
    std::copy_n(lib_.page.begin(), c.pageBytes, expected.begin());
    EXPECT_EQ(std::vector<uint8_t>(out, out + 32), expected);
  }
}

TEST_F(ManufacturingPage5, ReturnCodesAndNothingCopiedOnFailure) {
  struct Case {
    const char* what;
    std::vector<uint32_t> statuses;
    int32_t code;
    size_t requests;
  };
  const Case cases[] = {
      {"header refused", {0x8111}, -1, 1},
      {"header not supported", {0x800E}, -1, 1},
      {"page read refused", {0, 0x8015}, 0x8015, 2},
      {"page read invalid controller", {0, 0x800A}, 0x800A, 2},
      {"both read", {0, 0}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lib_ = ScriptedLibrary{};
    lib_.page = page5(8);
    lib_.statuses = c.statuses;
    uint8_t out[32];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(ITUtils::GetManufacturingPage5(15, 7, out), c.code);
    EXPECT_EQ(lib_.sent.size(), c.requests);
    if (c.code != 0) {
      EXPECT_EQ(std::count(out, out + 32, 0xEE), 32) << "the caller's buffer was written";
    } else {
      EXPECT_EQ(out[4], 8);
    }
  }
}

TEST_F(ManufacturingPage5, VariantsAndMissingProviders) {
  lib_.page = page5(8);
  uint8_t out[32] = {};
  // The IR3 variant serves type 16 the same way.
  EXPECT_EQ(ITUtils::GetManufacturingPage5(16, 7, out), 0);
  EXPECT_EQ(lib_.sent.size(), 2u);
  EXPECT_EQ(out[4], 8);

  // No provider: no request, -1.
  lib_.sent.clear();
  EXPECT_EQ(ITUtils::GetManufacturingPage5(1, 7, out), -1);
  hbaLibraryOff = true;
  EXPECT_EQ(ITUtils::GetManufacturingPage5(15, 7, out), -1);
  hbaLibraryOff = false;
  EXPECT_TRUE(lib_.sent.empty());
}

// The controller information record, read afresh on every call; a failed
// read leaves zeros, not what the buffer held.
class ControllerInformation : public ManufacturingPage5 {};

TEST_F(ControllerInformation, EveryCallAsksAndAFailureLeavesZeros) {
  std::vector<uint8_t> info(2488, 0xEE);
  ASSERT_EQ(ITUtils::getDvCtrlInfo(15, 7, info.data()), 0);
  EXPECT_EQ(b::get16(info, 2), 0x7B55);
  EXPECT_EQ(std::count(info.begin(), info.end(), 0), 2488 - 2);
  ASSERT_EQ(ITUtils::getDvCtrlInfo(15, 7, info.data()), 0);
  EXPECT_EQ(lib_.infoRequests, 2);

  lib_.infoStatus = 0x8135;
  std::fill(info.begin(), info.end(), 0xEE);
  EXPECT_EQ(ITUtils::getDvCtrlInfo(15, 7, info.data()), 0x8135);
  EXPECT_EQ(std::count(info.begin(), info.end(), 0), 2488);
  EXPECT_EQ(lib_.infoRequests, 3);
}

}  // namespace
