// The list type of the device tree's containers (children, operations,
// associations, reasons, results, attribute entries).
#pragma once

#include "velkor/tavor/common/List.h"

namespace Core {

template <class T>
using List = Common::list<T>;

}  // namespace Core
