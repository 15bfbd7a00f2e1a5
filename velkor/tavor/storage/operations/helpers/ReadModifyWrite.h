// The sense half of a read-modify-write: a SENSE that moved fewer bytes
// than its block (a data underrun) left the tail zero, and writing that
// block back would reset every setting in it. Such a sense fails the
// operation before anything is written.
#pragma once

#include "velkor/tavor/command/scsi/SCSIStatus.h"
#include "velkor/tavor/core/OperationReturn.h"

namespace read_modify_write {

// True when the sense (already run and successful) returned its whole
// block; otherwise marks the result failed and answers false.
bool senseIsWhole(const SCSIStatus& sense, Core::OperationReturn& result);

}  // namespace read_modify_write
