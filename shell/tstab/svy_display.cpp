// The live display of the total-station tab: three lines per mode, greyed when the distance
// was measured in another direction, and the external device's line.

#include "shell/tstab/svy_dialog.h"

#include "shell/tstab/ts_display.h"
#include "shell/tstab/ts_paint.h"
#include "shell/tstab/ts_shared.h"
#include "shell/tstab/ts_text.h"

#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/window_dc.h"

using namespace olza::tstab;

// Paints the measurement as three text lines and tells which of them are out of date. OnDraw and
// Repaint hand PaintPage the same PaintDisplay callback, so a window paint and a direct repaint
// show the same picture. PaintDisplay also sends a pending NAK, so painting can write to the port.
bool SvyDialog::IsDistanceStale() const {
    return DistanceStale(m_haLastDistance);
}

std::array<std::u16string, 3> SvyDialog::DisplayLines() const {
    if (m_mode == kModeXyz)
        return {u"X:" + DistText(m_point.X, 12), u"Y:" + DistText(m_point.Y, 12),
                u"Z:" + DistText(m_point.Z, 12)};
    return AngleModeLines(m_mode - kModeAvd);
}

std::array<bool, 3> SvyDialog::GreyLines() const {
    const bool stale = IsDistanceStale();
    // X and Y both depend on the horizontal direction, so they grey together, while Z does not
    // change with it. The other modes grey just the third line.
    if (m_mode == kModeXyz)
        return {stale, stale, false};
    return {false, false, stale};
}

void SvyDialog::OnDraw(CDC* pDC) {
    PaintPage(this, m_pageBuffer, pDC->GetSafeHdc(), [this](HDC dc) { PaintDisplay(dc); });
}

void SvyDialog::Repaint() {
    // A DC needs a window, so a call made before creation or after destruction does nothing.
    if (m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    PaintPage(this, m_pageBuffer, dc.GetSafeHdc(), [this](HDC memory) { PaintDisplay(memory); });
}

void SvyDialog::PaintDisplay(HDC dc) {
    const COLORREF old_colour = SetTextColor(dc, RGB(0, 0, 0));
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const bool xyz = m_mode == kModeXyz;
    const std::array<RECT, 3> rects =
        xyz ? std::array<RECT, 3>{m_xyzLines[0], m_xyzLines[1], m_xyzLines[2]} : m_lines;
    PaintLines(dc, m_display, rects, DisplayLines(), GreyLines(),
               static_cast<HFONT>((xyz ? m_fontXyz : m_fontLarge).GetSafeHandle()));

    const bool port_open = TSLINKGetStatus(4) != 0;
    if (!xyz && port_open) {
        RECT rect = m_lines[2];
        if (TSLINKGetStatus(1) == 0)
            DrawText(dc, u"(外部機器接続中)", -1, &rect, DT_SINGLELINE | DT_LEFT | DT_BOTTOM | DT_NOCLIP);
        DrawText(dc, GetExtDeviceName(), -1, &rect, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM | DT_NOCLIP);
    }
    // While the port is closed or status 1 is non-zero the NAK stays pending for a later paint.
    // Setting the flag keeps further paints from sending it again.
    if (m_nakSent == 0 && port_open && TSLINKGetStatus(1) == 0) {
        SendFrame(std::string(1, kNak), false);
        m_nakSent = 1;
    }
    SetBkMode(dc, old_mode);
    SetTextColor(dc, old_colour);
}
