#pragma once
// The owner-drawn controls of the status bar: each keeps a small state number, redraws only
// when it changes, and draws its face from that state. The window binds each to its control
// id, forwards WM_DRAWITEM and the controls' animation timers.

#include "platform/core/types.h"

#include <cstdint>
#include <string>

class TsStatusControl {
public:
    virtual ~TsStatusControl() = default;
    void Attach(HWND control) { m_hwnd = control; }
    HWND Hwnd() const { return m_hwnd; }
    uint16_t State() const { return m_state; }
    // Redraws at once when the value changed; a second set of the same value does nothing.
    virtual void SetState(uint16_t state);
    // One animation step; true when the face changed (the control then redraws).
    virtual bool NextStep() { return false; }
    void Tick();
    // Paints the face into the item's device context (WM_DRAWITEM).
    void Paint(HDC dc, const RECT& rect, bool pressed, bool focused);
    int Paints() const { return m_paints; }

protected:
    virtual void DrawFace(HDC dc, const RECT& rect) = 0;
    void Redraw();
    uint16_t m_state = 0;

private:
    HWND m_hwnd = nullptr;
    int m_paints = 0;
};

// Battery gauge: 0..10 charge level, 1000 external power, 1001 no value.
class TsBatteryGauge : public TsStatusControl {
public:
    static constexpr uint16_t kExternal = 1000;
    static constexpr uint16_t kNoValue = 1001;

protected:
    void DrawFace(HDC dc, const RECT& rect) override;
};

// Connection indicator: 0 not connected (blinks with the face of 3), 1 connected, 3 waiting.
class TsConnectionIndicator : public TsStatusControl {
public:
    static constexpr UINT_PTR kBlinkTimer = 2001;
    void SetState(uint16_t state) override;
    bool NextStep() override;
    uint16_t Face() const { return m_face; }

protected:
    void DrawFace(HDC dc, const RECT& rect) override;

private:
    uint16_t m_face = 0;
};

// Tracking button: main state 0 off, 1 standard (animates until a lock), 2 narrow, 3 locked.
class TsTrackingButton : public TsStatusControl {
public:
    static constexpr UINT_PTR kAnimTimer = 2003;
    void SetState(uint16_t state) override;
    bool NextStep() override;
    void SetIdMark(int mark) { m_id_mark = mark; }

protected:
    void DrawFace(HDC dc, const RECT& rect) override;

private:
    int m_frame = 0;
    int m_id_mark = 0;
};

// A text face: the reflector button (0 "NP-OFF", 1 "NP-ON" white on navy), the prism
// constant, the mode, angle and input-mode faces.
class TsTextControl : public TsStatusControl {
public:
    void SetText(std::u16string text);
    const std::u16string& Text() const { return m_text; }
    void SetInverse(bool on) { m_inverse = on; }

protected:
    void DrawFace(HDC dc, const RECT& rect) override;

private:
    std::u16string m_text;
    bool m_inverse = false;
};

class TsReflectorButton : public TsTextControl {
public:
    void SetState(uint16_t state) override;
};

// Measure button: 0 idle "測距", 1..6 measuring "中止" with the animation every 200 ms.
class TsMeasureButton : public TsStatusControl {
public:
    static constexpr UINT_PTR kAnimTimer = 2002;
    void SetState(uint16_t state) override;
    bool NextStep() override;
    void SetLongRangeMark(bool on) { m_long_range = on; }
    bool LongRangeMark() const { return m_long_range; }
    void SetLaserMark(bool on) { m_laser = on; }
    void SetPressFace(bool on);
    bool LongPressed() const { return m_long_pressed; }
    void SetLongPressed(bool on) { m_long_pressed = on; }

protected:
    void DrawFace(HDC dc, const RECT& rect) override;

private:
    bool m_long_range = false;
    bool m_laser = false;
    bool m_press_face = false;
    bool m_long_pressed = false;
};

// Record button: state 0 normal face, 1 long-press face.
class TsRecordButton : public TsStatusControl {
protected:
    void DrawFace(HDC dc, const RECT& rect) override;
};
