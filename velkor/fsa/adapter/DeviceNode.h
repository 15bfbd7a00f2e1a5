// The adapters' device nodes /dev/kel<N>, kept in step with the kelraid
// driver: a missing node is created, one with a wrong major number replaced,
// one whose adapter is gone deleted. Everything goes through platform::Os.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The driver's hosts as sysfs (or /proc/scsi) shows them: the SCSI host
// numbers of the adapters in adapter order. One scan serves every index of an
// enumeration.
struct KelHostScan {
  enum class Source { None, Sysfs, ProcScsi };
  Source source = Source::None;
  // Sysfs: host numbers of the hosts whose proc_name names the driver, in
  // ascending order, up to the first host that could not be read.
  std::vector<int> hosts;
  // A proc_name that exists but could not be opened stopped the scan: the
  // nodes from that position on are left alone.
  bool stopped = false;
  // /proc/scsi: the driver's entry and its first host number (-1: none).
  std::string procEntry;
  int firstProcHost = -1;
};
KelHostScan scanKelHosts();

// The device path of an adapter name: "/dev/" followed by the name in lower case.
std::string kelDevicePath(const std::string& adapterName);

// Brings the node at path in line with the driver. Returns the adapter's SCSI
// host number when the driver shows the adapter. scan: the enumeration's
// scan, or null for a fresh one.
std::optional<int> faux_CheckDeviceNode(const std::string& path, const KelHostScan* scan = nullptr);

// The major number of the driver's character devices: the last line of
// /proc/devices that contains "kel".
std::optional<unsigned> kelMajorNumber();
