// The physical devices of a controller, listed channel by channel or as one
// flat list, each handed to the block that fits it; and the tape drive
// block of second-line controllers.
#pragma once

class Adapter;
class Channel;
class TapeDrive;

namespace velkor::cli {

// The channel heading (none for channel 2), its speed lines and the block of
// every device on it.
void printChannel(Adapter* adapter, Channel* channel);
// Every device of the controller, numbered by its position in the list.
void printSASPhysicalDevices(Adapter* adapter);
// A negative number shows the drive's own number.
void printTapeDevice(Adapter* adapter, TapeDrive* drive, int number);

}  // namespace velkor::cli
