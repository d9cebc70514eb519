/*
 * Paints the snapshot button in layers: the push-button frame, a camera built from plain shapes,
 * then the size mark to its right. Dimensions follow from the rectangle, so the face scales with
 * the button.
 */
#include "libs/tslinkT/screens/snapshot_face.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/text.h"

const char16_t* SnapshotSizeMark(int size_code) {
    switch (size_code) {
    case 1:
        return u"XL";
    case 2:
        return u"L";
    case 3:
        return u"M";
    case 4:
        return u"S";
    default:
        return u"";
    }
}

void DrawSnapshotFace(HDC dc, const RECT& r, int size_code, bool pushed, HFONT font) {
    RECT frame = r;
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    // Moves camera and text by one pixel while pushed, so they follow the sunken frame.
    const int shift = pushed ? 1 : 0;
    const int h = r.bottom - r.top;
    // The camera on the left half: body, viewfinder bump and lens.
    const int body_h = h / 2, body_w = body_h * 3 / 2;
    // For a 90 by 40 button at the origin, not pushed, the centre is 30, 22 and the body spans 15
    // to 45 by 12 to 32.
    const int cx = r.left + (r.right - r.left) / 3 + shift, cy = (r.top + r.bottom) / 2 + 2 + shift;
    const RECT body{cx - body_w / 2, cy - body_h / 2, cx + body_w / 2, cy + body_h / 2};
    olza::GdiObject<HBRUSH> dark(CreateSolidBrush(RGB(64, 64, 64)));
    FillRect(dc, &body, dark);
    const RECT bump{cx - body_w / 6, body.top - body_h / 4, cx + body_w / 6, body.top};
    FillRect(dc, &bump, dark);
    const int lens = body_h / 3;
    olza::DcSelect pen(dc, GetStockObject(WHITE_PEN));
    olza::DcSelect brush(dc, GetStockObject(BLACK_BRUSH));
    // Ellipse excludes its right and bottom edges; the extra pixel keeps the lens symmetric.
    Ellipse(dc, cx - lens, cy - lens, cx + lens + 1, cy + lens + 1);
    // The size mark on the right.
    RECT mark{body.right + 2, r.top + shift, r.right - 3 + shift, r.bottom + shift};
    olza::DcSelect chosen(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, SnapshotSizeMark(size_code), -1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
