#pragma once
// The COM side of the input panel: what an input method implements (IInputMethod) and what the
// panel host hands it to type with (IIMCallback).
//
// An input method is an in-process server registered under HKEY_CLASSES_ROOT "CLSID\{...}"
// with "IsSIPInputMethod" = "1" and "InProcServer32" = its library; it exports DllGetClassObject
// and DllCanUnloadNow. The host (platform/device/sip_panel.h) creates it when it becomes current
// and calls, in this order: Select (the panel window, hidden, for the method to put its own
// window into), GetInfo, ReceiveSipInfo, RegisterCallback; Showing before the panel is shown and
// Hiding after it is hidden; Hiding (when shown) and Deselect before it lets the method go.

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/device/sip.h"

#include <cstddef>

// SendCharEvents uKeyFlags: the key goes down (a call without it is the key's release).
#define KeyStateDownFlag 0x0080u

// What a method tells the host about itself. cbSize is filled by the host before GetInfo;
// rcSipRect's size is the panel the method wants (0 x 0: the host's default strip).
struct IMINFO {
    DWORD cbSize;
    HIMAGELIST hImageNarrow; // 16 x 16 pictures for the panel button, not shown here
    HIMAGELIST hImageWide;   // 32 x 16 pictures
    int iNarrow;
    int iWide;
    DWORD fdwFlags; // SIPF_DOCKED
    RECT rcSipRect;
};
using PIMINFO = IMINFO*;
// 40 bytes where pointers take 4, as on the device.
static_assert(offsetof(IMINFO, hImageNarrow) == sizeof(void*));
static_assert(offsetof(IMINFO, hImageWide) == 2 * sizeof(void*));
static_assert(offsetof(IMINFO, iNarrow) == 3 * sizeof(void*));
static_assert(offsetof(IMINFO, iWide) == 3 * sizeof(void*) + 4);
static_assert(offsetof(IMINFO, fdwFlags) == 3 * sizeof(void*) + 8);
static_assert(offsetof(IMINFO, rcSipRect) == 3 * sizeof(void*) + 12);
static_assert(sizeof(IMINFO) == (sizeof(void*) == 4 ? 40 : 56));

// The host's side, given to the method by RegisterCallback.
struct IIMCallback : IUnknown {
    // New panel button pictures or panel rectangle (rcSipRect's size resizes a docked panel).
    virtual HRESULT STDMETHODCALLTYPE SetImInfo(IMINFO* pimi) = 0;
    // A key press (dwFlags 0) or release (KEYEVENTF_KEYUP) into the input stream.
    virtual HRESULT STDMETHODCALLTYPE SendVirtualKey(BYTE bVk, DWORD dwFlags) = 0;
    // uChars characters (one UINT each) typed into the focus window, puShift their shift states.
    virtual HRESULT STDMETHODCALLTYPE SendCharEvents(UINT uVk, UINT uKeyFlags, UINT uChars, UINT* puShift,
                                                     UINT* puChars) = 0;
    // The first dwChars characters of the text typed into the focus window.
    virtual HRESULT STDMETHODCALLTYPE SendString(BSTR ptszStr, DWORD dwChars) = 0;

protected:
    ~IIMCallback() = default;
};

// The method's side.
struct IInputMethod : IUnknown {
    // The panel window (the host's, hidden) to create the method's windows in.
    virtual HRESULT STDMETHODCALLTYPE Select(HWND hwndSip) = 0;
    virtual HRESULT STDMETHODCALLTYPE Deselect() = 0;
    virtual HRESULT STDMETHODCALLTYPE Showing() = 0;
    virtual HRESULT STDMETHODCALLTYPE Hiding() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInfo(IMINFO* pimi) = 0;
    // The panel's state: fdwFlags (SIPF_DOCKED) and rcSipRect, the panel window on the screen.
    virtual HRESULT STDMETHODCALLTYPE ReceiveSipInfo(SIPINFO* psi) = 0;
    virtual HRESULT STDMETHODCALLTYPE RegisterCallback(IIMCallback* lpIMCallback) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetImData(DWORD dwSize, void* pvImData) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetImData(DWORD dwSize, void* pvImData) = 0;
    virtual HRESULT STDMETHODCALLTYPE UserOptionsDlg(HWND hwndParent) = 0;

protected:
    ~IInputMethod() = default;
};

// {42429666-AE04-11D0-A4F8-00AA00A749B9}
inline constexpr IID IID_IInputMethod = {
    0x42429666, 0xAE04, 0x11D0, {0xA4, 0xF8, 0x00, 0xAA, 0x00, 0xA7, 0x49, 0xB9}};
// {42429669-AE04-11D0-A4F8-00AA00A749B9}
inline constexpr IID IID_IIMCallback = {
    0x42429669, 0xAE04, 0x11D0, {0xA4, 0xF8, 0x00, 0xAA, 0x00, 0xA7, 0x49, 0xB9}};

// The exports of an input method's library.
using DllGetClassObjectProc = HRESULT (*)(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
using DllCanUnloadNowProc = HRESULT (*)();
