// The storage module: registers every storage operation under the device
// types it serves, and the SCSI status texts of illegal requests.
#pragma once

namespace Interface::StorageMod {

// Runs once per process: a later call returns at once. A call that ended
// early (an exception) is completed by the next one.
void InitializeModule();

}  // namespace Interface::StorageMod
