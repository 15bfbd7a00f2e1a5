// The adapter's flash images in the machine description: "flash", a list of
// {"begin", "length", "file"} where file names the side file with the bytes;
// and its text logs: "logs", {"nvLines", "startLine", "nvText",
// "historyText", "historyMethod"}.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "emulator/fsa/JsonFields.h"
#include "emulator/fsa/State.h"

namespace emulator::fsa {

void readFlashState(Fields& f, Adapter& a);
void writeFlashState(const Adapter& a, nlohmann::json& j);
void readLogState(Fields& f, Adapter& a);
void writeLogState(const Adapter& a, nlohmann::json& j);
// "maintenance": what the maintenance requests wrote and read.
void readMaintenanceState(Fields& f, Adapter& a);
void writeMaintenanceState(const Adapter& a, nlohmann::json& j);

}  // namespace emulator::fsa
