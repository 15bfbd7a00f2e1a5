// Filling the general-information record from the firmware's replies: the
// adapter information, the supplement (by its version), the supported-option
// words, the serial numbers and the dynamic adapter properties.
#pragma once

#include <cstdint>

#include "common/ByteView.h"
#include "velkor/fsa/adapter/AdapterReplies.h"
#include "velkor/fsa/adapter/FsaGeneralInfo.h"

// Processor kind from 703's processor (byte 4) and sub-type (byte 8).
uint32_t processorTypeOf(uint32_t processor, uint32_t subType);
// OEM class from 703's OEM word (byte 84).
uint32_t oemClassOf(uint32_t oem);

// The words of the adapter information the record keeps (revisions,
// processor, memory, cluster, battery, options, OEM class).
void fillFromAdapterInfo(FSA_GENERAL_INFO2* info, const AdapterInfo& reply);

// The supplement's fields by its version; supplement null: no reply.
void fillFromSupplement(FSA_GENERAL_INFO2* info, const SupplementInfo* supplement);

// The feature word, supported options 2, migration options, performance
// modes, supported extras, snapshots and granted features from the
// supplement (null: no reply).
void FsaInitSupportedOptions(FSA_GENERAL_INFO2* info, const SupplementInfo* supplement);

// FIB size limits by options bit 15.
void fillFibLimits(FSA_GENERAL_INFO2* info);

// The task-priority word of the dynamic properties as callers see it: bit 0
// kept; p = word >> 1: 1 stays 1, 2 becomes 0, anything else 2.
uint32_t rewriteTaskPriority(uint32_t word);

// Size of the dynamic adapter properties (VM 25 reply data).
inline constexpr size_t kDynamicPropertiesSize = 480;

// The record's dynamic fields from the last good dynamic properties (all
// zero when none was read). jbodSupported: the driver's host flags list JBOD.
void applyDynamicProperties(FSA_GENERAL_INFO2* info, common::ByteView dynamic, bool jbodSupported);

// The OBSI fields from the 916 reply.
// The PCBA serial reply (906): only one whose status word says valid carries
// the serial and the manufacturing word; any other clears the feature bit.
void applyPcbaSerial(FSA_GENERAL_INFO2* info, const PcbaSerial& serial);

void applyObsiSettings(FSA_GENERAL_INFO2* info, const ObsiSettings& obsi);

// Wide text into a fixed wide field, NUL-terminated within it.
void copyWide(wchar_t* to, size_t capacity, const std::wstring& text);
std::wstring widen(const std::string& text);
