// Types the controller data's query and command operations take, so that the
// controller facade can declare them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace tolmar::json {
class Array;
class Object;
}  // namespace tolmar::json
