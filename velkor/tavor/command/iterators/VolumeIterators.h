// Snapshots of the operating system's volumes on one device (through the
// command cache) and of the mounted extents of one volume.
#pragma once

#include <cstddef>
#include <string>

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/sys/VolumeDiscovery.h"

class StorageVolumeIterator {
 public:
  using iterator = Common::list<std::string>::iterator;

  explicit StorageVolumeIterator(const std::string& handle);
  iterator begin() { return m_Volumes.begin(); }
  iterator end() { return m_Volumes.end(); }
  std::size_t size() const { return m_Volumes.size(); }

  Common::list<std::string> m_Volumes;
};

class StorageExtentIterator {
 public:
  using iterator = Common::list<Interface::SysMod::Discovery::StorageExtentInfo>::iterator;

  explicit StorageExtentIterator(std::string volume);
  iterator beginExtent() { return m_Extents.begin(); }
  iterator endExtent() { return m_Extents.end(); }
  std::size_t size() const { return m_Extents.size(); }

  Common::list<Interface::SysMod::Discovery::StorageExtentInfo> m_Extents;
};
