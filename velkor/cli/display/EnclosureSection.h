// The block of one enclosure (SES-2 or SAF-TE) in the configuration
// listing: address, location, paths, identity, and the state of its fans,
// power supplies, temperature sensors and speaker.
#pragma once

class Adapter;
class PhysicalDevice;

namespace velkor::cli {

// A negative number shows the device's own number.
void printEnclosure(Adapter* adapter, PhysicalDevice* enclosure, int number);
// One line per fan with the fan's name (from the table of the vendor's
// models; empty past its end or for another model) and its state, no speed.
void printVendorEnclFanStatus(PhysicalDevice* enclosure, int fanCount);

}  // namespace velkor::cli
