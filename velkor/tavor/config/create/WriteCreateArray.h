// The configuration operation that creates an array on a controller: its
// shape and its undo record. Its work (the visit, Undo and Redo) is not
// built yet: each answers a failure that says so.
#pragma once

#include <string>

#include "velkor/tavor/command/undo/CmdManager.h"
#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/ConfigNames.h"
#include "velkor/tavor/storage/schema/Visitors.h"

namespace Operations {

class WriteCreateArray : public Schema::VisitorArrayController,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher,
                         public TavorapiCommand {
 public:
  WriteCreateArray();
  Core::OperationReturn visit(Schema::ArrayController& device) override;
  bool Undo() override;
  bool Redo() override;
  std::string ToString() const override;

  // The undo record: the controller's unique id, the new array's number,
  // its drives (the default 16-byte map: 128 drive numbers, none set) and
  // the creation's text argument, which Redo passes again.
  std::string m_controllerUniqueId;
  std::string m_arrayNumber;
  Schema::PhysicalDriveMap m_drives = defaultDriveMap();
  std::string m_creationArgument;
  // Passed as the first argument of the array creation: the new array is a
  // caching array.
  bool m_cachingArray = false;

 protected:
  std::string nameImpl() const override;
  int eTypeImpl() const override { return 1; }

 private:
  static Schema::PhysicalDriveMap defaultDriveMap();
};

}  // namespace Operations
