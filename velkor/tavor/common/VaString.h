// The bounded copies through which every buffer copy of the library goes.
// Each passes its arguments to the bounded library function of the same kind
// and returns its error code (0 on success). On a violated bound (a count
// above the destination's size, overlap, a null pointer) the destination is
// cleared and a non-zero code returned; nothing else happens. The caller's
// source file and line are accepted for tracing and not used.
#pragma once

#include <cstddef>

int _VA_memcpy(void* destination, std::size_t destinationSize, const void* source,
               std::size_t count, const char* file, int line);
int _VA_strcpy(char* destination, std::size_t destinationSize, const char* source,
               const char* file, int line);
int _VA_strncpy(char* destination, std::size_t destinationSize, const char* source,
                std::size_t count, const char* file, int line);
int _VA_strcat(char* destination, std::size_t destinationSize, const char* source,
               const char* file, int line);
int _VA_strncat(char* destination, std::size_t destinationSize, const char* source,
                std::size_t count, const char* file, int line);
