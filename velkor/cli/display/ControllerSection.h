// The controller block of the configuration listing: its health, its own
// properties and its sub-sections.
#pragma once

class Adapter;

namespace velkor::cli {

void printAdapter(const Adapter* adapter);
// The drive interface of the controller: "SCSI", "SATA", "SAS/SATA" or "Unknown".
const char* getAdapterChannelType(const Adapter* adapter);
// Minutes after midnight as HHMM.
int stayawakeTimeString(unsigned long minutes, char* buffer);
// The days of a day mask, "sun, mon, ...".
void stayawakeDayString(unsigned char mask, char* buffer);
bool isSASAdapter(const Adapter* adapter);

}  // namespace velkor::cli
