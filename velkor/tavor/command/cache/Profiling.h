// The command module's timing switch: when on, every send logs how long it
// took. Off unless the module is started with it.
#pragma once

namespace Interface::CommandMod {
bool profilingEnabled();
void setProfilingEnabled(bool enabled);
}  // namespace Interface::CommandMod
