// The data provider that carries firmware-interface parameter objects to a
// controller behind the RAID driver's ioctl node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tolmar/controllers/Controller.h"

namespace tolmar {

class KfxDpParams;

// Ioctl requests (read-write, 404 bytes, number 1).
inline constexpr unsigned long kIoctlRaidNode = 0xC1944D01ul;
inline constexpr unsigned long kIoctlSwRaidNode = 0xC1945201ul;

// The program's packet: header, 128-byte frame area, 32-byte sense area, data.
inline constexpr size_t kPacketFrameOffset = 28;
inline constexpr size_t kPacketSenseOffset = 156;
inline constexpr size_t kPacketDataOffset = 188;
// The driver's packet.
inline constexpr size_t kDriverPacketSize = 404;
inline constexpr size_t kDriverFrameOffset = 20;
inline constexpr size_t kDriverIovOffset = 148;
inline constexpr size_t kDriverStatusOffset = 22;

// Statuses of the transport itself.
enum : int32_t {
  kStatusDriverBusy = 249,
  kStatusDcmdBusy = 250,
};

class KfxDataProvider : public DataProvider {
 public:
  int32_t process(DpParams* params) override;
  bool supportsKind(uint32_t kind) override;

  virtual int32_t fireDcmd(KfxDpParams* params) = 0;
  virtual int32_t fireDcdb(KfxDpParams* params) = 0;
  virtual int32_t fireDriverCmd(KfxDpParams* params) = 0;
  virtual int32_t fireStp(KfxDpParams* params) = 0;
  virtual int32_t fireSmp(KfxDpParams* params) = 0;
  virtual int32_t fireNvme(KfxDpParams* params) = 0;

 protected:
  KfxDataProvider();

 private:
  using Handler = int32_t (KfxDataProvider::*)(KfxDpParams*);
  struct Entry {
    uint16_t kind;
    Handler handler;
  };
  void addHandler(uint16_t kind, Handler handler);
  Handler findHandler(uint32_t kind) const;

  Entry entries_[32] = {};
  uint8_t count_ = 0;
};

class LinuxKfxDataProvider : public KfxDataProvider {
 public:
  static LinuxKfxDataProvider* getInstance(uint8_t ignored = 0);

  int32_t fireDcmd(KfxDpParams* params) override;
  int32_t fireDcdb(KfxDpParams* params) override { return fireIoctl(params); }
  int32_t fireDriverCmd(KfxDpParams* params) override { return fireIoctl(params); }
  int32_t fireStp(KfxDpParams* params) override { return fireIoctl(params); }
  int32_t fireSmp(KfxDpParams* params) override { return fireIoctl(params); }
  int32_t fireNvme(KfxDpParams* params) override { return fireIoctl(params); }

  // The firmware status (0-255), 249 when the driver reported busy, -1 when
  // the command could not be delivered.
  int32_t fireIoctl(KfxDpParams* params);

 private:
  LinuxKfxDataProvider() = default;
};

// Converts the program packet (at least its header and frame) into the
// driver's 404-byte packet; false for a frame command it does not know or a
// packet too short to hold its frame.
bool convertToDriverPacket(std::vector<uint8_t>& packet, std::vector<uint8_t>& driverPacket);

}  // namespace tolmar
