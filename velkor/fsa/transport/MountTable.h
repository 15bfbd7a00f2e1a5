// Whether the operating system has a container's disk mounted, from the
// mount table.
#pragma once

#include <string>

// True when the mount table text names the disk device (such as
// "/dev/sdb") or one of its partitions ("/dev/sdb1", or "/dev/nvme0n1p2"
// for a device whose name ends in a digit) as the source of a mount. Other
// devices whose names merely contain it ("/dev/sdba") and mount points or
// options that contain it do not count.
bool mountTableNamesDevice(const std::string& table, const std::string& device);

// 1 when the device is mounted according to /etc/mtab; 0 for an empty name,
// an unreadable table, or a device the table does not name.
int faos_ContainerIsMounted(const char* device);
