/*
 * Leads the operator through the corners of a face and records two angles and a distance for each.
 * Instrument events fill the three edits or post WM_FACE_CORNERREC; OnCornerRecord measures a
 * distance first if there is none, then goes the same way as the Next button. NextCorner checks
 * the edits, copies them into m_def, stores that in the shared FaceWork and either shows the next
 * corner or, after the last, computes the extents. m_def is the screen's working copy, and
 * m_corner picks the array element that the edits, the instruction and the picture refer to.
 */
#include "programs/sweepobs/corner_screen.h"

#include "programs/sweepobs/face_grid.h"
#include "programs/sweepobs/face_pictures.h"
#include "programs/sweepobs/program.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "common/shell_messages.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"

#include <string>

namespace olza::sweepobs {

namespace {

constexpr const char16_t* kDigits[3] = {u"１", u"２", u"３"};

} // namespace

BEGIN_MESSAGE_MAP(CornerScreen, ModelessScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(WM_FACE_CORNERREC, OnCornerRecord)
ON_COMMAND_RANGE(IDC_FACE_END, IDC_FACE_NEXT, OnButton)
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CornerScreen::CornerScreen(int start) : ModelessScreen(IDD_FACE_CORNER), m_start(start) {}

int CornerScreen::Corners() const {
    return m_def.method == records::kFaceSlope ? 3 : 2;
}

BOOL CornerScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    const FaceWork& w = FaceWork::Get();
    m_def = w.def();
    // The definition has to be copied first, because Corners() reads its method. With m_start 1 a
    // slope face opens at index 2, any other at index 1.
    m_corner = m_start == 1 ? Corners() - 1 : 0;
    SetText(IDC_FACE_TITLE, w.part().title);
    SetText(IDC_FACE_METHOD_NAME, kMethodNames[m_def.method == records::kFaceSlope ? 1 : 0]);
    const auto rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_ha, IDC_FACE_HA, records::kFaceNone, 4, rounding, 4);
    LinkEdit(m_va, IDC_FACE_VA, records::kFaceNone, 4, rounding, 4);
    LinkEdit(m_sd, IDC_FACE_SD, records::kFaceNone, 0.0, 9999.999, 3, 1);
    m_font.reset(DialogFontOfHeight(GetSafeHwnd(), 16));
    ShowCorner();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void CornerScreen::OnDestroy() {
    m_font.reset();
    TDialog::OnDestroy();
}

// Overwrites the edits with the stored values of m_corner, so anything not yet taken over by
// NextCorner is lost. The repaint is needed because the instruction's number and the picture
// depend on the corner too; the background is not erased, as OnPaint draws through an off-screen
// canvas.
void CornerScreen::ShowCorner() {
    m_ha.SetVal(m_def.horizontalAngle[m_corner]);
    m_va.SetVal(m_def.verticalAngle[m_corner]);
    m_sd.SetVal(m_def.slopeDistance[m_corner]);
    InvalidateRect(nullptr, FALSE);
}

void CornerScreen::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
    const RECT text = ControlRect(IDC_FACE_INSTRUCTION), picture = ControlRect(IDC_FACE_CORNER_PICTURE);
    PaintOffScreen(GetSafeHwnd(), dc, [&](HDC canvas) {
        DcSelect pen(canvas, GetStockObject(BLACK_PEN));
        DcSelect brush(canvas, GetStockObject(WHITE_BRUSH));
        Rectangle(canvas, text.left, text.top, text.right, text.bottom);
        DcSelect font(canvas, m_font.get());
        SetBkMode(canvas, TRANSPARENT);
        SetTextColor(canvas, RGB(0, 0, 0));
        const std::u16string lines[3] = {std::u16string(kDigits[m_corner]) + u"点目の計測面基準点を",
                                         u"視準した後、[REC]を", u"押してください。"};
        // Integer division may leave up to two pixels unused at the bottom: a height of 50 gives
        // three bands of 16.
        const int band = (text.bottom - text.top) / 3;
        for (int i = 0; i < 3; ++i) {
            RECT r{text.left, text.top + i * band, text.right, text.top + (i + 1) * band};
            DrawText(canvas, lines[i].c_str(), static_cast<int>(lines[i].size()), &r,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        }
        if (m_def.method == records::kFaceSlope)
            DrawSlopeFace(canvas, picture, m_font.get(), m_corner);
        else
            DrawVerticalFace(canvas, picture, m_font.get(), m_corner);
    });
    ::EndPaint(GetSafeHwnd(), &ps);
}

// The vertical angle passes through TSLINKXchgV0Dir on its way into the edit, and NextCorner uses
// the same call on the way back to the instrument. Leaving out either one would mix the two
// conventions.
void CornerScreen::TakeAngles() {
    m_ha.SetSec(TSLINKGetAngleData(1));
    m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
}

LRESULT CornerScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    switch (code) {
    case 20:
    case 21:
    case 22:
        m_sd.SetVal(TSLINKGetDistData(4));
        // Only a distance that OnCornerRecord asked for goes on to recording; one started by event
        // 40 on its own just fills the edit and waits for the operator.
        if (m_measureThenRecord)
            PostMessage(WM_FACE_CORNERREC, 1, 0);
        break;
    case 40:
        TSLINKSetMsrMode(2, 1);
        TSLINKStartDist();
        break;
    case 41:
        PostMessage(WM_FACE_CORNERREC, 0, 0);
        break;
    case 42:
        TakeAngles();
        break;
    case 70:
        // This event brings a complete observation from its own data codes, so all three edits are
        // filled together. Nothing is recorded yet: the focus moves to Next for the operator to
        // confirm.
        m_sd.SetVal(TSLINKGetDistData(21));
        m_ha.SetSec(TSLINKGetAngleData(19));
        m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(20)));
        GotoDlgCtrl(GetDlgItem(IDC_FACE_NEXT));
        break;
    default:
        break;
    }
    return 0;
}

