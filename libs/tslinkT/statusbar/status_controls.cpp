/*
 * Draws the status bar's owner-drawn buttons and runs their small state machines. A change of
 * state or text is stored first, then starts or stops the timer of a control that animates, and is
 * painted at once. Timer steps come in through Tick, which repaints only when NextStep reports a
 * new face. Paint draws the common button frame and leaves the inside to each class's DrawFace.
 * Attach has to come before the first state change of an animated control: without a window the
 * state is kept, but no timer starts.
 */
#include "libs/tslinkT/statusbar/status_controls.h"

#include "platform/gdi/gdi.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

namespace {

constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kGreen = RGB(0, 192, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kYellow = RGB(255, 192, 0);

void fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void text(HDC dc, const RECT& rect, const std::u16string& s, COLORREF colour) {
    RECT r = rect;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

// The measure button's caption: the dc's font 14 pixels high at the weight given, centred at
// the bottom of the face.
void caption(HDC dc, const RECT& rect, const std::u16string& s, COLORREF colour, int weight) {
    LOGFONT lf{};
    GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
    lf.lfHeight = 14;
    // A zero width lets the font mapper choose one to suit the new height; the old font's width
    // would stretch or squeeze the glyphs.
    lf.lfWidth = 0;
    lf.lfWeight = weight;
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r = rect;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r,
             DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
    // The old font goes back first, because a GDI object must not be deleted while a dc still has
    // it selected.
    SelectObject(dc, old);
    DeleteObject(font);
}

RECT inset(const RECT& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

// Animation timers belong to the parent window, so their WM_TIMER arrives there and has to be
// forwarded to Tick. Null before Attach.
HWND timer_window(HWND control) {
    return control ? GetParent(control) : nullptr;
}

} // namespace

void TsStatusControl::SetState(uint16_t state) {
    if (state == m_state)
        return;
    m_state = state;
    Redraw();
}

void TsStatusControl::Tick() {
    if (NextStep())
        Redraw();
}

void TsStatusControl::Redraw() {
    if (m_hwnd && IsWindow(m_hwnd)) {
        InvalidateRect(m_hwnd, nullptr, FALSE);
        // Paints now instead of waiting for the message loop, so the new face shows even if the
        // caller goes on to block.
        UpdateWindow(m_hwnd);
    }
}

void TsStatusControl::Paint(HDC dc, const RECT& rect, bool pressed, bool focused) {
    ++m_paints;
    RECT frame = rect;
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    RECT face = inset(rect, 2, 2);
    if (pressed)
        face = {face.left + 1, face.top + 1, face.right + 1, face.bottom + 1};
    DrawFace(dc, face);
    if (focused) {
        RECT f = inset(rect, 2, 2);
        DrawFocusRect(dc, &f);
    }
}

void TsBatteryGauge::DrawFace(HDC dc, const RECT& rect) {
    const RECT body = inset(rect, 4, rect.bottom - rect.top > 12 ? (rect.bottom - rect.top) / 4 : 1);
    fill(dc, body, kBlack);
    RECT inner = inset(body, 1, 1);
    fill(dc, inner, kWhite);
    // Both special values are tested before the clamp below, which would turn 1000 and 1001 into
    // 10 and show a full battery.
    if (m_state == kNoValue) {
        text(dc, rect, u"--", kGrey);
        return;
    }
    if (m_state == kExternal) {
        fill(dc, inset(inner, 1, 1), kYellow);
        text(dc, rect, u"AC", kBlack);
        return;
    }
    const int level = m_state > 10 ? 10 : m_state;
    RECT bar = inset(inner, 1, 1);
    // Tenths of the inner width, rounded down: 30 pixels at level 3 give a green bar of 9, at
    // level 2 a red one of 6.
    bar.right = bar.left + (bar.right - bar.left) * level / 10;
    fill(dc, bar, level <= 2 ? kRed : kGreen);
}

void TsConnectionIndicator::SetState(uint16_t state) {
    if (state == m_state)
        return;
    m_state = state;
    m_face = state;
    if (const HWND w = timer_window(Hwnd())) {
        if (state == 0)
            SetTimer(w, kBlinkTimer, 1000, nullptr);
        else
            KillTimer(w, kBlinkTimer);
    }
    Redraw();
}

// Only the face alternates between 0 and 3; m_state stays 0, so State() still answers not
// connected during the blink.
bool TsConnectionIndicator::NextStep() {
    if (m_state != 0)
        return false;
    m_face = m_face == 0 ? 3 : 0;
    return true;
}

void TsConnectionIndicator::DrawFace(HDC dc, const RECT& rect) {
    const COLORREF colour = m_face == 1 ? kGreen : m_face == 3 ? kYellow : kGrey;
    const int h = rect.bottom - rect.top;
    // The dot is half the face's height and centred vertically: a height of 20 gives a circle from
    // 5 to 15, with the label 2 pixels to its right.
    RECT dot{rect.left + 2, rect.top + h / 4, rect.left + 2 + h / 2, rect.top + h / 4 + h / 2};
    HBRUSH b = CreateSolidBrush(colour);
    HGDIOBJ old = SelectObject(dc, b);
    Ellipse(dc, dot.left, dot.top, dot.right, dot.bottom);
    SelectObject(dc, old);
    DeleteObject(b);
    RECT label = rect;
    label.left = dot.right + 2;
    std::u16string name(64, u'\0');
    // Cuts the buffer to the length really read, at most 63 characters plus the terminator;
    // without a window the label is empty.
    name.resize(Hwnd() ? static_cast<size_t>(GetWindowText(Hwnd(), name.data(), 64)) : 0);
    text(dc, label, name, kBlack);
}

void TsTrackingButton::SetState(uint16_t state) {
    if (state == m_state)
        return;
    m_state = state;
    m_frame = 0;
    if (const HWND w = timer_window(Hwnd())) {
        if (state == 1)
            SetTimer(w, kAnimTimer, 500, nullptr);
        else
            KillTimer(w, kAnimTimer);
    }
    Redraw();
}

// Four frames at 500 ms make one turn in two seconds; the other states stand still.
bool TsTrackingButton::NextStep() {
    if (m_state != 1)
        return false;
    m_frame = (m_frame + 1) % 4;
    return true;
}

void TsTrackingButton::DrawFace(HDC dc, const RECT& rect) {
    if (m_state == 3)
        fill(dc, rect, kGreen);
    static const char16_t* frames[] = {u"○", u"◔", u"◑", u"◕"};
    const std::u16string face = m_state == 0   ? u"○"
                                : m_state == 1 ? frames[m_frame]
                                : m_state == 2 ? u"◎"
                                               : u"●";
    text(dc, rect, m_id_mark ? face + u"ID" : face, kBlack);
}

void TsTextControl::SetText(std::u16string s) {
    if (s == m_text)
        return;
    m_text = std::move(s);
    // The window's text follows what is drawn, so whoever reads the window sees it.
    if (Hwnd())
        SetWindowText(Hwnd(), m_text.c_str());
    Redraw();
}

void TsTextControl::DrawFace(HDC dc, const RECT& rect) {
    if (m_inverse)
        fill(dc, rect, kNavy);
    text(dc, rect, m_text, m_inverse ? kWhite : kBlack);
}

// The inverse flag only stores a value, so it is set before SetText repaints. SetText runs even
// when the state number is unchanged, so a first call with 0 still replaces the empty caption.
void TsReflectorButton::SetState(uint16_t state) {
    SetInverse(state == 1);
    SetText(state == 1 ? u"NP-ON" : u"NP-OFF");
    TsTextControl::SetState(state);
}

void TsMeasureButton::SetState(uint16_t state) {
    if (state == m_state)
        return;
    // The timer starts only on leaving idle; setting it again between two running states would
    // restart its 200 ms period.
    const bool was_idle = m_state == 0;
    m_state = state;
    if (const HWND w = timer_window(Hwnd())) {
        if (state == 0)
            KillTimer(w, kAnimTimer);
        else if (was_idle)
            SetTimer(w, kAnimTimer, 200, nullptr);
    }
    Redraw();
}

bool TsMeasureButton::NextStep() {
    if (m_state == 0)
        return false;
    // Runs 1, 2 up to 6 and back to 1, never to 0, so only SetState can end the measuring face.
    m_state = static_cast<uint16_t>(m_state % 6 + 1);
    return true;
}

void TsMeasureButton::SetPressFace(bool on) {
    if (on == m_press_face)
        return;
    m_press_face = on;
    Redraw();
}

void TsMeasureButton::DrawFace(HDC dc, const RECT& rect) {
    if (m_press_face) {
        fill(dc, rect, kGrey);
        text(dc, rect, u"●", kWhite);
        return;
    }
    if (m_long_range)
        fill(dc, rect, kCyan);
    if (m_state != 0) {
        // A bar that runs across the face while measuring.
        RECT bar = rect;
        const int w = (rect.right - rect.left) / 6;
        // Six equal steps: on a face 60 pixels wide, state 3 draws the bar from 20 to 30.
        bar.left = rect.left + (m_state - 1) * w;
        bar.right = bar.left + w;
        bar.bottom = bar.top + 3;
        fill(dc, bar, kRed);
    }
    if (m_state != 0)
        caption(dc, rect, u"中止", kRed, FW_EXTRABOLD);
    else
        caption(dc, rect, u"測距", GetSysColor(COLOR_BTNTEXT), FW_NORMAL);
    if (m_laser) {
        RECT mark{rect.right - 6, rect.top + 1, rect.right - 1, rect.top + 6};
        fill(dc, mark, kRed);
    }
}

void TsRecordButton::DrawFace(HDC dc, const RECT& rect) {
    if (m_state == 1) {
        fill(dc, rect, kRed);
        text(dc, rect, u"REC", kWhite);
        return;
    }
    text(dc, rect, u"REC", kRed);
}
