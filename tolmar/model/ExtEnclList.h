// The enclosures behind a controller as one table of fixed-size records,
// whichever enclosure list the firmware offers (the basic list or the
// extended one), and the same table with one enclosure of each partner pair
// (the two paths of a dual-ported enclosure) removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolmar {

class Adapter;
class Controller;

// One enclosure (532 bytes, little-endian, zero-filled before it is written).
struct EnclRecord {
  uint16_t deviceId;
  uint16_t slotCount;
  uint8_t reserved0;
  uint8_t psCount;
  uint8_t fanCount;
  uint8_t tempSensorCount;
  uint8_t alarmCount;
  uint8_t simCount;
  uint8_t isFaulty;  // 0 OK
  uint8_t enclType;
  uint8_t further;  // copied from the firmware's entry unchanged
  uint8_t position;
  uint8_t connectorIndex;  // 0xFF: on no connector
  uint8_t enclSubtype;     // 0 from the basic list
  uint8_t reserved1[2];
  uint16_t pdCount;
  uint8_t reserved2[512];
};
static_assert(sizeof(EnclRecord) == 532);
static_assert(offsetof(EnclRecord, pdCount) == 18);
static_assert(offsetof(EnclRecord, reserved2) == 20);

inline constexpr uint16_t kNoEnclDevice = 0xFFFF;

// Sizes and layout of the firmware's enclosure records.
namespace encl {
inline constexpr uint32_t kOpEnclList = 0x09010000;  // mailbox byte 0 = 1: the extended list
inline constexpr uint32_t kOpPdInfo = 0x02020000;
inline constexpr size_t kBasicListSize = 4616;
inline constexpr size_t kBasicEntries = 32;
inline constexpr size_t kBasicEntrySize = 144;
inline constexpr size_t kExtProbeSize = 40;
inline constexpr size_t kPdInfoSize = 512;
inline constexpr size_t kPartnerOffset = 366;  // in the drive-information record
}  // namespace encl

// Capability bits of the controller information record that the enclosure
// lists and reports read.
struct EnclosureCapabilities {
  bool extendedList = false;     // byte 1959 bit 4
  bool enumeration = false;      // byte 1506 bit 5
  bool partnerDevId = false;     // byte 1507 bit 0
  bool moreThan8Phys = false;    // byte 1506 bit 2
  bool moreThan16Phys = false;   // byte 2027 bit 2
  bool expanderPresent = false;  // byte 1456 bit 7
};
// 0, or the status of reading the controller information.
int32_t readEnclosureCapabilities(Adapter* adapter, EnclosureCapabilities* out);

// Firmware reads of the enclosure lists and of an enclosure device's
// drive-information record. Each clears its buffer first and returns the
// command's status (-1: no controller).
int32_t readEnclListInfo(Controller* controller, std::vector<uint8_t>* list4616);
// The extended list in two reads (the first gives the whole length).
int32_t readQvExtEnclList(Controller* controller, std::vector<uint8_t>* list);
int32_t readEnclPDInfo(Controller* controller, uint16_t deviceId, std::vector<uint8_t>* info512);

class ExtEnclList {
 public:
  // The one list of the process (the controller is not kept).
  static ExtEnclList* getInstance(Controller* controller);

  // The full array: every enclosure the firmware reports. 0, -1 when the
  // controller's manager, adapter or list is missing or the list cannot be
  // read, or a firmware status. A failure leaves the array empty.
  int32_t getEnclosureList(Controller* controller);
  int32_t ExtEnclosureCompleteList(Controller* controller);
  // The extracted array: mode 1 keeps partner enclosures.
  int32_t extractEnclosureList(Controller* controller, uint8_t mode);
  int32_t extractExtEnclosureList(Controller* controller, uint8_t mode);

  uint16_t getEnclCount() const { return fullCount_; }
  uint16_t getExtEnclCount() const { return extractedCount_; }
  // Index beyond the count: -1, the out-argument unchanged.
  int32_t getEnclDevId(uint8_t index, uint16_t* deviceId) const;
  int32_t getEnclEntry(uint8_t index, const EnclRecord** record) const;
  int32_t getExtEnclDevId(uint8_t index, uint16_t* deviceId) const;
  int32_t getExtEnclEntry(uint8_t index, const EnclRecord** record) const;
  bool isExtended() const { return extended_ != 0; }

 private:
  ExtEnclList() = default;
  void setFull(int32_t status, std::vector<EnclRecord> records);
  void setExtracted(int32_t status, std::vector<EnclRecord> records);

  uint8_t extractedCount_ = 0;
  uint8_t fullCount_ = 0;
  uint8_t extended_ = 0;
  std::vector<EnclRecord> extracted_;
  std::vector<EnclRecord> full_;
};

}  // namespace tolmar
