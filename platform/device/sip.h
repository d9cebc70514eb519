#pragma once
// The input panel: a strip at the bottom of the screen that the shell shows and hides for text
// entry, filled by the current input method.
//
// Input methods are the classes registered under HKEY_CLASSES_ROOT "CLSID\{...}" that carry an
// "IsSIPInputMethod" key with the default value "1"; the class key's own default value is the
// method's name. They are in-process servers (sip_com.h): the panel host (sip_panel.h) loads the
// current one and shows the window it draws. There is no built-in method.
//
// SipShowIM(SIPF_ON) / SipShowIM(SIPF_OFF) and SipSetInfo with SIPF_ON set or clear show and
// hide it. While it is shown, rcVisibleDesktop is the work area less the part the panel
// covers; the work area itself (SPI_GETWORKAREA) does not change. A locked panel
// (SIPF_LOCKED) keeps its shown state: showing or hiding it fails until it is unlocked.
// Without a running host the state still works and both rectangles are empty. With a host, a
// panel whose method cannot be loaded cannot be shown.
// A new device (another device root) starts hidden, unlocked, with the first method current.
//
// With no input method registered the device has no panel: SipGetInfo answers "off" with an
// empty panel rectangle and the whole work area visible, SipShowIM and SipSetInfo fail with
// ERROR_NOT_SUPPORTED, SipEnumIM finds nothing and SipGetCurrentIM fails.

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
// panel's rectangle (the panel window's, when a host shows it). dwImDataSize is 0: no input
// method here keeps data. Without a registered method: TRUE with fdwFlags 0, rcSipRect empty
// and rcVisibleDesktop the work area. FALSE with ERROR_INVALID_PARAMETER for a null pointer or a
// cbSize other than sizeof(SIPINFO).
BOOL SipGetInfo(SIPINFO* info);
// Applies SIPF_ON and SIPF_LOCKED from fdwFlags; rectangles and method data are ignored (the
// panel is always docked at the bottom). FALSE with ERROR_ACCESS_DENIED, changing nothing, when
// the panel is locked, stays locked and the shown state would change; clearing SIPF_LOCKED
// unlocks and applies SIPF_ON in the same call. FALSE with ERROR_NOT_SUPPORTED without a
// registered method; showing fails with the load's HRESULT as the last error when the running
// host can load none of the methods.
BOOL SipSetInfo(SIPINFO* info);
// SIPF_ON shows, SIPF_OFF hides; failures as for SipSetInfo, and ERROR_INVALID_PARAMETER for
// other flags. Failures answer FALSE (not an HRESULT, which a caller would read as TRUE).
BOOL SipShowIM(DWORD flags);
// Calls proc for each input method until it returns 0; answers the number of calls. A null
// proc only counts the methods.
int SipEnumIM(IMENUMPROC proc);
// The current method: the chosen one while it is installed, else the first listed. FALSE with
// ERROR_FILE_NOT_FOUND when no method is installed. After SipSetCurrentIM of a method the host
// could not load this names the one it loaded instead.
BOOL SipGetCurrentIM(CLSID* clsid);
// FALSE with ERROR_INVALID_PARAMETER for a null pointer or a method that is not installed. A
// running host loads the method at once; when it cannot, it takes the first listed method that
// loads and the call still succeeds (SipGetCurrentIM tells which).
BOOL SipSetCurrentIM(CLSID* clsid);
