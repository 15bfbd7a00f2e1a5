#include "velkor/cli/display/PhyErrorLog.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/ByteView.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/SASPhy.h"
#include "velkor/support/SCSICommand.h"

namespace velkor::cli {

Buffer phyErrorReadData;
bool allDevices = false;

namespace {

constexpr size_t kLogSize = 512;

void line(unsigned level, unsigned width, const char* label, const std::string& value) {
  char field[64];
  getFormattedString(level, label, width, field);
  CONFIGOUT->write(std::string(field) + ": " + value + "\n");
}

std::string signed32(uint64_t v) { return std::to_string(static_cast<int32_t>(v)); }

std::string hexAddress(const unsigned char* p) {
  char buf[24] = "0x";
  for (int i = 0; i < 8; ++i) std::snprintf(buf + 2 + 2 * i, 3, "%02x", p[i]);
  return buf;
}

void counters(unsigned id, int32_t a, int32_t b, int32_t c, int32_t d) {
  line(1, 47, "PHY Identifier", std::to_string(id));
  line(2, 47, "Invalid DWORD Count", std::to_string(a));
  line(2, 47, "Running Disparity Error Count", std::to_string(b));
  line(2, 47, "Loss of DWORD Synchronization Count", std::to_string(c));
  line(2, 47, "PHY Reset Problem Count", std::to_string(d));
  CONFIGOUT->write("\n");
}

std::string portBits(unsigned byte) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s - %d  %s - %d  %s - %d", "SSP", (byte >> 3) & 1, "STP",
                (byte >> 2) & 1, "SMP", (byte >> 1) & 1);
  return buf;
}

}  // namespace

Buffer sataPhyEventCounterCdb() {
  const unsigned char cdb[12] = {0xA1, 0x08, 0x0A, 0x00, 0x01, 0x11,
                                 0x00, 0x00, 0x00, 0x2F, 0x00, 0x00};
  return Buffer(sizeof cdb, cdb);
}

Buffer sasProtocolPortPageCdb() {
  const unsigned char cdb[10] = {0x4D, 0x00, 0x58, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00};
  return Buffer(sizeof cdb, cdb);
}

void displayControllerPHYLogBanner(const Adapter* adapter) {
  CONFIGOUT->write("Controller PHY Error Log:\n=========================\n\n");
  if (adapter == nullptr) return;
  line(0, 18, "Controller ID", std::to_string(adapter->getAddr().getAdapterID() + 1));
  line(0, 18, "Controller Model",
       std::string(adapter->getDeviceVendor()) + " " + adapter->getDeviceName());
  CONFIGOUT->write("\n");
}

void displayControllerPHYInfo(const SASPhy* phy) {
  if (phy == nullptr) return;
  counters(phy->phyIdentifier, static_cast<int32_t>(phy->invalidDwordCount),
           static_cast<int32_t>(phy->runningDisparityErrorCount),
           static_cast<int32_t>(phy->lossOfDwordSyncCount),
           static_cast<int32_t>(phy->phyResetProblemCount));
}

void displayControllerLinkErrorInfo(const Adapter* adapter, unsigned phy) {
  if (adapter == nullptr) return;
  auto entry = [phy](const std::vector<uint64_t>& list) {
    return phy < list.size() ? static_cast<int32_t>(list[phy]) : 0;
  };
  counters(phy, entry(adapter->getInvalidDwordPhyCount()),
           entry(adapter->getRunningDisparityCount()), entry(adapter->getLossOfDwordSyncCount()),
           entry(adapter->getPhyResetProblemCount()));
}

void printHardDriveInformation(const PhysicalDevice* drive) {
  CONFIGOUT->write("\nPhysical Device Information:\n----------------------------\n\n");
  if (drive == nullptr) return;
  line(0, 20, "Channel", signed32(drive->getAddr().getChannelID()));
  line(0, 20, "Device", signed32(drive->getAddr().getDeviceID()));
  line(0, 20, "Vendor", drive->getVendor() ? drive->getVendor() : "");
  line(0, 20, "Model", drive->getModel() ? drive->getModel() : "");
  const char* serial = drive->getSerialNumber();
  if (serial != nullptr && serial[0] != '\0' && strcasecmp(serial, "none") != 0) {
    char text[257];
    std::snprintf(text, sizeof text, "%s", serial);
    trim(text);
    line(0, 20, "Serial number", text);
  }
  int type = static_cast<int>(drive->getInterfaceType());
  line(0, 20, "Device Type",
       type == 4 || type == 7 ? "SAS" : (type == 1 || type == 6 ? "SATA" : "Unknown"));
  CONFIGOUT->write("\n");
}

