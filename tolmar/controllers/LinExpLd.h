// The operating system's view of a controller's virtual drives: telling the
// SCSI layer about new and removed virtual drives, and finding the /dev/sd
// name under which a virtual drive or a host-visible drive is seen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolmar {

class Controller;

// Status when not every wanted identification was found among the disks.
inline constexpr int32_t kOsDriveNotFound = 41;
// Operations of updateOsDevices.
enum : uint32_t {
  kOsAddNew = 0,
  kOsRemoveOne = 1,
  kOsRemoveAll = 3,
};

class ExpLd {
 public:
  virtual ~ExpLd() = default;
  virtual int32_t updateOsDevices(Controller* controller, uint16_t target, uint32_t op) = 0;
  virtual int32_t GetOSDriveName(uint16_t target, char* out, Controller* controller) = 0;
  virtual int32_t GetOSPDDriveName(uint16_t deviceId, char* out, Controller* controller) = 0;
  virtual int32_t unused(uint32_t, void*, void*) { return 0; }
};

// A disk of the operating system matched to a controller object.
struct OsDriveEntry {
  uint32_t id = 0;         // target id or device id
  uint32_t diskIndex = 0;  // /dev/sd<letters of the index>
  uint32_t channel = 0;
  uint32_t targetId = 0;
  std::string path;
};

struct ScsiAddress {
  uint8_t host = 0, channel = 0, target = 0, lun = 0;
};

class LinExpLd : public ExpLd {
 public:
  static LinExpLd* getInstance(uint8_t ignored = 0);

  // Op 0 adds the controller's new virtual drives, 1 removes the target, 3
  // removes all; 0 when the driver reports the change itself.
  int32_t updateOsDevices(Controller* controller, uint16_t target, uint32_t op) override;
  // "/dev/sdX" of a virtual drive, or "N/A" with a non-zero status.
  int32_t GetOSDriveName(uint16_t target, char* out, Controller* controller) override;
  int32_t GetOSPDDriveName(uint16_t deviceId, char* out, Controller* controller) override;

  // Letters of a disk index: 0 "a", 25 "z", 26 "aa" ... 701 "zz"; empty beyond.
  static std::string getDiskLetters(uint32_t index);
  int32_t getScsiAddress(const std::string& path, ScsiAddress* out);
  // The page-0x83 identification of a disk (at most 64 bytes).
  int32_t GetOSVPD83(uint32_t index, ScsiAddress* address, std::string* name,
                     std::vector<uint8_t>* identification);
  int32_t GetLDDistributionFunc(Controller* controller, std::vector<OsDriveEntry>* map,
                                uint16_t target);
  int32_t GetPDDistributionFunc(Controller* controller, std::vector<OsDriveEntry>* map,
                                uint16_t device);

 private:
  struct Wanted {
    uint32_t id;
    std::vector<uint8_t> page;  // 64 bytes
  };
  int32_t readDriverAttribute(const char* name, int* value);
  int32_t getLdList(Controller* c, std::vector<uint8_t>* targets);
  int32_t getPdList(Controller* c, std::vector<uint16_t>* devices);
  int32_t getLdVpd83(Controller* c, uint16_t target, std::vector<uint8_t>* out, uint8_t* presented,
                     uint8_t* keep);
  int32_t getPdVpd83(Controller* c, uint16_t device, std::vector<uint8_t>* out);
  int32_t sendInquiry(const std::string& path, uint8_t page, size_t length,
                      std::vector<uint8_t>* out);
  int32_t matchDisks(const std::vector<Wanted>& wanted, std::vector<OsDriveEntry>* map);
  int32_t distribute(const std::vector<Wanted>& wanted, std::vector<OsDriveEntry>* map, bool retry);
  int32_t rescanScsiHost(uint32_t host);
  int32_t procAddNewLd(uint32_t host, const std::vector<uint8_t>& targets);
  int32_t removeFromOs(uint32_t host, uint8_t target, bool newKernel);
};

}  // namespace tolmar
