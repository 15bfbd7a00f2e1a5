// The bounded C library functions, with the constraint handler set to report
// by return value only (included by this library's sources, never by headers).
#pragma once

#include <safe_mem_lib.h>
#include <safe_str_lib.h>

namespace Common {

// Installs the ignoring constraint handlers once per process.
void installBoundedLibraryHandlers();

}  // namespace Common
