// The configuration module's registration table, in registration order:
// made at build time from ConfigRegistrations.csv and ConfigOperations.csv.
#pragma once

#include <cstddef>

#include "velkor/tavor/storage/schema/RegistrationRow.h"

extern const RegistrationRow kConfigRegistrations[];
extern const std::size_t kConfigRegistrationsCount;
