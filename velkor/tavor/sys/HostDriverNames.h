// The driver names of the SCSI hosts (the first line of
// /sys/class/scsi_host/host<N>/proc_name, trimmed), read once per adapter
// discovery: the first family's node numbering and the walk of the SCSI
// hosts ask for the same files.
#pragma once

#include <map>
#include <string>

namespace Core {
namespace SysMod {

// While one lives, the calling thread's reads of host driver names are
// kept; discovery makes one for the length of its walk.
class HostDriverNames {
 public:
  HostDriverNames();
  ~HostDriverNames();
  HostDriverNames(const HostDriverNames&) = delete;
  HostDriverNames& operator=(const HostDriverNames&) = delete;

 private:
  friend std::string hostDriverName(const std::string& hostPath);
  HostDriverNames* outer_;
  std::map<std::string, std::string> names_;
};

// The driver name of the host directory ("/sys/class/scsi_host/host0");
// empty when its proc_name cannot be read.
std::string hostDriverName(const std::string& hostPath);

}  // namespace SysMod
}  // namespace Core
