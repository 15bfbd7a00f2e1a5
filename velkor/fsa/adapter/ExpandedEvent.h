// Expanded firmware events (event-notification type 23): the firmware's
// 116-byte record, from the notification's first word on, into the
// expanded-event details of an event record (160 bytes).
//
// Offers: ParseAifExpandedEventNotifyFib and the expanded groups.
#pragma once

#include <cstdint>

class FSAAPI_CONTEXT;

inline constexpr unsigned kExpandedEventWireSize = 116;
inline constexpr unsigned kExpandedEventInfoSize = 160;

// Groups of the details' word 4.
inline constexpr uint32_t kExeGroupUnknown = 0;
inline constexpr uint32_t kExeGroupFirmware = 1;
inline constexpr uint32_t kExeGroupScsi = 2;
inline constexpr uint32_t kExeGroupContainer = 3;
inline constexpr uint32_t kExeGroupCluster = 4;
inline constexpr uint32_t kExeGroupEnclosure = 5;
inline constexpr uint32_t kExeGroupGeneric = 6;

// event: kExpandedEventWireSize bytes; info: kExpandedEventInfoSize bytes
// that the caller has cleared. Container references come from context.
void ParseAifExpandedEventNotifyFib(FSAAPI_CONTEXT* context, uint32_t adapterSerial, const uint8_t* event,
                                    uint8_t* info);
