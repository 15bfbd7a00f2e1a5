// One run of velkor, from the command line to the exit code.
#pragma once

namespace velkor::cli {

// Runs the command line and returns the exit code.
int runVelkor(int argc, char** argv);
// True when the process has administrator rights (effective user id 0).
bool hasAdminAuthority();

}  // namespace velkor::cli