const char* getDescFromID(unsigned id) {
  switch (id & 0xFFFF) {
    case 0x001:
      return "Command failed due to ICRC error\n";
    case 0x002:
      return "R_ERR response for data FIS\n";
    case 0x003:
      return "R_ERR response for device-to-host data FIS\n";
    case 0x004:
      return "R_ERR response for host-to-device data FIS\n";
    case 0x005:
      return "R_ERR response for non-data FIS\n";
    case 0x006:
      return "R_ERR response for device-to-host non-data FIS\n";
    case 0x007:
      return "R_ERR response for host-to-device non-data FIS\n";
    case 0x008:
      return "Device-to-Host non-data FIS retries\n";
    case 0x009:
      return "Transition from drive PHYRDY to drive PHYRDYn\n";
    case 0x00A:
      return "Register device to host FISes sent due to a COMRESET\n";
    case 0x00B:
      return "CRC errors within a host-to-device FIS\n";
    case 0x00D:
      return "Non-CRC errors within a host-to-device FIS\n";
    case 0x00F:
      return "R_ERR response for host-to-device data FIS due to CRC errors\n";
    case 0x010:
      return "R_ERR response for host-to-device data FIS due to non-CRC errors\n";
    case 0x012:
      return "R_ERR response for host-to-device non-data FIS due to CRC errors\n";
    case 0x013:
      return "R_ERR response for host-to-device non-data FIS due to non-CRC errors\n";
    case 0xC00:
      return "(Port Multiplier) host-to-device non-data FIS R_ERR ending status due to "
             "collision\n";
    case 0xC01:
      return "(Port Multiplier) Signature register - device-to-host FISes\n";
    case 0xC02:
      return "(Port Multiplier) Corrupt CRC propagation of device-to-host FISes\n";
    default:
      return "Unknown";
  }
}

void printSATAPhyErrorLog(const PhysicalDevice* drive) {
  printHardDriveInformation(drive);
  CONFIGOUT->write("SATA Phy Event Counters:\n------------------------\n\n");
  size_t n = phyErrorReadData.getLength() < kLogSize ? phyErrorReadData.getLength() : kLogSize;
  const unsigned char* d = phyErrorReadData.getData();
  const common::ByteView events(d, n);
  if (n >= 4 && (d[0] | d[1] | d[2] | d[3]) != 0) {
    CONFIGOUT->printf("[Reserved: 0x%02x 0x%02x 0x%02x 0x%02x]\n\n", d[0], d[1], d[2], d[3]);
  }
  CONFIGOUT->write("ID      Size     Value  Description\n");
  size_t pos = 4;
  while (pos + 2 <= n) {
    unsigned header = events.u16le(pos).value_or(0);
    unsigned id = header & 0x0FFF;
    unsigned words = (header >> 12) & 0x7;
    if (id == 0 || words < 1 || words > 4) break;
    size_t bytes = 2u * words;
    if (pos + 2 + bytes > n) break;  // a counter is read only where it lies wholly inside
    const uint64_t value = events.uintLe(pos + 2, bytes).value_or(0);
    std::string text = getDescFromID(id);
    if (text.empty() || text.back() != '\n') text += '\n';
    CONFIGOUT->printf("0x%04x  %d%13d  %s", id, static_cast<int>(bytes),
                      static_cast<int32_t>(value), text.c_str());
    pos += 2 + bytes;
  }
  if (allDevices) CONFIGOUT->write("\n" + std::string(80, '-') + "\n");
}

bool printSASPhyErrorLog(const PhysicalDevice* drive) {
  printHardDriveInformation(drive);
  CONFIGOUT->write(
      "Protocol Specific port log page for SAS SSP:\n"
      "--------------------------------------------\n\n");
  size_t n = phyErrorReadData.getLength() < kLogSize ? phyErrorReadData.getLength() : kLogSize;
  const unsigned char* d = phyErrorReadData.getData();
  bool valid = true;
  if (n >= 4) {
    size_t pageLength = common::ByteView(d, n).u16be(2).value_or(0);
    size_t consumed = 0;
    size_t pos = 4;
    while (consumed < pageLength && pos + 4 <= n) {
      size_t parameterLength = d[pos + 3];
      if (pos + 4 + parameterLength > n) break;
      if (parameterLength > 0 && (d[pos + 4] & 6) != 6) {
        CONFIGOUT->write("\nProtocol identifier is invalid\n\n");
        valid = false;
        break;
      }
      printSasProtocolSpecificData(d + pos, n - pos);
      pos += parameterLength + 4;
      consumed += parameterLength + 4;
    }
  }
  if (allDevices) CONFIGOUT->write(std::string(80, '-') + "\n");
  return valid;
}

