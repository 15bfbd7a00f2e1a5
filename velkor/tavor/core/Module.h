// The library module's switches and version.
#pragma once

namespace Interface::TAVORMod {

// Stores the two switches once per process; later calls change nothing.
void InitializeModule(const bool& debugXMLFile, const bool& profiling);
bool profilingEnabled();
bool debugXMLFileEnabled();

unsigned VersionMajor();
unsigned VersionMinor();
unsigned VersionBuild();
unsigned VersionInternal();

}  // namespace Interface::TAVORMod
