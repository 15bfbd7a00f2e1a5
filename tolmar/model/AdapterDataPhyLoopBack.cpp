// PHY link-rate texts and the PHY loop-back diagnostic.
#include <cstdint>
#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace {

namespace b = tolmar::bytes;

struct LinkRateText {
  uint8_t code;
  const char* text;
};

constexpr LinkRateText kLinkRateTexts[] = {
    {0, "No limit"}, {1, "1.5 Gbps"},  {2, "3.0 Gbps"},
    {4, "6.0 Gbps"}, {8, "12.0 Gbps"}, {16, "22.5 Gbps"},
};

constexpr uint32_t kLoopBackHead = 72;
constexpr uint32_t kLoopBackEntry = 24;

}  // namespace

const char* AdapterDataKfx::GetSASPhyLinkSpeed(uint8_t code) {
  logDebugMessage(3, "Entering AdapterDataKfx::GetSASPhyLinkSpeed");
  for (const LinkRateText& t : kLinkRateTexts)
    if (t.code == code) return t.text;
  return "N/A";
}

int32_t AdapterDataKfx::startDiagPhyLoopBackTest(uint32_t testType, json::Array& results,
                                                 uint8_t* passed) {
  logDebugMessage(3, "Entering AdapterDataKfx::startDiagPhyLoopBackTest");
  uint8_t pass = 1;
  if (passed != nullptr) *passed = pass;
  uint32_t phys = 0;
  if (getPhyCount(&phys) != 0) return -1;
  uint64_t size64 = uint64_t{kLoopBackHead} + uint64_t{kLoopBackEntry} * phys;
  if (size64 > (1u << 20)) return -1;
  uint32_t size = static_cast<uint32_t>(size64);
  std::vector<uint8_t> buf(size, 0);
  b::put32(buf, 0, size);
  if (getController() == nullptr) return -1;
  DcmdKfxDpPrvParams p(0x01120600, static_cast<uint32_t>(testType & 0xFF), 0u, 0u, buf.data(), size,
                       0, 0);
  int32_t st = getController()->processCommand(&p);
  logDebugMessage(3, "Exiting AdapterDataKfx::startDiagPhyLoopBackTest");
  if (st != 0) return st;
  // Results beyond the PHYs the buffer has room for are not read.
  uint32_t count = buf[69] < phys ? buf[69] : phys;
  for (uint32_t i = 0; i < count; ++i) {
    const common::ByteView r = bytes::from(buf, kLoopBackHead + kLoopBackEntry * i);
    if (bytes::get8(r, 0) & 1) continue;
    if (bytes::get8(r, 1) != 0) pass = 0;
    json::Object row;
    row["Phy"] = json::Number(static_cast<long>(i), 0);
    row["PhysicalLinkRate"] =
        json::String(GetSASPhyLinkSpeed(static_cast<uint8_t>(bytes::get8(r, 2))));
    row["InvalidDword"] = json::Number(b::get32(r, 4), 0);
    row["DisparityErrors"] = json::Number(b::get32(r, 8), 0);
    row["LossDwordSync"] = json::Number(b::get32(r, 12), 0);
    row["PhyResetProblem"] = json::Number(b::get32(r, 16), 0);
    results.Insert(row);
  }
  if (passed != nullptr) *passed = pass;
  return 0;
}

}  // namespace tolmar
