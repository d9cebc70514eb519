#pragma once
// The input panel: a strip of the panel's height at the bottom of the screen that the shell
// shows and hides for text entry, and the input methods that can fill it.
//
// SipShowIM(SIPF_ON) / SipShowIM(SIPF_OFF) and SipSetInfo with SIPF_ON set or clear show and
// hide it. While it is shown, rcVisibleDesktop is the work area less the part the panel
// covers; the work area itself (SPI_GETWORKAREA) does not change. A locked panel
// (SIPF_LOCKED) keeps its shown state: showing or hiding it fails until it is unlocked.
// The panel's window comes from the panel host (platform/device/sip_panel.h, started with the
// shell); without a host the state still works and both rectangles are empty.
// A new device (another device root) starts hidden, unlocked, with "Keyboard" current.
//
// Input methods are the classes registered under HKEY_CLASSES_ROOT "CLSID\{...}" that carry an
// "IsSIPInputMethod" key with the default value "1"; the key's own default value is the method's
// name. "Keyboard" is built in and comes first; the others follow in registry order.

#include "platform/core/types.h"

#include <cstddef>

#define SIPF_OFF 0x00000000u
#define SIPF_ON 0x00000001u
#define SIPF_DOCKED 0x00000002u
#define SIPF_LOCKED 0x00000004u

struct SIPINFO {
    DWORD cbSize; // sizeof(SIPINFO)
    DWORD fdwFlags;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize;
    void* pvImData;
};
using PSIPINFO = SIPINFO*;
static_assert(offsetof(SIPINFO, fdwFlags) == 4);
static_assert(offsetof(SIPINFO, rcVisibleDesktop) == 8);
static_assert(offsetof(SIPINFO, rcSipRect) == 24);
static_assert(offsetof(SIPINFO, dwImDataSize) == 40);
static_assert(offsetof(SIPINFO, pvImData) == 40 + alignof(void*));
static_assert(sizeof(SIPINFO) == 40 + 2 * sizeof(void*));

struct IMENUMINFO {
    WCHAR szName[MAX_PATH];
    CLSID clsid;
};
using PIMENUMINFO = IMENUMINFO*;
static_assert(offsetof(IMENUMINFO, clsid) == 2 * MAX_PATH);
static_assert(sizeof(IMENUMINFO) == 2 * MAX_PATH + 16);

// Return non-zero to go on, 0 to stop.
typedef int (*IMENUMPROC)(IMENUMINFO*);

// Fills the panel's flags (SIPF_ON, SIPF_DOCKED, SIPF_LOCKED), the visible desktop and the
// panel's rectangle. dwImDataSize is 0: no input method here keeps data. FALSE with
// ERROR_INVALID_PARAMETER for a null pointer or a cbSize other than sizeof(SIPINFO).
BOOL SipGetInfo(SIPINFO* info);
// Applies SIPF_ON and SIPF_LOCKED from fdwFlags; rectangles and method data are ignored (the
// panel is always docked at the bottom). FALSE with ERROR_ACCESS_DENIED, changing nothing, when
// the panel is locked, stays locked and the shown state would change; clearing SIPF_LOCKED
// unlocks and applies SIPF_ON in the same call.
BOOL SipSetInfo(SIPINFO* info);
// SIPF_ON shows, SIPF_OFF hides. FALSE with ERROR_ACCESS_DENIED when locked and the state
// would change, ERROR_INVALID_PARAMETER for other flags.
BOOL SipShowIM(DWORD flags);
// Calls proc for each input method until it returns 0; answers the number of calls (0 with
// ERROR_INVALID_PARAMETER for a null proc).
int SipEnumIM(IMENUMPROC proc);
// The current method; the first listed when the chosen one is no longer installed. FALSE with
// ERROR_FILE_NOT_FOUND when no method is installed.
BOOL SipGetCurrentIM(CLSID* clsid);
// FALSE with ERROR_INVALID_PARAMETER for a null pointer or a method that is not installed.
BOOL SipSetCurrentIM(CLSID* clsid);
