// Display texts of the model's enumerations, each with its fallback text.
#pragma once

namespace velkor::cli {

// 1 "Aggressive", 2 "Normal", 3 "Relaxed", 4 "User Defined", else "Unknown".
const char* getErrorTunableProfileString(int profile);
// The parameter names 0 to 12 of the error-tunable list, else "Unknown".
const char* getErrorTunableParamString(int parameter);

}  // namespace velkor::cli
