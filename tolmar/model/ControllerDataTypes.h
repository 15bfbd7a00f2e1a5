// Types the controller data's property, battery, BIOS and schedule
// operations take, so that the controller facade can declare them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace tolmar {

template <class T>
class ArrayList;
namespace json {
class Array;
}

}  // namespace tolmar
