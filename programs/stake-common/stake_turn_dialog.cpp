/*
 * Guides the user in turning the instrument to the current stake point. StakeTurnTarget fetches
 * the aim values and hands them to the instrument link; StakeTurnUpdate then compares the aim with
 * the present angle and prepares the text and arrow that Paint draws. Instrument events drive the
 * rest: an angle report refreshes the display, and a distance result leads on to the measuring
 * screen. The target must be set before the first update, because the update subtracts from it.
 */
#include "programs/stake-common/stake_turn_dialog.h"

#include "programs/stake-common/stake_conditions.h"
#include "programs/stake-common/stake_paint.h"
#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_screens_resource.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/styles.h"
#include "programs/stake-common/stake_constants.h"

#include <cmath>

namespace olza::stake {

namespace {

std::u16string Text(const WCHAR* from) {
    return std::u16string(from);
}

} // namespace

BEGIN_MESSAGE_MAP(StakeTurnDialog, TDialog)
ON_BN_CLICKED(IDC_TURN_ABORT, OnAbort)
ON_BN_CLICKED(IDC_TURN_ROTATE, OnRotate)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(kEvent, OnInstrumentEvent)
END_MESSAGE_MAP()

StakeTurnDialog::StakeTurnDialog() : TDialog(IDD_STAKE_TURN) {}

StakeTurnDialog::~StakeTurnDialog() {
    // The dialog owns the image list; it is still null when the dialog was never initialised.
    if (m_images)
        ImageList_Destroy(m_images);
}

BOOL StakeTurnDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_TURN_TITLE, StakeStateOf().entry.text.c_str());
    ShowWindow(SW_SHOWNORMAL);
    // The rows and the arrow hang on the middle of the hidden box, as laid out on the screen.
    m_box = StakeControlRect(GetSafeHwnd(), IDC_TURN_BOX);
    // For a box from 100 to 180 the middle is 140, so the first row spans 102 to 127, the second
    // 128 to 152, and the arrow starts at 102.
    const int m = (m_box.top + m_box.bottom) / 2;
    m_row1 = RECT{m_box.left, m - 38, m_box.right, m - 13};
    m_row2 = RECT{m_box.left, m - 12, m_box.right, m + 12};
    m_arrowAt = POINT{m_box.left + 76, m - 38};
    StakeSizedFont(GetGothicFont(), 25, 0, &m_font);
    m_images = StakeLoadGuideImages(IDB_STAKE_GUIDE_SIDEWAYS);
    StakeTurnTarget();
    StakeTurnUpdate();
    return TRUE;
}

void StakeTurnDialog::Focus() const {
    // The focus needs the slope distance: 3 m across and 4 m in height give 5 m. Without a height
    // difference the horizontal distance stands in, and without a target nothing is focused.
    if (m_hd > 0)
        TSLINKAutoFocus(m_vd == kNoDist ? m_hd : std::sqrt(m_hd * m_hd + m_vd * m_vd));
}

void StakeTurnDialog::StakeTurnTarget() {
    m_arrow = kStakeArrowNone;
    const int found = StakeCurrentTarget(&m_ha, &m_za, &m_hd, &m_vd);
    if (found != 0) {
        m_ha = 0;
        m_hd = 0;
        m_za = -1;
        m_vd = kNoDist;
    } else {
        // Only a found target is handed over; OnRotate later starts the turn without passing any
        // angle itself.
        TSLINKSetRotateAngle(m_ha, m_za);
    }
    WCHAR text[64] = {};
    TSLINKGenDistString(m_hd, 8, text);
    m_distanceText = u"距離 ： " + Text(text) + u"m";
    if (StakeCondition(1) != 0)
        TSLINKSetMsrMode(1, 2);
    TSLINKSetMsrMode(4, 0);
    Focus();
}

void StakeTurnDialog::StakeTurnUpdate() {
    const int link = TSLINKGetStatus(0);
    const int ha = TSLINKGetAngleData(1);
    // Without an angle the previous text and arrow stay as they are.
    if (ha == -1)
        return;
    int d = TSLINKRoundAngle(m_ha - ha, TSLINKGetCnfMode(11));
    // The full circle is 1296000, so up to 648000 the shorter way is the direct one. Beyond that
    // the arrow flips and the rest of the circle is shown: aim 10 and angle 20 differ by 1295990
    // once wrapped, shown as 10 the other way. The link status also swaps left and right.
    if (d < 648001) {
        m_arrow = d == 0 ? kStakeArrowOk : link == 1 ? kStakeArrowRight : kStakeArrowLeft;
    } else {
        m_arrow = link == 1 ? kStakeArrowLeft : kStakeArrowRight;
        d = 1296000 - d;
    }
    WCHAR text[64] = {};
    TSLINKGenAngleString(d, 9, text);
    m_angleText = u"αHA    " + Text(text);
}

void StakeTurnDialog::OnAbort() {
    TSLINKStopDist();
    StakeAbortFrom(GetSafeHwnd());
}

void StakeTurnDialog::OnRotate() {
    TSLINKStopDist();
    TSLINKSttRotateAngle();
    Focus();
}

LRESULT StakeTurnDialog::OnInstrumentEvent(WPARAM code, LPARAM) {
    switch (code) {
    case 10:
        StakeTurnUpdate();
        // Painted when the queue is idle: the link waits on every angle report handed over.
        ::RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE);
        break;
    case 22:
        TSLINKDlgExecute(11);
        // The switch closes this screen, so nothing after it may use the dialog's members.
        if (StakeStateOf().switchScreen)
            StakeStateOf().switchScreen(135);
        break;
    case 40:
    case 41:
        TSLINKStartDist();
        break;
    default:
        break;
    }
    return 0;
}

void StakeTurnDialog::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
    Paint(dc);
    ::EndPaint(GetSafeHwnd(), &ps);
}

void StakeTurnDialog::Paint(HDC dc) {
    StakePaintOffScreen(GetSafeHwnd(), dc, [this](HDC canvas) {
        StakeWhiteBox(canvas, m_box);
        {
            // The inner block ends the font selection before the arrow is drawn.
            DcSelect font(canvas, static_cast<HFONT>(m_font));
            StakeCentredText(canvas, m_angleText, m_row1);
            StakeCentredText(canvas, m_distanceText, m_row2);
        }
        // The arrow value doubles as the index into the image list, so the constants and the order
        // of the pictures must agree.
        if (m_arrow != kStakeArrowNone && m_images)
            ImageList_Draw(m_images, m_arrow, canvas, m_arrowAt.x, m_arrowAt.y, ILD_TRANSPARENT);
    });
}

} // namespace olza::stake
