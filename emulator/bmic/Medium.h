// What a drive behind a host bus adapter tells about its medium when asked
// directly: its identification designators, rotation rate, capacity and,
// for a SATA drive behind a translation layer, its IDENTIFY DEVICE data.
// A CSMI target or an operating-system volume that carries a "medium"
// object answers the vital product pages 00h, 83h and B1h, MODE SENSE (10)
// of page 04h, READ CAPACITY (10) and (16) and, with "ata", IDENTIFY DEVICE
// through ATA PASS-THROUGH (16).
//
//   "medium": {"naa": ["5000C500...", ...],  binary NAA designators (8 or 16 bytes), in page order
//              "name": "iqn...",             a SCSI name string (UTF-8)
//              "eui64": "0011223344556677",
//              "rotation": 1,                 medium rotation rate (1: solid state)
//              "rotationPage": "b1",          where it is reported: "b1" (listed) or "mode"
//              "ataPage": true,               lists page 89h (a SATA drive behind translation)
//              "listedFirst": [192, ...],     page codes listed on page 00h before the others
//              "revision": "A1B2",            INQUIRY bytes 32-35
//              "blocks": 1000, "blockSize": 512,  READ CAPACITY; "capacity": false refuses it
//              "ata": {"serial", "model", "firmware", "wwn": 16 hex digits, "ssd": bool, "large": bool}}
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "emulator/core/CommandTable.h"

namespace emulator::bmic {

struct Command;

struct MediumAta {
  std::string serial, model, firmware;
  std::array<std::uint8_t, 8> wwn{};
  bool ssd = false;
  bool large = false;  // 4096-byte sectors (word 106 bit 12)
};

struct Medium {
  std::vector<std::vector<std::uint8_t>> naa;
  std::optional<std::string> name;
  std::optional<std::array<std::uint8_t, 8>> eui64;
  std::optional<std::uint16_t> rotation;
  bool rotationOnB1 = true;
  bool ataPage = false;
  std::vector<std::uint8_t> listedFirst;
  std::string revision;
  bool capacity = true;
  std::uint64_t blocks = 0;
  std::uint32_t blockSize = 512;
  std::optional<MediumAta> ata;
};

Medium mediumFromJson(const nlohmann::json& j, const std::string& path);

// The answer of a medium to one command block: not handled (the owner
// answers), or data with a status (0: GOOD) or a sense of its own.
struct MediumAnswer {
  bool handled = false;
  std::vector<std::uint8_t> data;
  std::uint32_t status = 0;          // key << 16 | ASC << 8 | ASCQ
  std::vector<std::uint8_t> sense;   // CHECK CONDITION with this sense when not empty
};

// `serialPage`: whether the owner answers page 80h (listed on page 00h).
MediumAnswer answerMedium(const Medium& medium, bool serialPage, const std::uint8_t* cdb, std::size_t cdbLength,
                          std::size_t dataInLength);

// The rows of a device behind a controller or adapter that carries a
// medium; a device without one refuses them as an unknown command. Page
// 83h has its own row (a device's "identification"), which hands a device
// without one to answerDriveMedium.
std::vector<core::Row<Command>> mediumRows();
void answerDriveMedium(Command& c, core::Reply& r);
// The mirror drive pair command of the controller's logical drives (MirrorPairs.cpp).
std::vector<core::Row<Command>> mirrorPairRows();

}  // namespace emulator::bmic
