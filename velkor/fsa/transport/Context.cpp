#include "velkor/fsa/transport/Context.h"

void FSA_PARTITION_LAYOUT_CACHE::FreePartitionLayoutCache() {
  const bool locked = mutex_ && faos_WaitForAndGetMutex(mutex_.get()) == 1;
  std::vector<uint8_t>().swap(buffer_);
  if (locked) faos_ReleaseMutex(mutex_.get());
}

FSAAPI_CONTEXT::FSAAPI_CONTEXT() = default;
FSAAPI_CONTEXT::~FSAAPI_CONTEXT() = default;

void FSAAPI_CONTEXT::setLargeFibs(bool large) {
  fibSize = large ? 2048 : 512;
  fibSizeField = large ? 2016 : 480;
  maxRequestPayload = large ? 1984 : 432;
  enclosurePayloadLimit = large ? 448 : 432;
}
