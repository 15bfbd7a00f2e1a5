#include "velkor/fsa/transport/FsaIoctls.h"

#include <iterator>

namespace {

constexpr FsaIoctl kFsaIoctls[] = {
    {FSACTL_SENDFIB, "FSACTL_SENDFIB"},
    {FSACTL_SEND_LARGE_FIB, "FSACTL_SEND_LARGE_FIB"},
    {FSACTL_SEND_RAW_SRB, "FSACTL_SEND_RAW_SRB"},
    {FSACTL_MINIPORT_REV_CHECK, "FSACTL_MINIPORT_REV_CHECK"},
    {FSACTL_GET_PCI_INFO, "FSACTL_GET_PCI_INFO"},
    {FSACTL_GET_VERSION_STATUS, "FSACTL_GET_VERSION_STATUS"},
    {FSACTL_GET_HBA_INFO, "FSACTL_GET_HBA_INFO"},
    {FSACTL_OPEN_GET_ADAPTER_FIB, "FSACTL_OPEN_GET_ADAPTER_FIB"},
    {FSACTL_GET_NEXT_ADAPTER_FIB, "FSACTL_GET_NEXT_ADAPTER_FIB"},
    {FSACTL_CLOSE_GET_ADAPTER_FIB, "FSACTL_CLOSE_GET_ADAPTER_FIB"},
    {FSACTL_DELETE_DISK, "FSACTL_DELETE_DISK"},
    {FSACTL_QUERY_DISK, "FSACTL_QUERY_DISK"},
};

}  // namespace

const FsaIoctl* fsaIoctlTable(size_t* rows) {
  if (rows != nullptr) *rows = std::size(kFsaIoctls);
  return kFsaIoctls;
}

const char* FsaIoctlName(unsigned long number) {
  for (const FsaIoctl& row : kFsaIoctls) {
    if (row.number == number) return row.name;
  }
  return "unknown ioctl";
}
