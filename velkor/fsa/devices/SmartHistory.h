// The SMART history buffer: module count, module descriptors and
// dictionaries, the buffer status and the buffer data, all read with the
// history-buffer form of container command 263 in pieces of at most 432
// bytes. The records are decoded by the caller.
//
// kind 0 or 1 selects the operation codes (module count 0/3, descriptor
// 1/4, dictionary 2/5); any other kind gives 31 and sends nothing.
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint32_t kSmartDescriptorSize = 12;  // bytes of descriptor per module

// The five status words in the caller's order: word 1, word 2, the buffer
// size, the data length, the clock frequency. The caller's values go out.
// 1 when the firmware answers 218, else 6.
FSA_STATUS FsaGetSmartHistoryBufferStatus(FsaHandle handle, uint32_t* word1, uint32_t* word2, uint32_t* bufferSize,
                                          uint32_t* dataLength, uint32_t* clockFrequency);
FSA_STATUS FsaGetSmartHistoryModuleCount(FsaHandle handle, int kind, uint32_t* count);
// Reads the descriptors of `modules` modules (12 bytes each) into buffer.
FSA_STATUS FsaGetSmartHistoryDescriptor(FsaHandle handle, int kind, uint32_t modules, uint8_t* buffer);
FSA_STATUS FsaGetSmartHistoryDictionary(FsaHandle handle, int kind, uint32_t module, uint32_t length,
                                        uint8_t* buffer);
// length receives the data length, cut to the capacity; then that many
// bytes are read. 168 when the controller has no history log, 169 for a
// refused piece, 6 for a piece of no bytes.
FSA_STATUS FsaGetSmartHistoryBufferData(FsaHandle handle, uint32_t capacity, uint32_t* length, uint8_t* buffer);
