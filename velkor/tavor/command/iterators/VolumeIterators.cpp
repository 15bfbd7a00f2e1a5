#include "velkor/tavor/command/iterators/VolumeIterators.h"

#include "velkor/tavor/command/cache/CommandCache.h"

StorageVolumeIterator::StorageVolumeIterator(const std::string& handle) {
  Interface::CommandMod::ProcessStorageVolumeIterator(handle, m_Volumes);
}

// Extents are listed afresh every time, never from the command cache.
StorageExtentIterator::StorageExtentIterator(std::string volume) {
  Interface::SysMod::Discovery::DiscoverStorageExtents(volume, m_Extents);
}
