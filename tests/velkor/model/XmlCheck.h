// A strict well-formedness check for the XML documents the model writes:
// properly nested elements, quoted attributes, no attribute twice in one
// element, only the predefined entities, no markup characters in values.
#pragma once

#include <string>

namespace modeltest {

// Empty when the text is well formed, else a description of the first fault.
std::string xmlProblem(const std::string& text);

}  // namespace modeltest
