// Expanded firmware events as XML: the common event attributes, the group
// and priority, then the sub-type's own attributes; the SCSI, container,
// cluster, enclosure and generic records also set in the event log's
// address the channel, device or logical drive that the event concerns.
//
// Offers: VelkExpandedEvent and its six subclasses, velkWriteExpandedEvent.
#pragma once

#include "velkor/backend/fsa/VelkEvent.h"

class VelkExpandedEvent : public VelkEvent {
 public:
  VelkExpandedEvent(const tag_FSA_EVENT& event, XMLWriter& writer);
};

class VelkExpandedFirmwareEvent : public VelkExpandedEvent {
 public:
  VelkExpandedFirmwareEvent(const tag_FSA_EVENT& event, XMLWriter& writer);
};

#define VELK_EXPANDED_CLASS(Name)                                       \
  class Name : public VelkExpandedEvent {                               \
   public:                                                              \
    Name(const tag_FSA_EVENT& event, XMLWriter& writer, Addr& addr);    \
  };
VELK_EXPANDED_CLASS(VelkExpandedScsiEvent)
VELK_EXPANDED_CLASS(VelkExpandedContainerEvent)
VELK_EXPANDED_CLASS(VelkExpandedClusterEvent)
VELK_EXPANDED_CLASS(VelkExpandedEnclosureEvent)
VELK_EXPANDED_CLASS(VelkExpandedGenericEvent)
#undef VELK_EXPANDED_CLASS

// The class by the details' group (0 and above 6: VelkExpandedEvent alone).
void velkWriteExpandedEvent(const tag_FSA_EVENT& event, XMLWriter& writer, Addr& addr);
