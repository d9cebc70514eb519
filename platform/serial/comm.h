#pragma once
// Serial ports "COM1:".."COM9:" over termios. CreateFile opens them (exclusively); ReadFile,
// WriteFile and CloseHandle work on the handle; the calls below configure it. Only ports that
// are configured exist: $OLZA_COMn, else a line "COMn=/dev/..." in the device root's ports.conf.

#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/core/types.h"
#include "platform/files/file_api.h"
#include "platform/serial/comm_types.h"

#include <string_view>

BOOL GetCommState(HANDLE hFile, LPDCB lpDCB);
BOOL SetCommState(HANDLE hFile, LPDCB lpDCB);
BOOL GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts);
BOOL SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts);
BOOL SetupComm(HANDLE hFile, DWORD dwInQueue, DWORD dwOutQueue);
BOOL PurgeComm(HANDLE hFile, DWORD dwFlags);
BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat);
BOOL EscapeCommFunction(HANDLE hFile, DWORD dwFunc);
BOOL SetCommBreak(HANDLE hFile);
BOOL ClearCommBreak(HANDLE hFile);
BOOL SetCommMask(HANDLE hFile, DWORD dwEvtMask);
BOOL GetCommMask(HANDLE hFile, LPDWORD lpEvtMask);
// Blocks until an event of the mask occurs; SetCommMask from another thread releases it with
// *lpEvtMask 0, a CloseHandle from another thread with FALSE. No overlapped operation: the
// last argument must be null.
BOOL WaitCommEvent(HANDLE hFile, LPDWORD lpEvtMask, LPOVERLAPPED lpOverlapped);
BOOL GetCommModemStatus(HANDLE hFile, LPDWORD lpModemStat);

namespace olza {

// Registers the "COM" opener with CreateFile. Loading the library does it already; programs
// that link the library without calling into it call this. Safe to call more than once.
void serial_register();

// The opener itself: "COMn:" with the CreateFile arguments, giving a handle or
// INVALID_HANDLE_VALUE with the last error set.
HANDLE serial_open(std::u16string_view name, DWORD access, DWORD share, DWORD creation, DWORD flags);

} // namespace olza
