// Raw SCSI commands to one drive behind an adapter: through the drive's
// SCSI generic node when it has one, else through the adapter driver's raw
// request block, which the firmware executes. Both report the request-block
// status codes the firmware uses (1 success, 2 aborted, 4 error, 5 busy).
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

enum FSA_SCSI_DATA_DIR : int32_t {
  FSA_SCSI_DATA_NONE = 0,
  FSA_SCSI_DATA_IN = 1,   // from the device
  FSA_SCSI_DATA_OUT = 2,  // to the device
};

// The request-block status of a SCSI generic command's masked status.
uint32_t srbStatusOfMaskedStatus(uint32_t masked);

// 1 success (the drive's verdict is in srbStatus, scsiStatus and the sense
// data); 7 bad arguments; 6 the command was not executed (the firmware
// says so, or the host adapter or its driver reported a failure); 66 the
// driver lacks the raw request; 91 no memory; 479 the raw request failed.
FSA_STATUS faux_SendScsiCommand(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, unsigned cdbLength,
                                const unsigned char* cdb, unsigned* transferred, unsigned char* data,
                                unsigned dataLength, FSA_SCSI_DATA_DIR direction, int wantSense,
                                unsigned* senseLength, unsigned char* sense, unsigned senseBufferLength,
                                unsigned* scsiStatus, unsigned* srbStatus);
// The same, with a raised status returned as the result.
FSA_STATUS faos_SendScsiCommand(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, unsigned cdbLength,
                                const unsigned char* cdb, unsigned* transferred, unsigned char* data,
                                unsigned dataLength, FSA_SCSI_DATA_DIR direction, int wantSense,
                                unsigned* senseLength, unsigned char* sense, unsigned senseBufferLength,
                                unsigned* scsiStatus, unsigned* srbStatus);
