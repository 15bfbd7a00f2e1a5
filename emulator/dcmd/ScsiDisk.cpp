#include "emulator/dcmd/ScsiDisk.h"

#include <scsi/scsi.h>
#include <scsi/sg.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace emulator::zorvath {

int ScsiDisk::ioctl(Machine&, unsigned long request, void* arg) {
  if (arg == nullptr) {
    errno = EFAULT;
    return -1;
  }
  switch (request) {
    case SG_GET_VERSION_NUM:
      *static_cast<int*>(arg) = 30536;
      return 0;
    case SCSI_IOCTL_GET_IDLUN: {
      auto* idlun = static_cast<int*>(arg);
      idlun[0] = static_cast<int>(uint32_t{target_} | (uint32_t{channel_} << 16) |
                                  (uint32_t{host_} << 24));
      idlun[1] = 0;
      return 0;
    }
    case SG_IO: {
      auto* io = static_cast<sg_io_hdr_t*>(arg);
      if (io->interface_id != 'S' || io->cmdp == nullptr || io->cmd_len < 6) {
        errno = EINVAL;
        return -1;
      }
      const uint8_t* cdb = io->cmdp;
      io->status = 0;
      io->resid = 0;
      std::vector<uint8_t> reply;
      if (cdb[0] == 0x12 && (cdb[1] & 1) && cdb[2] == 0x83) {
        reply = vpd83_;
      } else if (cdb[0] == 0x12 && (cdb[1] & 1) == 0) {
        reply.assign(36, 0);
        reply[4] = 31;
        std::memcpy(reply.data() + 8, "ZORVATH VIRTUAL DRIVE", 21);
      } else {
        io->status = 2;  // check condition: not supported here
        return 0;
      }
      size_t n = std::min<size_t>(reply.size(), io->dxfer_len);
      if (n != 0 && io->dxferp != nullptr) std::memcpy(io->dxferp, reply.data(), n);
      io->resid = static_cast<int>(io->dxfer_len - n);
      return 0;
    }
    default:
      errno = ENOTTY;
      return -1;
  }
}

}  // namespace emulator::zorvath
