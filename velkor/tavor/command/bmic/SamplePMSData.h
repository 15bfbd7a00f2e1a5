// The byte order of a performance-monitoring sample (BMIC A8h): a header
// whose layout grows with its version, then two kinds of records. Every
// field is converted only where it lies inside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>

struct SamplePMSLayout {
  uint32_t firstStride = 64, secondStride = 52;
  uint32_t firstConverted = 32, secondConverted = 0;
  uint32_t firstStart = 88, secondStart = 0;
};

// Converts the sample from little-endian in place; flag: the record offsets
// are taken from the words at 80 and 84. Returns the layout it used.
SamplePMSLayout processSamplePMSBuffer(uint8_t* buffer, std::size_t size, bool flag, uint16_t count1,
                                       uint16_t count2);
