// Feeds arbitrary device answers to every reply parser of the command layer:
// the first byte picks the parser, the rest is what the device returns for
// each of its commands (the same bytes every time). No parser may read or
// write past the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "velkor/tavor/command/bmic/SamplePMSData.h"
#include "velkor/tavor/command/rozuz/Rozuz.h"
#include "velkor/tavor/command/scsi/EnclosureCommands.h"
#include "velkor/tavor/command/scsi/LunReports.h"
#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/command/scsi/ScsiPageReaders.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveMap.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace {

class Answering : public SCSIDevice {
 public:
  Answering(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool sendSCSICommand(ScsiCommand& command) const override {
    auto* r = command.Request();
    if (r->dataBuffer != nullptr && r->direction == 0)
      std::memcpy(r->dataBuffer, data_, std::min<std::size_t>(size_, r->dataLength));
    r->scsiStatus = 0;
    return true;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
};

class Controller : public BMICDevice {
 public:
  explicit Controller(uint16_t units) : units_(units) {}
  uint16_t maxLogicalUnits() const override { return 32; }
  uint16_t maxPhysicalUnits() const override { return units_; }
  bool sendBMICCommand(BmicCommand&) const override { return false; }
  uint32_t readSizeFromCacheFor(const uint8_t&) override { return 0; }
  void WriteSizeToCacheFor(const uint8_t&, const uint32_t&) override {}

 private:
  uint16_t units_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, std::size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = input[0];
  const uint8_t* data = input + 1;
  const std::size_t n = size - 1;
  Answering device(data, n);
  switch (choice % 12) {
    case 0: { VPDPage83 c; c(device); break; }
    case 1: { ModeSense10 c; c(device); break; }
    case 2: { ReportLogicalLunsEx c; c(device); break; }
    case 3: {
      Common::map<uint8_t, std::string> modes;
      uint32_t generation = 0;
      ReportHostModes c(&modes, &generation);
      c(device);
      break;
    }
    case 4: {
      bool flag = false;
      Common::list<SSP1_ACLENTRY> entries;
      SSP1ReportACL c(&flag, &entries);
      c(device);
      break;
    }
    case 5: { ReadSOB c; c(device); break; }
    case 6: {
      ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration{};
      std::memcpy(configuration.bytes, data, std::min(n, sizeof configuration.bytes));
      ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE page{};
      ReadEnclosureSubcomponentVersions2 c(page);
      c(device);
      c.getEnclosureSubcomponentVersions(configuration);
      break;
    }
    case 7: {
      std::vector<uint8_t> config(data, data + n);
      Controller controller(choice & 0x80 ? 256 : 128);
      PhysicalDriveDriveMap3 map(controller, drive_map_layout::kConfigData, config.data(), config.size());
      map.WriteTo(config.data(), config.size());
      Schema::LogicalDrive::isGreaterThan2TiBPDDriveRequired(controller, config.data(), config.size());
      break;
    }
    case 8: Rozuz::dump(data, static_cast<uint32_t>(n)); break;
    case 9: {
      Common::list<HOST_MODE_ATTRIBUTE> attributes;
      unsigned int generation = 0;
      ReportHostAttributes c(&attributes, &generation);
      c(device);
      break;
    }
    case 10: {
      // IDENTIFY CONTROLLER (the first 1024 bytes) and SENSE FEATURE (the rest)
      const std::size_t split = std::min<std::size_t>(n, 1024);
      Schema::ArrayController controller("", false, 32, 128, "1");
      controller.InitializeSupport(std::vector<uint8_t>(data, data + split),
                                   std::vector<uint8_t>(data + split, data + n), (choice & 0x80) != 0);
      break;
    }
    case 11: {
      std::vector<uint8_t> sample(data, data + n);
      processSamplePMSBuffer(sample.data(), sample.size(), (choice & 0x80) != 0,
                             static_cast<uint16_t>(n > 0 ? data[0] : 0), static_cast<uint16_t>(n > 1 ? data[1] : 0));
      break;
    }
  }
  return 0;
}
