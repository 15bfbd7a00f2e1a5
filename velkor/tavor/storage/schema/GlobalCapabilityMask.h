// The storage module's process-wide capability mask: flags that switch
// library features on or off for the whole process. Only the capability-mask
// write operation changes them.
#pragma once

namespace Interface::StorageMod {

struct GlobalCapabilityMaskClass {
  // Drive sanitize offered (true at start).
  static inline bool m_SanitizeSupport = true;
  // The controller's I/O bypass path offered (true at start).
  static inline bool m_VantlePathSupport = true;
  // Experimental attributes published (false at start).
  static inline bool m_EnableExperimental = false;
};

}  // namespace Interface::StorageMod
