#include "velkor/cli/base/ResultCodes.h"

namespace velkor::cli {

Ret returnCodes(Ret::kNotSupported);
Ret internalRet(Ret::kSuccess);

}  // namespace velkor::cli
