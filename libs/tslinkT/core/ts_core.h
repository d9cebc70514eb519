#pragma once
// TsCore: the part of the status bar that holds no window of its own: the measured values, the
// nesting holds, the foresight angles and the joystick flag. The status bar owns one and makes it
// current while the library is open (TSLINKInit to TSLINKFini); the exports find it through
// Current() and answer their closed-library values while there is none.
//
// Current() is an atomic pointer, so the link thread may ask whether the library is open; the
// object itself is used on the window thread.

#include "libs/tslinkT/core/measure.h"
#include "libs/tslinkT/core/relaxed.h"

#include "platform/core/types.h"

#include <cstdint>

class TsCoreHost;

// Private messages of the status bar window that the exports send.
inline constexpr UINT WM_INSTSCREEN = 0x0400 + 112;
inline constexpr UINT WM_INSTTURN = 0x0400 + 113;

class TsCore {
public:
    // window: the status bar window the exports send their requests to; host: its owner.
    TsCore(HWND window, TsCoreHost* host);
    ~TsCore();
    TsCore(const TsCore&) = delete;
    TsCore& operator=(const TsCore&) = delete;

    // Makes this object the open library's (null closes).
    static void MakeCurrent(TsCore* core);
    static TsCore* Current();

    HWND Window() const { return m_window; }
    TsCoreHost* Host() const { return m_host; }
    TsMeasure& Measure() { return m_measure; }
    const TsMeasure& Measure() const { return m_measure; }

    // Nesting holds: 0 adds one, anything else releases one (nothing at 0).
    void KeyboardHold(int on);
    void CommandHold(int on);
    uint16_t KeyboardHolds() const { return m_keyboard_holds; }
    uint16_t CommandHolds() const { return m_command_holds; }
    // The command gate of the status bar: closed while the keyboard is held.
    bool GateOpen() const { return m_keyboard_holds == 0; }

    void SetFrontPoint(int ha, int va);
    int FrontPointHa() const { return m_front_ha; }
    int FrontPointVa() const { return m_front_va; }
    void SetJoystickActive(bool on) { m_joystick = on ? 1 : 0; }
    bool JoystickActive() const { return m_joystick != 0; }
    void SetBackSight(int value) { m_back_sight = value; }
    int BackSight() const { return m_back_sight; }

private:
    HWND m_window;
    TsCoreHost* m_host;
    TsMeasure m_measure;
    Relaxed<uint16_t> m_keyboard_holds{0};
    Relaxed<uint16_t> m_command_holds{0};
    Relaxed<int32_t> m_front_ha{-1};
    Relaxed<int32_t> m_front_va{-1};
    Relaxed<uint8_t> m_joystick{0};
    Relaxed<int32_t> m_back_sight{-1}; // arc-seconds; -1 none
};
