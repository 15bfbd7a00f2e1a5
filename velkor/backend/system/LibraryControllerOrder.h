// The controller devices of the second line in the order that numbers them:
// found below a root (working controllers, then failed ones, each in tree
// order), then put in slot order.
#pragma once

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

// True when either device has no slot, otherwise whether a's slot number is
// below b's. Not an ordering: equal slots are out of order both ways, and a
// device without a slot is in order with everything.
bool slotSortPredicate(Common::shared_ptr<Core::Device> a, Common::shared_ptr<Core::Device> b);

// Appends the working controllers below (and including) root, then the
// failed ones, each in pre-order.
void findLibraryControllers(const Common::shared_ptr<Core::Device>& root, Core::DeviceList& found);

// Puts the list in slot order with the library's bubble sort, which
// exchanges a pair whenever the predicate says it is out of order: a
// device without a slot never moves and splits the list into runs sorted on
// their own, and two equal slots change places at every comparison.
void sortBySlot(Core::DeviceList& controllers);
