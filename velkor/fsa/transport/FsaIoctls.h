// The kelraid driver's ioctl request numbers: raw numbers passed to ioctl on
// /dev/kel<N> (not _IOC-encoded), one table with their names.
//
// Offers: the FSACTL_... constants, fsaIoctlTable() and FsaIoctlName().
#pragma once

#include <cstddef>

inline constexpr unsigned long FSACTL_SENDFIB = 0x42008;
inline constexpr unsigned long FSACTL_SEND_LARGE_FIB = 0x42168;
inline constexpr unsigned long FSACTL_SEND_RAW_SRB = 0x4204C;
inline constexpr unsigned long FSACTL_MINIPORT_REV_CHECK = 0x420EC;
inline constexpr unsigned long FSACTL_GET_PCI_INFO = 0x4211C;
inline constexpr unsigned long FSACTL_GET_VERSION_STATUS = 0x42164;
inline constexpr unsigned long FSACTL_GET_HBA_INFO = 0x42198;
inline constexpr unsigned long FSACTL_OPEN_GET_ADAPTER_FIB = 0x420D0;
inline constexpr unsigned long FSACTL_GET_NEXT_ADAPTER_FIB = 0x420D4;
inline constexpr unsigned long FSACTL_CLOSE_GET_ADAPTER_FIB = 0x420D8;
inline constexpr unsigned long FSACTL_DELETE_DISK = 0x163;
inline constexpr unsigned long FSACTL_QUERY_DISK = 0x173;

// Buffer sizes the driver takes with the requests above.
inline constexpr size_t kFsaRevCheckSize = 12;
inline constexpr size_t kFsaPciInfoSize = 8;
inline constexpr size_t kFsaVersionStatusSize = 144;
inline constexpr size_t kFsaHbaInfoSize = 208;

struct FsaIoctl {
  unsigned long number;
  const char* name;
};

// Every request the interface issues, in one table.
const FsaIoctl* fsaIoctlTable(size_t* rows);
// The request's name, or "unknown ioctl" for a number not in the table.
const char* FsaIoctlName(unsigned long number);
