// The name under which a second-line controller is shown to users: its
// controller name looked up in the model-name table, else composed from the
// vendor, family and product ids it reported, else the line's generic name.
#pragma once

#include <string>

namespace Core {
class Device;
}

// The model name of the controller device (not null); may be empty (the
// table maps the generic controller to no name). Changes nothing on the
// device.
std::string ArrayControllerMarketingNameFor(Core::Device* device);
