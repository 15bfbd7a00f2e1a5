// Adapter events as XML: each record class writes the attributes of one
// kind of event into the event element that the controller event log has
// opened. VelkEvent writes what every event has; each subclass adds the
// attributes of its kind. The constructors do all the work.
//
// Offers: VelkEvent and its subclasses, VelkWriteEvent (the choice of class
// by event code), the name tables the records use.
#pragma once

#include <cstdint>

#include "velkor/fsa/adapter/FsaEvent.h"

class XMLWriter;
class Addr;

class VelkEvent {
 public:
  VelkEvent(const tag_FSA_EVENT& event, XMLWriter& writer);
};

#define VELK_EVENT_CLASS(Name)                                \
  class Name : public VelkEvent {                             \
   public:                                                    \
    Name(const tag_FSA_EVENT& event, XMLWriter& writer);      \
  };
VELK_EVENT_CLASS(VelkAdapterTextEvent)
VELK_EVENT_CLASS(VelkContainerEvent)
VELK_EVENT_CLASS(VelkEnclosureManagementEvent)
VELK_EVENT_CLASS(VelkBatteryChangeEvent)
VELK_EVENT_CLASS(VelkJobProgressEvent)
VELK_EVENT_CLASS(VelkSmartEvent)
VELK_EVENT_CLASS(VelkSuperCapManagerEvent)
VELK_EVENT_CLASS(VelkQuickstow7Event)
VELK_EVENT_CLASS(VelkDiskSetEvent)
VELK_EVENT_CLASS(VelkContainerScsiEvent)
VELK_EVENT_CLASS(VelkEnhancedBatteryChangeEvent)
VELK_EVENT_CLASS(VelkWCacheRuntimeEvent)
VELK_EVENT_CLASS(VelkQuickstowProtectChangeEvent)
VELK_EVENT_CLASS(VelkFwUpdateEvent)
VELK_EVENT_CLASS(VelkControllerDDRStateChangeEvent)
VELK_EVENT_CLASS(VelkContainerCacheChangeEvent)
VELK_EVENT_CLASS(VelkHotSpareChangeEvent)
VELK_EVENT_CLASS(VelkHBAConnectorModeChangeEvent)
VELK_EVENT_CLASS(VelkUnrecognizedFwEvent)
#undef VELK_EVENT_CLASS

class VelkGeneralUpdateEvent : public VelkEvent {
 public:
  VelkGeneralUpdateEvent(const tag_FSA_EVENT& event, XMLWriter& writer, Addr& addr);
};

// At most this many firmware parameters of an unrecognised event are
// written: the details hold the count and 79 words.
inline constexpr uint32_t kVelkMaxFwParams = 79;

// Writes the event's attributes with the class its code selects; addr
// receives the object the event concerns (general-update and expanded
// events).
void VelkWriteEvent(const tag_FSA_EVENT& event, XMLWriter& writer, Addr& addr);

// "FSA_EM_..." by event code; "UNKNOWN" for a code without a name.
const char* velkEventCodeName(uint32_t code);
