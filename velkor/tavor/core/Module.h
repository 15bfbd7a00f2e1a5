// The core module of the device-management library: its version, build date
// and source revision, the two debug switches (debug XML dump of the tree,
// profiling of operations) and the once-only start-up.
#pragma once

namespace Interface::TAVORMod {

// Starts the core once per process: stores the two switches and registers
// the tree-delta event source. Later calls change nothing.
void InitializeModule(const bool& debugXMLFile, const bool& profiling);
bool profilingEnabled();
bool debugXMLFileEnabled();

unsigned VersionMajor();
unsigned VersionMinor();
unsigned VersionBuild();
unsigned VersionExternal();
unsigned VersionInternal();
const char* BuildDate();
const char* SCMRevision();

}  // namespace Interface::TAVORMod

namespace tavormodversion {
inline constexpr const char* BUILD_DATE = "2026-12-17";
inline constexpr const char* SCM_REVISION = "0a1b2c3d";
}  // namespace tavormodversion
