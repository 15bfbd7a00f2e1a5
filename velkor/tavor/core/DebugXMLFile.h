// The debug XML dump of the whole tree, written after a re-enumeration when
// the module's debug-XML switch is on.
#pragma once

namespace Core {

class Device;

// Writes the tree that holds the device, from its top, to
// "application.exe.xml" in the working directory. The file is created with
// mode 0600 and never written through a symbolic link.
void writeDebugXMLFile(const Device& device);

}  // namespace Core
