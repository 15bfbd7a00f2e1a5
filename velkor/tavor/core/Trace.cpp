#include "velkor/tavor/core/Trace.h"

#include "velkor/tavor/common/DebugLogger.h"

namespace Core {

void trace(unsigned category, const std::string& text) {
  if (!Common::DebugLogger::QueryIsLoggable()) return;
  Common::DebugLogger::LogMessage(static_cast<int>(category), text.c_str(), true, true);
}

}  // namespace Core
