// Container commands that change an existing container's shape or build a
// container on others: reconfiguration requests (both forms), snapshots, an
// extra level, a volume grown by another container, mirrors, promotion,
// stripe and volume sets of containers, the exchange of two numbers. Each
// checks the adapter's partition limit first where it adds partitions,
// maps the command status to an FSA status and, after a change, throws the
// container cache away.
//
// Offers: CT_GenerateMorphContainer, CT_GenerateMorphContainerNew64,
// CT_MorphFirmwareType, CT_MakeSnapshot, CT_AddLevel, CT_VolumeAdd,
// CT_GenerateMirror, CT_GenerateMirror2, CT_Promote, CT_GenerateSecondary,
// CT_SwapContainer
#pragma once

#include <cstdint>

#include "velkor/fsa/containers/ContainerCreate.h"  // FSA_CONTAINER_TYPE
#include "velkor/fsa/containers/ContainerInfo.h"    // FSA_STORAGE_DEVICE
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kMorphRequestSize = 152;
inline constexpr unsigned kMorph64RequestSize = 156;
inline constexpr unsigned kMirrorCommandSize = 136;

// The firmware type a reconfiguration asks for; 0 for a type it cannot.
uint32_t CT_MorphFirmwareType(FSA_CONTAINER_TYPE type);

// Both raise; the 64-bit form carries the size in 64 bits.
void CT_GenerateMorphContainer(FSAAPI_CONTEXT* c, uint32_t number, FSA_CONTAINER_TYPE type, uint32_t count,
                               const FSA_STORAGE_DEVICE* members, uint32_t stripe, uint64_t size, int keep,
                               uint32_t blockSize);
void CT_GenerateMorphContainerNew64(FSAAPI_CONTEXT* c, uint32_t number, FSA_CONTAINER_TYPE type, uint32_t count,
                                    const FSA_STORAGE_DEVICE* members, uint32_t stripe, uint64_t size, int keep,
                                    uint32_t blockSize);
void CT_MakeSnapshot(FSAAPI_CONTEXT* c, uint32_t source, uint32_t snapshot, uint32_t third, uint32_t word4,
                     uint32_t word3, uint32_t signature, uint32_t last);
void CT_AddLevel(FSAAPI_CONTEXT* c, uint32_t container);
void CT_VolumeAdd(FSAAPI_CONTEXT* c, uint32_t a, uint32_t b, uint32_t d);
void CT_GenerateMirror(FSAAPI_CONTEXT* c, uint32_t container, uint32_t second);
void CT_GenerateMirror2(FSAAPI_CONTEXT* c, const uint8_t* mirrorCommand136);
void CT_Promote(FSAAPI_CONTEXT* c, uint32_t container);
// type 2 (stripe set) or 3 (volume set) of containers; size in bytes.
void CT_GenerateSecondary(FSAAPI_CONTEXT* c, uint32_t number, FSA_CONTAINER_TYPE type, const uint32_t* members,
                          uint32_t count, uint64_t size);
FSA_STATUS CT_SwapContainer(FSAAPI_CONTEXT* c, uint32_t a, uint32_t b);
