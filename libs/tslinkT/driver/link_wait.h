#pragma once
// Waits of the link layer on events that the link server's callback thread sets.
//
// The callback thread hands angle reports to the status bar window synchronously, and the
// status bar's thread is also a thread that sends requests. A plain wait there would leave the
// callback thread blocked in its send, so the reply it is about to deliver never arrives and
// the request times out. Every wait of the link layer therefore serves the messages other
// threads send to the waiting thread; posted messages and input stay queued.

#include "platform/core/types.h"

#include <initializer_list>

// Wait-any over the handles (at most 63), like WaitForMultipleObjects: WAIT_OBJECT_0 + i,
// WAIT_ABANDONED_0 + i, WAIT_TIMEOUT or WAIT_FAILED.
DWORD LinkWait(std::initializer_list<HANDLE> handles, DWORD timeout_ms);
