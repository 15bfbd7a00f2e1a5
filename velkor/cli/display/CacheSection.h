// How the controller caches data: controller cache, the Quickstow SSD cache
// pool, the drive write-cache policy and the fairness parameters.
#pragma once

class Adapter;

namespace velkor::cli {

void printAdapterCacheProperties(const Adapter* adapter);
void printAdapterQuickstowProperties(const Adapter* adapter);
void printDriveWriteCacheInformation(const Adapter* adapter);
void displayFairnessParameters(const Adapter* adapter);

}  // namespace velkor::cli