void printSasProtocolSpecificData(const unsigned char* p, size_t length) {
  if (p == nullptr || length < 4 || p[3] == 0) {
    CONFIGOUT->write("\n");
    return;
  }
  // Fields past the returned data read as zero.
  unsigned char q[56] = {};
  std::memcpy(q, p, length < sizeof q ? length : sizeof q);
  char buf[40];
  const common::ByteView fields(q, sizeof q);
  line(0, 47, "Relative Target Port ID", std::to_string(fields.u16be(0).value_or(0)));
  line(1, 47, "Generation Code", std::to_string(q[6]));
  line(1, 47, "Number of PHYs", std::to_string(q[7]));
  line(1, 47, "PHY Identifier", std::to_string(q[9]));
  line(2, 47, "Attached Device Type", getAttachedDeviceTypeString((q[12] >> 4) & 0x7, buf));
  line(2, 47, "Attached Reason", getAttachedDeviceReasonString(q[12] & 0x0F, buf));
  line(2, 47, "Reason", getAttachedDeviceReasonString((q[13] >> 4) & 0x0F, buf));
  line(2, 47, "Negotiated Logical Link Rate", getNegotiatedPhyLinkRateString(q[13] & 0x0F));
  line(2, 47, "Attached Initiator Port", portBits(q[14]));
  line(2, 47, "Attached Target Port", portBits(q[15]));
  line(2, 47, "SAS Address", hexAddress(q + 16));
  line(2, 47, "Attached SAS Address", hexAddress(q + 24));
  line(2, 47, "Attached PHY Identifier", std::to_string(q[32]));
  line(2, 47, "Invalid DWORD Count", std::to_string(fields.s32be(40).value_or(0)));
  line(2, 47, "Running Disparity Error Count", std::to_string(fields.s32be(44).value_or(0)));
  line(2, 47, "Loss of DWORD Synchronization Count", std::to_string(fields.s32be(48).value_or(0)));
  line(2, 47, "PHY Reset Problem Count", std::to_string(fields.s32be(52).value_or(0)));
  CONFIGOUT->write("\n");
}

char* getAttachedDeviceTypeString(unsigned code, char* buffer) {
  static const char* const kTypes[] = {"No device attached", "End device", "Expander device",
                                       "Expander device (fanout)"};
  if (code < 4) {
    std::snprintf(buffer, 25, "%s", kTypes[code]);
  } else {
    std::snprintf(buffer, 25, "Reserved [%d]", static_cast<int>(code));
  }
  return buffer;
}

char* getAttachedDeviceReasonString(unsigned code, char* buffer) {
  static const char* const kReasons[] = {"Unknown",
                                         "Power ON",
                                         "Hard reset",
                                         "SMP PHY control function",
                                         "Loss of DWORD synchronization",
                                         "MUX mix up",
                                         "I_T nexus loss timeout for STP/SATA",
                                         "Break timeout timer expired",
                                         "PHY test function stopped",
                                         "Expander device reduced functionality"};
  if (code < 10) {
    std::snprintf(buffer, 38, "%s", kReasons[code]);
  } else {
    std::snprintf(buffer, 38, "Reserved [0x%x]", code);
  }
  return buffer;
}

}  // namespace velkor::cli

namespace velkor::cli {

namespace {

constexpr int32_t kScsiStatusAnswered = -9;

// Sends the log read and prints the page when it came back.
Ret readDriveLog(PhysicalDevice* drive, bool all, const Buffer& cdb, size_t senseSize,
                 bool sas) {
  allDevices = all;
  if (drive == nullptr) return Ret(Ret::kParameterCheck);
  SCSICommand command(cdb, DIRECTION_IN);
  command.setReadData(Buffer(kLogSize));
  command.setSenseData(Buffer(senseSize));
  Ret result = drive->scsiPassThruCommand(command);
  if (command.getScsiStatus() != 0) return Ret(kScsiStatusAnswered);
  if (result.GetReturnCode() == 0) {
    phyErrorReadData = command.getReadData();
    if (sas) {
      if (!printSASPhyErrorLog(drive)) return Ret(kScsiStatusAnswered);
    } else {
      printSATAPhyErrorLog(drive);
    }
  }
  return result;
}

}  // namespace

Ret getSATAPhyErrorLog(PhysicalDevice* drive, bool all) {
  return readDriveLog(drive, all, sataPhyEventCounterCdb(), 255, false);
}

Ret getSASPhyErrorLog(PhysicalDevice* drive, bool all) {
  return readDriveLog(drive, all, sasProtocolPortPageCdb(), 512, true);
}

}  // namespace velkor::cli
