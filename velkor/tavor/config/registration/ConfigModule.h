// The configuration module: records every configuration operation under the
// device types it serves. Every pair is deferred: a device offers one only
// after the application enables it (Core::Device::RegisterOperation).
#pragma once

namespace Interface::ConfigMod {

// Runs once per process: a later call returns at once. A call that ended
// early (an exception) is completed by the next one.
void InitializeModule();

}  // namespace Interface::ConfigMod
