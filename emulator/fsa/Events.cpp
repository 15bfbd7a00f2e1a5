#include "emulator/fsa/Events.h"

#include <algorithm>

#include "emulator/fsa/Wire.h"

namespace emulator::fsa {

namespace {

constexpr std::uint32_t kAifEventNotify = 1;
constexpr std::uint32_t kAifJobProgress = 2;
constexpr std::uint32_t kAifApiReport = 3;
constexpr std::size_t kPayload = 40;
constexpr std::size_t kJobReportBytes = 48;
constexpr std::size_t kApiDetails = 48;
constexpr std::size_t kApiDetailsSize = 320;

}  // namespace

void putJobReport(common::ByteWriter out, const Job& j) {
  put32(out, 0, j.id);
  put32(out, 4, j.type);
  put32(out, 8, j.object);
  put32(out, 16, j.status);
  put64(out, 24, j.total);
  put64(out, 32, j.done);
  put32(out, 40, j.specific1);
  put32(out, 44, j.specific2);
}

std::vector<std::uint8_t> aifFrame(const AifEvent& event) {
  std::vector<std::uint8_t> f(kAifSize, 0);
  common::ByteWriter p = common::ByteWriter(f).from(kPayload);
  std::size_t size = kAifSize;
  switch (event.kind) {
    case AifEvent::Kind::Notify:
      put32(f, 32, kAifEventNotify);
      put32(p, 0, event.type);
      for (std::size_t i = 0; i < 3; ++i) put32(p, 4 + 4 * i, event.words[i]);
      put16(p, 16, event.half);
      put32(p, 124, event.groupObject);
      put32(p, 132, event.groupKind);
      for (const auto& [offset, bytes] : event.raw) p.bytes(offset, bytes);
      break;
    case AifEvent::Kind::JobProgress:
      put32(f, 32, kAifJobProgress);
      for (std::size_t i = 0; i < event.jobs.size(); ++i) {
        putJobReport(p.from(kJobReportBytes * i), event.jobs[i]);
      }
      size = kPayload + kJobReportBytes * event.jobs.size();
      break;
    case AifEvent::Kind::ApiReport:
      put32(f, 32, kAifApiReport);
      put32(p, 0, event.code);
      putBytes(f, kApiDetails, event.details, kAifSize - kApiDetails);
      size = kApiDetails + kApiDetailsSize;
      break;
  }
  f[kFibStructType] = 1;
  put16(f, kFibSize, static_cast<std::uint32_t>(size));
  put16(f, kFibSenderSize, kAifSize);
  return f;
}

}  // namespace emulator::fsa
