// Drive locations (connector:enclosure:slot, with lists and ranges) turned
// into the channel and device ids by which the tree addresses drives.
#pragma once

#include <vector>

class Adapter;

namespace velkor::cli {

// The channel and device of the drive of the controller at connector,
// enclosure and slot: 0 when found, -1 otherwise (outputs unset).
int getChannelAndDeviceID(const Adapter* adapter, unsigned long connector, unsigned long enclosure,
                          unsigned long slot, unsigned long* channel, unsigned long* device);
// Reads drive locations from the words (stopping at the first word that is
// neither a location nor a number) into the two lists. Returns the words
// used, or -1 for a location that is malformed or names no drive.
int getDeviceAddress(int wordsLeft, const Adapter* adapter, char** words,
                     std::vector<unsigned long>& channels, std::vector<unsigned long>& devices);

}  // namespace velkor::cli
