#include "tolmar/processors/ctrlshow/PlatformSecurity.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/ByteView.h"
#include "tolmar/processors/itutils/ITUtils.h"

namespace tolmar {

namespace {

constexpr uint32_t kPage49Size = 16;
constexpr uint32_t kPage50Size = 176;
constexpr uint32_t kPage51Size = 32;
constexpr uint32_t kPage52Size = 20;
// What each page holds at most.
constexpr size_t kMaxCertificateRecords = 8;
constexpr size_t kMaxMeasurementRecords = 1;
constexpr size_t kMaxVersionEntries = 1;

}  // namespace

std::string securityProtocolText(const uint8_t* page49, const uint8_t* page52, bool page52Read) {
  const uint16_t flags = common::ByteView(page49, 10).u16le(8).value_or(0);
  if ((flags & 0x4) == 0) return (flags & 0x2) != 0 ? "CERBERUS" : "";
  std::string text = "SPDM";
  if (!page52Read) return text;
  const size_t entries = std::min<size_t>(page52[8], kMaxVersionEntries);
  for (size_t i = 0; i < entries; ++i) {
    const uint8_t* entry = page52 + 16 + 4 * i;
    char version[32];
    std::snprintf(version, sizeof version, "%s%X.%02X.%02X", i == 0 ? "-" : ",", entry[1] >> 4,
                  entry[1] & 0x0F, entry[0] >> 4);
    text += version;
  }
  return text;
}

int32_t buildPlatformSecurityDetails(const MfgPageReader& read, json::Object& out) {
  std::vector<uint8_t> p49(kPage49Size, 0), p50(kPage50Size, 0), p51(kPage51Size, 0),
      p52(kPage52Size, 0);
  int32_t status = read(49, p49.data(), kPage49Size);
  if (status != 0) return status;
  if ((status = read(50, p50.data(), kPage50Size)) != 0) return status;
  if ((status = read(51, p51.data(), kPage51Size)) != 0) return status;
  const bool page52Read = read(52, p52.data(), kPage52Size) == 0;

  out["Security Protocol"] = securityProtocolText(p49.data(), p52.data(), page52Read);
  const common::ByteView page50(p50), page51(p51);
  out["Slot Group count"] = json::Number(p50[8]);
  out["Slot count"] = json::Number(p50[9]);
  out["Number of Measurement Algorithm Records"] = json::Number(p51[8]);
  json::Array measurements;
  const size_t measurementCount = std::min<size_t>(p51[8], kMaxMeasurementRecords);
  for (size_t i = 0; i < measurementCount; ++i) {
    const size_t record = 16 + 16 * i;
    json::Object row;
    row["ID"] = json::Number(static_cast<long>(i));
    row["Specification"] = page51.u8(record) == 1 ? "DMTF" : "-";
    row["Algorithm"] = ITUtils::getSigningAlgoString(
        static_cast<uint8_t>(page51.u32le(record + 4).value_or(0)));
    measurements.Insert(row);
  }
  out["Measurement Algorithms"] = measurements;
  out["Number of Certificate algorithm records"] = json::Number(p50[12]);
  json::Array certificates;
  const size_t certificateCount = std::min<size_t>(p50[12], kMaxCertificateRecords);
  for (size_t i = 0; i < certificateCount; ++i) {
    const size_t record = 16 + 20 * i;
    json::Object row;
    row["SlotGroup No"] = json::Number(static_cast<long>(i));
    row["Base Algorithm"] = ITUtils::getAsymAlgoString(page50.u32le(record).value_or(0));
    row["Hash Algorithm"] = ITUtils::getHashAlgoString(page50.u32le(record + 4).value_or(0));
    certificates.Insert(row);
  }
  out["Certificate Algorithms"] = certificates;
  return 0;
}

}  // namespace tolmar
