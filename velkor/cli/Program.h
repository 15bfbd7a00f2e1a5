// One run of velkor, from the command line to the exit code.
#pragma once

#include <functional>
#include <memory>

class VelkLib;

namespace velkor::cli {

// Makes the run's library object (VelkLib unless a test gives another).
using LibraryFactory = std::function<std::unique_ptr<VelkLib>()>;

// Runs the command line and returns the exit code.
int runVelkor(int argc, char** argv, const LibraryFactory& makeLibrary = nullptr);
// True when the process has administrator rights (effective user id 0).
bool hasAdminAuthority();
// Releases a block from the malloc family, for callers that must not mix
// allocators.
void dllSafeDeleteStorVelk(void* block);

}  // namespace velkor::cli
