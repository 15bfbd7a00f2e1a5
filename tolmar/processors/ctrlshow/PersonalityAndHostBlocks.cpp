// Blocks of several rows about the controller's personality, its
// auto-configuration behaviour, host LED management, the backplane, the
// temperatures, the PCI address and the power draw.
#include <cstring>

#include "common/ByteView.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/processors/ctrlshow/PropertyBlocks.h"

namespace tolmar {

namespace {

constexpr uint32_t kPowerDrawOpcode = 0x01170300;
constexpr uint32_t kPowerRecordSize = 44;

struct AutoConfigRecords {
  uint8_t supported[16] = {};
  uint8_t current[16] = {};
  int32_t currentStatus = 0;
  uint16_t behaviour() const { return common::ByteView(current, sizeof current).u16le(6).value_or(0); }
  uint16_t allowed() const { return common::ByteView(current, sizeof current).u16le(14).value_or(0); }
};

// The supported record's read is not looked at: a record that cannot be read
// stays zero and lists nothing.
AutoConfigRecords readAutoConfig(Adapter* adapter) {
  AutoConfigRecords records;
  if (adapter->getAutoConfigParam(records.supported, 1, 0, 0) != 0)
    std::memset(records.supported, 0, sizeof records.supported);
  records.currentStatus = adapter->getAutoConfigParam(records.current, 0, 0, 0);
  return records;
}

}  // namespace

std::vector<BlockRow> personalityRows(const BlockContext& c) {
  const char* label = "Current Personality";
  const bool oem2 = c.oemCode == 2;
  uint8_t changeable = 0;
  c.adapter->getsupportPersonalityChange(&changeable);
  if (changeable == 0) {
    return {{kBlockCapabilityMissing, label, "Controller does not support personality"}};
  }
  uint8_t record[24] = {};
  int32_t status = c.adapter->getPersonality(record);
  if (status != 0) return {{status, label, "getPersonality failed"}};
  std::vector<BlockRow> rows;
  rows.push_back({0, label, personalityNames(record[0], oem2)});
  if (record[1] != 0) {
    rows.push_back({0, "Requested Personality", personalityNames(record[1], oem2)});
  }
  const std::string supported = supportedPersonalities(record, oem2);
  if (supported.size() >= 2) rows.push_back({0, "Supported Personalities", supported});

  const AutoConfigRecords ac = readAutoConfig(c.adapter);
  const char* behaviourLabel = oem2 ? "Auto Configure Behavior" : "Behavior mode";
  if (ac.currentStatus != 0) {
    // A behaviour that cannot be read fails the command; it is never left out quietly.
    rows.push_back({ac.currentStatus, behaviourLabel, "getAutoConfigParam failed"});
    return rows;
  }
  rows.push_back({0, behaviourLabel, personalityBehaviourText(ac.behaviour())});
  logDebugMessage(3, "SwCtPrCp::process allowedcfg=0x%x multiBehavior=%d", ac.allowed(),
                  (ac.current[12] >> 3) & 1);
  if (ac.allowed() != 0) {
    rows.push_back({0, "Supported Auto Configure Behaviors", allowedBehaviours(ac.allowed())});
  }
  for (BlockRow& row : advancedAutoConfigRows(ac.supported, ac.current,
                                              AdvancedRowsOf::kPersonality, oem2, c.oem3Wording)) {
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<BlockRow> autoConfigRows(const BlockContext& c, bool autoPdCache) {
  const char* label = autoPdCache ? "AutoPDCache" : "AutoConfig";
  const AutoConfigRecords ac = readAutoConfig(c.adapter);
  if (ac.currentStatus != 0) return {{ac.currentStatus, label, "getautoPDcache failed"}};
  std::vector<BlockRow> rows;
  rows.push_back({0, label, autoConfigBehaviourText(ac.behaviour())});
  logDebugMessage(3, "SwCtPrCp::process allowedcfg=0x%x multiBehavior=%d R0Imm=%d", ac.allowed(),
                  (ac.current[12] >> 3) & 1, (ac.current[12] >> 5) & 1);
  if (ac.allowed() != 0) {
    rows.push_back({0, "Supported Auto Configure Behaviors", allowedBehaviours(ac.allowed())});
  }
  rows.push_back({0, "Support R0 Immediate", (ac.allowed() & 0x05) == 0x05 ? "Yes" : "No"});
  for (BlockRow& row : advancedAutoConfigRows(ac.supported, ac.current, AdvancedRowsOf::kAutoConfig,
                                              c.oemCode == 2, c.oem3Wording)) {
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<BlockRow> hostLedManagementRows(const BlockContext& c) {
  const char* label = "Host LED Management for JBOD";
  uint8_t supported[16] = {};
  if (c.adapter->getAutoConfigParam(supported, 1, 0, 0) != 0)
    std::memset(supported, 0, sizeof supported);
  if ((supported[12] & 0x04) == 0) {
    return {{kBlockCapabilityMissing, label,
             "Controller does not support Host LED Management for JBOD"}};
  }
  auto firmwareText = [](int32_t status, const char* fallback) {
    std::string text = MWCliRootCp::getfwerrordescription(status);
    return text.empty() ? std::string(fallback) : text;
  };
  uint8_t current[16] = {};
  int32_t status = c.adapter->getAutoConfigParam(current, 0, 0, 0);
  if (status != 0) {
    return {{status, "Auto config params get", firmwareText(status, "getAutoConfigParam failed")}};
  }
  uint8_t exposed = 0;
  status = c.adapter->getExposeEnclDevicesState(&exposed);
  if (status != 0) {
    return {{status, "Controller properties get",
             firmwareText(status, "getExposeEnclDevicesState failed")}};
  }
  return {{0, label, exposed == 1 && (current[12] & 0x04) != 0 ? "ON" : "OFF"}};
}

std::vector<BlockRow> backplaneRows(const BlockContext& c) {
  static const char* const kStates[] = {"auto detect logic of backplanes like SGPIO & i2c SEP",
                                        "disable auto detect SGPIO", "disable i2c SEP auto detect",
                                        "disable both auto detect"};
  std::vector<BlockRow> rows;
  uint8_t state = 0;
  int32_t status = c.adapter->getautoDetectBackPlaneState(&state);
  if (status != 0) {
    rows.push_back({status, "BackPlaneState", "getautoDetectBackPlaneState failed"});
  } else if (state > 3) {
    rows.push_back({-1, "BackPlaneState", "Unknown"});
  } else {
    rows.push_back({0, "BackPlaneState", kStates[state]});
  }
  uint8_t exposed = 0;
  status = c.adapter->getExposeEnclDevicesState(&exposed);
  rows.push_back({status, "Expose Backplane",
                  status != 0    ? "getExposeEnclDevicesState failed"
                  : exposed == 1 ? "ON"
                                 : "OFF"});
  return rows;
}

std::vector<BlockRow> temperatureRows(const BlockContext& c) {
  const uint8_t sensors = c.ctrlInfo[1457];
  if ((sensors & 0x0C) == 0) {
    return {{-1, "Temperature", "Controller does not have temperature sensors"}};
  }
  std::vector<BlockRow> rows;
  if (sensors & 0x04) {
    rows.push_back({0, "ROC temperature(Degree Celsius)", std::to_string(c.ctrlInfo[1993])});
  }
  if (sensors & 0x08) {
    rows.push_back({0, "Ctrl temperature(Degree Celsius)", std::to_string(c.ctrlInfo[1994])});
  }
  return rows;
}

std::vector<BlockRow> pciAddressRows(const BlockContext&, Controller* controller) {
  uint8_t info[kPciInfoSize] = {};
  int32_t status = controller != nullptr ? controller->getPciInfo(info) : -1;
  if (status != 0) return {{status, "PCI", "getpciinfo failed"}};
  const common::ByteView pci(info, sizeof info);
  return {{0, "Bus Number", std::to_string(pci.u32le(0).value_or(0))},
          {0, "Device Number", std::to_string(info[4])},
          {0, "Function Number", std::to_string(info[5])},
          {0, "Domain ID", std::to_string(pci.u32le(80).value_or(0))}};
}

int32_t readPowerDraw(Controller* controller, uint16_t* milliwatts) {
  logDebugMessage(3, "Entering SwCtPrCp::processShowPowerMonitorCmd");
  if (controller == nullptr) return -1;
  uint8_t record[kPowerRecordSize] = {};
  DcmdKfxDpParams read(kPowerDrawOpcode, 0, 0, 0, record, kPowerRecordSize);
  int32_t status = controller->processCommand(&read);
  logDebugMessage(4, "SwCtPrCp::processShowPowerMonitorCmd status=%d", status);
  if (status == 0) *milliwatts = common::ByteView(record, sizeof record).u16le(16).value_or(0);
  return status;
}

}  // namespace tolmar
