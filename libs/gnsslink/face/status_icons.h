#pragma once
// The status icons of the GNSS window: owner-drawn buttons of the window's template, each
// drawing a picture of its strip and a short text, double-buffered. The window binds each to
// its control, forwards WM_DRAWITEM, and sets their texts and values.

#include "platform/core/types.h"

#include <string>

namespace olza::gnss {

class StatusIcon {
public:
    StatusIcon() = default;
    virtual ~StatusIcon();
    StatusIcon(const StatusIcon&) = delete;
    StatusIcon& operator=(const StatusIcon&) = delete;

    // Binds the control, makes the bold font from its parent's, disables it, loads the strip.
    void InitIcon(HWND control);
    HWND Hwnd() const { return m_hwnd; }
    // Sets and repaints only when the text changed.
    void SetIconText(const std::u16string& text);
    std::u16string Text() const;
    int Picture() const { return m_picture; }
    // WM_DRAWITEM: frame, face and focus drawn through a memory bitmap.
    void Draw(HDC target, const RECT& client, bool pushed, bool focused);
    // Paints at once, or invalidates when a paint is in progress.
    void RedrawNow();
    int Paints() const { return m_paints; }

protected:
    virtual void PaintIcon(HDC dc, const RECT& rect) = 0;
    // The strip: bitmap id, picture width and transparent colour.
    virtual void StripOf(int& bitmap, int& width, COLORREF& key) const = 0;
    void DrawPicture(HDC dc, const RECT& rect, int index) const;
    // One line, centred, at the bottom, not clipped.
    void DrawBottomText(HDC dc, const RECT& rect, const std::u16string& text, bool bold,
                        COLORREF colour) const;
    int m_picture = 0;

private:
    HWND m_hwnd = nullptr;
    HFONT m_bold = nullptr;
    HIMAGELIST m_strip = nullptr;
    bool m_paint_ready = true;
    int m_paints = 0;
};

class BatteryIcon : public StatusIcon {
protected:
    void PaintIcon(HDC dc, const RECT& rect) override;
    void StripOf(int& bitmap, int& width, COLORREF& key) const override;
};

class ReceiverIcon : public StatusIcon {
public:
    void SetIconValue(const std::u16string& text, int model_code);

protected:
    void PaintIcon(HDC dc, const RECT& rect) override;
    void StripOf(int& bitmap, int& width, COLORREF& key) const override;
};

class SatCountIcon : public StatusIcon {
public:
    void SetIconValue(int first, int second);
    COLORREF TextColour() const { return m_colour; }
    void SetTextColour(COLORREF colour) { m_colour = colour; }

protected:
    void PaintIcon(HDC dc, const RECT& rect) override;
    void StripOf(int& bitmap, int& width, COLORREF& key) const override;

private:
    COLORREF m_colour = RGB(255, 0, 0);
};

class AntennaIcon : public StatusIcon {
public:
    void SetIconValue(int antenna_type, float height);

protected:
    void PaintIcon(HDC dc, const RECT& rect) override;
    void StripOf(int& bitmap, int& width, COLORREF& key) const override;
};

class ToggleIcon : public StatusIcon {
public:
    void SetIconValue(int index);
    int GetIconValue() const { return m_picture; }

protected:
    void PaintIcon(HDC dc, const RECT& rect) override;
    void StripOf(int& bitmap, int& width, COLORREF& key) const override;
};

} // namespace olza::gnss
