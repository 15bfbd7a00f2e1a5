// The list type of the device tree's containers (children, operations,
// associations, reasons, results, attribute entries).
#pragma once

#include <list>

namespace Core {

template <class T>
using List = std::list<T>;

}  // namespace Core
