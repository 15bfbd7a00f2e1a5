// The storage module's registration table, in registration order: made at
// build time from StorageRegistrations.csv and StorageOperations.csv.
#pragma once

#include <cstddef>

#include "velkor/tavor/storage/schema/RegistrationRow.h"

extern const RegistrationRow kStorageRegistrations[];
extern const std::size_t kStorageRegistrationsCount;
