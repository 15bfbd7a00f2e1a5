// The addressed operations that pass their arguments unchanged to the
// operation of the object at the address.
#include "velkor/raidlib/KestlibPlugin.h"

#include "velkor/model/Channel.h"

#include "velkor/raidlib/AddressedOperationsImpl.inc"
