// The program's banner: name, version and rights, four lines without a
// final line end.
#pragma once

namespace velkor::cli {

const char* programBanner();

}  // namespace velkor::cli
