// The OS layer's debug file: lines written by the faos_/faux_ routines,
// filtered by a level (1-5) and a mask of modules. Nothing in the program
// sets a level, so the file stays unwritten unless a caller asks for it.
//
// Offers: the module bits, FsaUxDbgFilePrintf and the settings calls.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint64_t kDbgDebug = 0x100;
inline constexpr uint64_t kDbgThrow = 0x200;
inline constexpr uint64_t kDbgAif = 0x100000;
inline constexpr uint64_t kDbgDriver = 0x200000;
inline constexpr uint64_t kDbgFib = 0x400000;
inline constexpr uint64_t kDbgIoctl = 0x800000;
inline constexpr uint64_t kDbgSnmp = 0x1000000;
inline constexpr uint64_t kDbgLock = 0x100000000;
inline constexpr uint64_t kDbgMutex = 0x200000000;
inline constexpr uint64_t kDbgSema = 0x400000000;
inline constexpr uint64_t kDbgSignal = 0x800000000;
inline constexpr uint64_t kDbgThread = 0x1000000000;
inline constexpr uint64_t kDbgLater = 0x100000000000;
inline constexpr uint64_t kDbgMisc = 0x200000000000;
inline constexpr uint64_t kDbgMissed = 0x400000000000;
inline constexpr uint64_t kDbgTerm = 0x800000000000;
inline constexpr uint64_t kDbgText = 0x1000000000000;

// The default path. It lies under /var/log rather than a shared temporary
// directory, and the file is never opened through a symbolic link.
inline constexpr const char* kFsaDebugFileDefault = "/var/log/dbg.api";

void FsaUxDbgFileSetLevel(int level);
int FsaUxDbgFileGetLevel();
void FsaUxDbgFileSetName(const char* name);
std::string FsaUxDbgFileGetName();
void FsaUxDbgFileSetModule(uint64_t mask);
void FsaUxDbgFileClrModule(uint64_t mask);
bool FsaUxDbgFileTstModule(uint64_t mask);
void FsaUxDbgFileSetAdapter();
void FsaUxDbgFileSetInfra();
void FsaUxDbgFileSetOther();
void FsaUxDbgFileSetAll();
// The module's printed name ("????" for anything else).
const char* fauxDbgFileModuleName(uint64_t mask);
// 1 when the file could be opened, 6 when no level is set, 502 when it
// cannot be opened.
FSA_STATUS FsaUxDbgFileInUse();
FSA_STATUS FsaUxDbgFileOpenEmptyClose();
// 1 when arg was a debug-file switch (-L<n>, -F<path>, -M<group>) that was applied.
int FsaUxParseCmdLineArg(char* arg);

void FsaUxDbgFilePrintf(uint64_t mask, int level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
