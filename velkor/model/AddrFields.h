// The id attributes of an object address, written the same way by every
// writer that renders them (XML and JSON).
#pragma once

class Addr;
class Addr2;
class Writer;

namespace addrfields {

// The ids that are set (all: every id, set or not).
void write(Writer& w, const Addr& a, bool all);
// The library type first (when set, or always with all), then the ids.
void write2(Writer& w, const Addr2& a, bool all);

}  // namespace addrfields
