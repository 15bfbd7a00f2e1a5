// What the controller can do and how its RAID engine and firmware are set:
// features, RAID properties, BIOS settings, online firmware activation and
// PCIe relaxed ordering.
#pragma once

#include <string>

class Adapter;

namespace velkor::cli {

void printAdapterFeaturesInfo(const Adapter* adapter);
std::string getSupportedRAIDLevelString(const Adapter* adapter);
std::string getSupportedStripeSizeString(const Adapter* adapter);
void printAdapterRaidProperties(const Adapter* adapter);
void printAdapterCtrlAProperties(const Adapter* adapter);
void printOFAInformation(const Adapter* adapter);
void printPCIeRelaxedOrderingSettingsInfo(const Adapter* adapter);
void printTemperatureSensorInformation(const Adapter* adapter);

}  // namespace velkor::cli
