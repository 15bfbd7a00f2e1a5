// The wear and usage figures a solid-state or NVMe drive keeps in its own
// logs: the log pages it offers, power-on hours, endurance used, the vendor
// log's full flag, the days left until wear-out with two warnings, and for
// NVMe drives the critical warnings, a status and the temperature.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/ata/ATACommand.h"
#include "velkor/tavor/command/nvme/NVMECommand.h"
#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace Operations {

class ReadExtendedInfo : public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorNonVantleArrayPhysicalDrive,
                         public Core::DeviceOperation {
 public:
  ReadExtendedInfo() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
  Core::OperationReturn visit(Schema::NonVantleArrayPhysicalDrive& drive) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

  // The readers; each publishes on `drive` and reports nothing.
  void PublishLogInfoSATA(Core::Device& drive, ATADevice& ata);
  void PublishLogInfoSAS(Core::Device& drive, SCSIDevice& scsi);
  void PublishLogInfoNVME(Core::Device& drive, NVMEDevice& nvme, SCSIDevice& scsi);
  // Publishes the two warnings always and the remaining days when the
  // endurance used and the hours are both above 0.
  void PublishDaysUntilWearout(Core::Device& drive, double used, double hours);

  // Device Statistics: power-on hours (page 1) and endurance used in
  // percent, at most 100 (page 7); 0 when the page cannot be read or the
  // statistic is not both supported and valid.
  static uint32_t ReadStandardPagePowerOnHours(ATADevice& ata);
  static uint32_t ReadStandardPageUsage(ATADevice& ata);
  // Publishes the remaining days and the two warnings, or nothing when the
  // hours or the endurance used are 0.
  static void PublishWearoutValues(double used, unsigned long long hours, Core::Device& drive);

  // The log page list: "%02x " per listed code, in ascending order.
  template <class Bits>
  static std::string logPageList(const Bits& pages, std::size_t count) {
    std::string list;
    static const char* digits = "0123456789abcdef";
    for (std::size_t n = 0; n < count; ++n) {
      if (!pages.test(n)) continue;
      if (n > 0xFF) list += digits[(n >> 8) & 0xF];
      list += digits[(n >> 4) & 0xF];
      list += digits[n & 0xF];
      list += ' ';
    }
    return list;
  }

 protected:
  std::string nameImpl() const override { return "OPERATION_READ_EXTENDED_INFO"; }
  int eTypeImpl() const override { return READ; }
  // Offers the operation to SSDs (also of 4K sectors) and NVMe drives.
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
