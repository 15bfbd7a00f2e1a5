// Joining the connector names of a drive's two paths.
#pragma once

#include <string>

namespace tolmar {

// The two numbers of a connector name such as "C1.0": 0 when exactly two
// different numbers were found, else 1 (both numbers then -1).
int splitConnectorName(const std::string& name, int* first, int* second);
// The names of both paths as one text: by their first numbers when both
// split, else in byte order; one empty name gives the other; both empty
// leave `out` as it was.
void sortConName(const std::string& name1, const std::string& name2, std::string* out);

}  // namespace tolmar
