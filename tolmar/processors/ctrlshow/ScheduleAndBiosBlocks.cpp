// Blocks of several rows read from the controller's settings: protection
// information, the boot drive, patrol read, the BIOS, the consistency-check
// schedule and the drive failure event options.
#include <cstdio>
#include <ctime>

#include "tolmar/infra/ArrayList.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/Array.h"
#include "tolmar/model/Elements.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/RaidElement.h"
#include "tolmar/model/VuruZivager.h"
#include "tolmar/processors/ctrlshow/PropertyBlocks.h"

namespace tolmar {

namespace {

constexpr int32_t kCurrentStateMessage = 203531;
// What the model answers when the patrol-read status cannot be read.
constexpr uint8_t kPrStateUnread = 0xFE;
constexpr uint16_t kFwStatePaused = 0x18;

const char* blockOnOff(bool on) { return on ? "ON" : "OFF"; }
const char* vdWord(const BlockContext& c) { return c.oem3Wording ? "LD" : "VD"; }
const char* driveWord(const BlockContext& c) { return c.oem3Wording ? "Drive" : "PD"; }
const char* controllerWord(const BlockContext& c) {
  return c.oem3Wording ? "Adapter" : "Controller";
}

std::vector<uint16_t> idsOf(const ArrayList<uint16_t>& list) {
  std::vector<uint16_t> ids;
  for (uint16_t i = 0; i < list.getCount(); ++i) ids.push_back(list.get(i));
  return ids;
}

// A drive whose patrol read is paused: firmware state 0x18 with the paused
// bit in both halves of its progress record.
bool anyDrivePaused(ArrayList<PhysicalDevice*>* drives) {
  for (uint16_t i = 0; drives != nullptr && i < drives->getCount(); ++i) {
    PhysicalDevice* pd = drives->get(i);
    if (pd == nullptr) continue;
    uint16_t state = 0xFF;
    if (pd->getFwState(&state) != 0 || state != kFwStatePaused) continue;
    uint8_t progress[32] = {};
    if (pd->getProgress(progress) != 0) continue;
    if ((progress[0] & 0x02) != 0 && (progress[16] & 0x02) != 0) return true;
  }
  return false;
}

BlockRow prCurrentState(const BlockContext& c) {
  const char* label = "PR Current State";
  const uint8_t state = c.adapter->getPrState();
  if (state == kPrStateUnread) return {-1, label, "getPrState failed"};
  VuruZivager* manager = VuruZivager::getInstance(c.adapter->getController());
  ArrayList<PhysicalDevice*>* drives = nullptr;
  int32_t listStatus = manager != nullptr ? manager->getPdList(&drives) : -1;
  if (listStatus == 0 && state > 2 && state != 0xFF && anyDrivePaused(drives)) {
    return {0, label, "Paused"};
  }
  std::string text;
  switch (state) {
    case 0:
      text = "Stopped";
      break;
    case 1:
      text = "Ready";
      // Said at once on the console; a JSON document takes no extra text.
      if (c.textOutput) printMessage(kCurrentStateMessage, "Ready");
      break;
    case 2: {
      char active[32];
      std::snprintf(active, sizeof active, "%s %d", "Active", c.adapter->getPrNumPdComplete());
      text = active;
      break;
    }
    case 3:
    case 4:
      text = "Paused";
      break;
    case 0xFF:
      text = "Aborted";
      break;
    default:
      return {-1, label, "Unknown"};
  }
  if (listStatus != 0) return {listStatus, label, "Failed to get Physical drive list"};
  return {0, label, text};
}

}  // namespace

std::vector<BlockRow> protectionInfoRows(const BlockContext& c) {
  std::vector<BlockRow> rows;
  uint8_t supported = 0;
  int32_t status = c.adapter->isPISupported(&supported);
  if (status != 0) {
    rows.push_back({status, "PI Support", "isPISupported failed"});
  } else if (supported == 0) {
    rows.push_back({kBlockCapabilityMissing, "PI Support",
                    std::string("Controller does not support ") +
                        (c.oem3Wording ? "Data Integrity" : "Data Protection")});
  } else {
    uint8_t prevented = 0;
    status = c.adapter->getPreventEnablePI(&prevented);
    rows.push_back({status, "PI Support",
                    status == 0 ? blockOnOff(prevented != 0) : "getPreventEnablePI failed"});
  }
  uint8_t importPrevented = 0;
  status = c.adapter->getPreventPIImport(&importPrevented);
  rows.push_back({status, "PI Import",
                  status == 0 ? blockOnOff(importPrevented == 0) : "getPreventPIImport failed"});
  return rows;
}

std::vector<BlockRow> bootDriveRows(const BlockContext& c) {
  const char* label = "BootDrive";
  VirtualDisk* vd = nullptr;
  int32_t status = c.adapter->getBootVd(&vd);
  if (status != 0) return {{status, label, "getBootVd failed"}};
  PhysicalDevice* pd = nullptr;
  status = c.adapter->getBootPd(&pd);
  if (status != 0) return {{status, label, "getBootPd failed"}};
  // A JBOD volume boots from its drive.
  if (vd != nullptr && vd->isVolumeEPD()) {
    ArrayList<Span*>* spans = nullptr;
    Array* array = nullptr;
    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (vd->getSpanList(&spans) == 0 && spans != nullptr && spans->getCount() > 0 &&
        spans->get(0)->getArray(&array) == 0 && array != nullptr &&
        array->getPdList(&drives) == 0 && drives != nullptr && drives->getCount() > 0) {
      pd = drives->get(0);
    }
    vd = nullptr;
  }
  char text[64];
  if (vd != nullptr) {
    RaidElementId* id = vd->getId();
    if (id == nullptr) return {{-1, label, std::string(vdWord(c)) + " getId failed"}};
    // Virtual drives are named by their target id.
    const auto* kfxId = dynamic_cast<const VdIdKfx*>(id);
    std::snprintf(text, sizeof text, "%s:%d", vdWord(c),
                  kfxId != nullptr ? kfxId->getTargetId() : id->getNumber());
    return {{0, label, text}};
  }
  if (pd != nullptr) {
    uint16_t enclosure = 0;
    uint8_t slot = 0;
    status = pd->getEnclDeviceId(&enclosure);
    if (status == 0) status = pd->getSlotNumber(&slot);
    if (status != 0) {
      return {{status, label, c.oemCode == 3 ? "PD get failed" : "Drive get failed"}};
    }
    if (enclosure == 0xFFFF) {
      std::snprintf(text, sizeof text, "%s:%d", driveWord(c), slot);
    } else {
      std::snprintf(text, sizeof text, "%s:%d_%d", driveWord(c), enclosure, slot);
    }
    return {{0, label, text}};
  }
  return {{0, label, "No Boot Drive"}};
}

std::vector<BlockRow> patrolReadRows(const BlockContext& c) {
  std::vector<BlockRow> rows;
  Adapter* a = c.adapter;
  // The mode, delay and drive count come from the patrol-read properties;
  // the count's status tells whether that record can be read at all.
  uint8_t maxConcurrent = 0;
  const int32_t propsStatus = a->getMaxConcurrentPD(&maxConcurrent);
  const uint8_t mode = a->getPrMode();
  const std::string modeText = prModeText(mode);
  if (propsStatus != 0 || modeText.empty()) {
    rows.push_back({propsStatus != 0 ? propsStatus : -1, "PR Mode", "getPrMode failed"});
  } else {
    rows.push_back({0, "PR Mode", modeText});
  }
  if (propsStatus != 0) {
    rows.push_back({propsStatus, "PR Execution Delay", "getPrExecDelay failed"});
  } else {
    const uint32_t delay = a->getPrExecDelay();
    rows.push_back({0, "PR Execution Delay", delay == 0 ? "unknown" : delayHoursText(delay)});
  }
  if (a->getPrState() == kPrStateUnread) {
    rows.push_back({-1, "PR iterations completed", "getPrNumIteration failed"});
  } else {
    rows.push_back({0, "PR iterations completed", std::to_string(a->getPrNumIteration())});
  }
  std::tm start{};
  int32_t status = a->getPatrolReadSchedStartTime(&start);
  rows.push_back({status, "PR Next Start time",
                  status == 0 ? scheduleStartText(start) : "getPatrolReadSchedStartTime failed"});
  uint8_t ssdFlags = 0, ssdState = 0;
  status = a->getSSDPrStatus(&ssdFlags);
  if (status != 0) {
    rows.push_back({status, "PR on SSD", "getSSDPrStatus failed"});
  } else if ((status = a->getSSDPatrolReadState(&ssdState)) != 0) {
    rows.push_back({status, "PR on SSD", "getSSDPatrolReadState failed"});
  } else {
    rows.push_back({0, "PR on SSD",
                    ssdState == 0       ? "Disabled"
                    : (ssdFlags & 0x01) ? "Enabled"
                                        : "OnlyMixed"});
  }
  rows.push_back(prCurrentState(c));
  ArrayList<uint16_t> excluded(4);
  status = a->getPRSchedExcludedLdList(&excluded);
  rows.push_back({status, "PR Excluded VDs",
                  status == 0 ? excludedListText(idsOf(excluded)) : "getPRproperties failed"});
  status = a->getMaxConcurrentPD(&maxConcurrent);
  rows.push_back({status, "PR MaxConcurrentPd",
                  status == 0 ? std::to_string(maxConcurrent) : "getMaxConcurrentPD failed"});
  return rows;
}

std::vector<BlockRow> biosRows(const BlockContext& c) {
  std::vector<BlockRow> rows;
  Adapter* a = c.adapter;
  uint8_t value = 0;
  int32_t status = a->getbiosStatus(&value);
  rows.push_back({status, "Basic Input/Output System (BIOS)",
                  status == 0 ? blockOnOff(value == 1) : "Bios failed"});
  value = 0;
  status = a->getbiosABS(&value);
  rows.push_back({status, "Auto Boot Select(ABS)",
                  status == 0 ? blockOnOff(value == 1) : "getbiosABS failed"});
  value = 0;
  status = a->getBIOSBootMode(&value);
  rows.push_back(
      {status, "BIOS Boot Mode", status == 0 ? biosBootModeText(value) : "getBIOSBootMode failed"});
  value = 0;
  status = a->getbiosDeviceExposure(&value);
  rows.push_back({status, "Device Exposure",
                  status != 0  ? "get bios Device Exposure failed"
                  : value <= 1 ? "Expose All"
                               : std::to_string(value)});
  return rows;
}

std::vector<BlockRow> consistencyCheckRows(const BlockContext& c) {
  std::vector<BlockRow> rows;
  Adapter* a = c.adapter;
  uint8_t mode = 0xFF;
  int32_t status = a->getCcSchedMode(&mode);
  rows.push_back(
      {status, "CC Operation Mode", status == 0 ? ccModeText(mode) : "getCcSchedMode failed"});
  uint32_t delay = 0xFFFFFFFFu;
  status = a->getCcSchedExecDelay(&delay);
  rows.push_back({status, "CC Execution Delay",
                  status == 0 ? delayHoursText(delay) : "getCcSchedExecDelay failed"});
  std::tm start{};
  status = a->getCcSchedStartTime(&start);
  if (status != 0) {
    rows.push_back({status, "CC Next Starttime", "getCcSchedStartTime failed"});
  } else if (mode != 0) {
    rows.push_back({0, "CC Next Starttime", scheduleStartText(start)});
  }
  uint8_t state = 0;
  status = a->getCcSchedState(&state);
  rows.push_back(
      {status, "CC Current State", status == 0 ? ccStateText(state) : "getCcSchedState failed"});
  uint32_t iterations = 0;
  status = a->getCcSchedNumIteration(&iterations);
  rows.push_back({status, "CC Number of iterations",
                  status == 0 ? std::to_string(iterations) : "getCcSchedNumIteration failed"});
  uint8_t done = 0;
  status = a->getCcSchedNumLdDone(&done);
  rows.push_back({status, std::string("CC Number of ") + vdWord(c) + " completed",
                  status == 0 ? std::to_string(done) : "getCcSchedNumLdDone failed"});
  ArrayList<uint16_t> excluded(4);
  status = a->getCcSchedExcludedLdList(&excluded);
  rows.push_back(
      {status, "CC Excluded VDs",
       status == 0 ? excludedListText(idsOf(excluded)) : "getCcSchedExcludedLdList failed"});
  return rows;
}

std::vector<BlockRow> driveFailureEventRows(const BlockContext& c) {
  if ((c.ctrlInfo[1518] & 0x01) == 0) {
    return {{kBlockCapabilityMissing, "Drive Failure Event Options",
             std::string(controllerWord(c)) + " does not support Drive Failure Event Options"}};
  }
  std::vector<BlockRow> rows;
  Adapter* a = c.adapter;
  uint8_t value = 0;
  int32_t status = a->getPDDgdDetectionType(&value);
  rows.push_back({status, "Drive Detection Type",
                  status == 0 ? detectionTypeText(value) : "getPDDgdDetectionType failed"});
  value = 0;
  status = a->getPDDgdCorrectiveAction(&value);
  rows.push_back({status, "Drive Corrective Action",
                  status != 0  ? "getPDDgdCorrectiveAction failed"
                  : value == 0 ? "Only Log Events"
                               : "Take Corrective Action"});
  value = 0;
  status = a->getPDDgdErrorThreshold(&value);
  rows.push_back({status, "Drive Error Threshold",
                  status == 0 ? errorThresholdText(value) : "getPDDgdErrorThreshold failed"});
  return rows;
}

}  // namespace tolmar
