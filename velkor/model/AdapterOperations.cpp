#include "velkor/model/Adapter.h"

#define ADAPTER_OPERATION(name, params) \
  Ret Adapter::name params { return Ret(Ret::kNotSupported); }
#include "velkor/model/AdapterOperations.inc"
#undef ADAPTER_OPERATION

Ret Adapter::getProgress(ProgressCollection& progress) {
  Progress record;
  Ret r = getProgress(record);
  if (r.GetReturnCode() == Ret::kSuccess) progress.add(record);
  return r;
}
