// One row of a module's registration table: a device type's name, the
// operation list of its device class, a creator of the operation and
// whether an instance joins the list at once. The tables are generated
// (tools/gen/registration_table.py) from each module's declarative lists.
#pragma once

#include <cstddef>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/OperationRegistration.h"
#include "velkor/tavor/core/OperationRegistry.h"

struct RegistrationRow {
  const char* const* type;
  Core::OperationRegistry::Operations& (*operations)();
  Common::shared_ptr<DeviceOperationCreatorBase> (*creator)();
  bool atOnce;
};

template <class Op>
Common::shared_ptr<DeviceOperationCreatorBase> MakeCreator() {
  return Common::shared_ptr<DeviceOperationCreatorBase>(new DeviceOperationCreator<Op>);
}

// Registers each row's type with its list, then the row's creator under the
// type, in table order. A pair registered before changes nothing, so
// running a table again only completes what an earlier run left undone.
void RegisterRows(const RegistrationRow* rows, std::size_t count);

// A module's initialisation: unless `done`, registers the rows, then runs
// `finish` (may be null), and only then sets `done`. An exception leaves
// `done` false, so the next call completes what is missing.
void RegisterModuleOnce(bool& done, const RegistrationRow* rows, std::size_t count,
                        void (*finish)());
