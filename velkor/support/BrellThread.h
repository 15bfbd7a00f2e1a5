// Threads and recursive mutexes behind opaque handles, for the command layer.
#pragma once

#include <pthread.h>

using BrellMutexHandle = void*;
using BrellThreadHandle = void*;
using BrellThreadFunction = void* (*)(void*);

// Mutex results: 0 success, 1 the underlying call failed, 3 no handle given.
constexpr int kBrellSuccess = 0;
constexpr int kBrellFailure = 1;
constexpr int kBrellNoHandle = 3;

BrellMutexHandle BrellMutexInit();
int BrellMutexLock(BrellMutexHandle mutex);
int BrellMutexUnlock(BrellMutexHandle mutex);
int BrellMutexDelete(BrellMutexHandle* mutex);

// Starts a joinable thread with a 10 MiB stack; none on failure.
BrellThreadHandle BrellThreadCreate(BrellThreadFunction function, void* argument);
[[noreturn]] void BrellThreadExit(BrellThreadHandle thread);
void BrellThreadSetPriority();
void BrellWaitForThreadTerminate(BrellThreadHandle thread);
int BrellCancelThreadSyncIO(BrellThreadHandle thread);
// Stores the calling thread's identifier when asked; returns the calling
// thread's current error number.
int BrellGetCurrentThreadId(pthread_t* id);
