// The feature flags of a library controller, from its library device: one
// table of rules evaluated in order at construction, and the rules the
// refresh evaluates again, in its own order.
#pragma once

class VelkAdapter;

namespace library_features {

// Every rule of the construction, in table order.
void applyAtConstruction(VelkAdapter& adapter);
// The rules the refresh evaluates again, in the refresh's order.
void applyAtRefresh(VelkAdapter& adapter);

}  // namespace library_features