// Step 0 with an empty distance starts a measurement and returns; the distance event then posts
// step 1, which records. Step 0 with a distance already in the edit, for example on a corner
// visited before, records at once with that distance and fresh angles.
LRESULT CornerScreen::OnCornerRecord(WPARAM step, LPARAM) {
    if (step == 0 && m_sd.IsNull()) {
        m_measureThenRecord = true;
        TSLINKSetMsrMode(2, 1);
        TSLINKStartDist();
        return 0;
    }
    if (step != 0 && step != 1)
        return 0;
    TSLINKStopDist();
    TSLINKPlaySound(1);
    TakeAngles();
    OnButton(IDC_FACE_NEXT);
    return 0;
}

void CornerScreen::OnButton(UINT id) {
    if (id != IDC_FACE_END && id != IDC_FACE_BACK && id != IDC_FACE_NEXT)
        return;
    // Whichever button is pressed, a running measurement is stopped and the pending record request
    // dropped, so that a distance arriving late does not record a corner by itself.
    TSLINKStopDist();
    m_measureThenRecord = false;
    FaceProgram& program = FaceProgram::Get();
    if (id == IDC_FACE_END) {
        program.RequestEnd();
    } else if (id == IDC_FACE_BACK) {
        // From the first corner, Back leaves for the method screen; from a later one it shows the
        // previous corner. Values in the edits are not kept in either case.
        if (m_corner == 0) {
            program.ShowFaceScreen(IDD_FACE_METHOD);
            return;
        }
        --m_corner;
        ShowCorner();
    } else if (NextCorner() == 0) {
        program.ShowFaceScreen(IDD_FACE_GRID);
    }
}

int CornerScreen::NextCorner() {
    if (m_ha.IsNull()) {
        Box(u"水平角を計測してください。", u"入力エラー", MB_ICONHAND);
        m_ha.SetFocus();
        return -1;
    }
    if (m_va.IsNull()) {
        Box(u"鉛直角を計測してください。", u"入力エラー", MB_ICONHAND);
        m_va.SetFocus();
        return -1;
    }
    if (m_sd.IsNull()) {
        Box(u"距離を計測してください。", u"入力エラー", MB_ICONHAND);
        m_sd.SetFocus();
        return -1;
    }
    // The copy happens only after all three checks, so a corner is never stored with a missing
    // value.
    m_def.horizontalAngle[m_corner] = m_ha.GetVal();
    m_def.verticalAngle[m_corner] = m_va.GetVal();
    m_def.slopeDistance[m_corner] = m_sd.GetVal();
    TSLINKSetFrontPointAngle(m_ha.GetSec(), TSLINKXchgV0Dir(m_va.GetSec()));
    FaceWork& w = FaceWork::Get();
    // Must come before CalcFaceRange, which is given the FaceWork and not m_def. If storing fails,
    // the corner stays on screen and can be sent again.
    if (!w.StoreDef(m_def))
        return -1;
    if (m_corner == Corners() - 1) {
        const int range = CalcFaceRange(w);
        if (range == 0)
            return 0;
        // A grid record the work record refused was said by its box: the corner stays, to be
        // sent again, rather than the grid screen opening on extents that were not kept.
        if (range == kFaceRangeNotStored)
            return -1;
        Box(u"計測範囲を計算することができません。\n計測データを確認してください。", u"計測エラー",
            MB_ICONHAND);
        return -1;
    }
    ++m_corner;
    ShowCorner();
    return 1;
}

} // namespace olza::sweepobs
