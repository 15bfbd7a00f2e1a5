// The configuration pages of an emulated HBA controller, as the library
// serves them through its direct-command pass-through (command type 6,
// command 3): the request's data is a 36-byte direct-command input record
// whose buffer is a page record (a 31-byte request head, then the page).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace emulator::hba {

// Answers one pass-through request for the controller description `ctrl`;
// `input` and `size` are the request's data. Returns the library status.
uint32_t answerPassThrough(const nlohmann::json& ctrl, uint8_t* input, uint32_t size);

}  // namespace emulator::hba
