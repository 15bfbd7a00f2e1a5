// The BMIC device of a device below a controller: every call goes to the
// parent's BMIC device, and so on up to the controller's own. A device with
// no parent, or whose parent takes no BMIC commands, sends nothing: the
// request is marked undelivered (low-level status ENODEV) and reads as a
// communication error, never as a success.
#pragma once

#include "velkor/tavor/command/bmic/BmicCommand.h"

class BMICForwardDevice : public BMICDevice {
 public:
  uint16_t maxLogicalUnits() const override;
  uint16_t maxPhysicalUnits() const override;
  bool sendBMICCommand(BmicCommand& command) const override;
  uint32_t readSizeFromCacheFor(const uint8_t& opcode) override;
  void WriteSizeToCacheFor(const uint8_t& opcode, const uint32_t& size) override;

 private:
  // The parent's BMIC device; null when there is none. The object must also
  // be a device of the tree.
  BMICDevice* parentDevice() const;
};
