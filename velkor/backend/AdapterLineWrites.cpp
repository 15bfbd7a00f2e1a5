// What a controller line without write handles or firmware updates answers.
#include "velkor/backend/AdapterLine.h"
#include "velkor/support/Ret.h"

void* AdapterLine::openWriteHandle(VelkAdapter&, Ret*) { return nullptr; }

void AdapterLine::closeWriteHandle(void*) {}

Ret AdapterLine::upgradeFirmware(VelkAdapter&, const char*, bool) { return Ret(Ret::kNotSupported); }
