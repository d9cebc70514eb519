// The stakeout turning and guidance pages.

#include "shell/tstab/functions/stake_conditions.h"
#include "shell/tstab/functions/stake_pages.h"
#include "shell/tstab/functions/stakeout_resource.h"
#include "shell/tstab/ts_paint.h"

#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"

#include <cmath>

namespace olza::tstab {
namespace {

// Drives the two live screens of a stakeout: first the turn to the target, then the guidance onto
// it. Both build their aim with prepare_aim, which must run before a turn or a remaining angle is
// worked out. Instrument events enter through StakeAimPage::OnInstrument and split into OnAngle
// and OnDistance, where a page recomputes from the current TSLINK readings, updates the published
// values and redraws. A distance event on the turning page hands over to the guidance page, and
// OnEnd of either asks the tab for the input page.
constexpr stake::TextMakers kTexts{TSLINKGenAngleString, TSLINKGenDistString};
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The view the guidance page opens with; kept between openings for the whole run.
int g_view = 1;

bool link1() {
    return TSLINKGetStatus(0) == 1;
}

// The aim from the kept target, the station's instrument height and the target height; the
// instrument is told where the next turn goes.
StakeAimState prepare_aim() {
    StakeTarget target{};
    GetStakeTarget(&target);
    StationRecord station{};
    GetStation(&station);
    StakeAimState s;
    s.aim = stake::PrepareAim(target, GetTargetHeight(), station.height);
    s.target_ha = TSLINKRoundAngle(s.aim.ha_seconds, TSLINKGetCnfMode(11));
    TSLINKSetRotateAngle(s.target_ha, s.aim.zenith);
    return s;
}

// Focuses at the slope distance: hd 30 and vd 40 give 50. With hd zero or less the focus stays as
// it is.
void focus_on(const stake::Aim& aim) {
    if (aim.hd > 0.0)
        TSLINKAutoFocus(std::sqrt(aim.hd * aim.hd + aim.vd * aim.vd));
}

// Turns to the target and focuses (the "旋回" of both pages).
void turn_to(const stake::Aim& aim) {
    TSLINKStopDist();
    // Takes no angle: the direction is the one prepare_aim passed to TSLINKSetRotateAngle, so a
    // changed target needs a new aim first.
    TSLINKSttRotateAngle();
    focus_on(aim);
}

// Signed, target minus reading, and not folded into one circle beforehand: a target at 10 degrees
// with the reading at 350 goes into the rounding as minus 340.
int remaining(const StakeAimState& s, int ha) {
    return TSLINKRoundAngle(s.target_ha - ha, TSLINKGetCnfMode(11));
}

bool is_distance(int code) {
    return code == 20 || code == 21 || code == 22;
}

void make_font25(TDialog* page, CFont* font) {
    LOGFONT lf{};
    if (CFont* gothic = page->GetGothicFont(); gothic != nullptr && gothic->GetSafeHandle() != nullptr)
        gothic->GetLogFont(&lf);
    lf.lfHeight = 25;
    font->CreateFontIndirect(&lf);
}

void draw_text(HDC dc, CFont& font, const std::u16string& text, RECT r, UINT format) {
    HGDIOBJ old = SelectObject(dc, font.GetSafeHandle());
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text.c_str(), -1, &r, format | DT_SINGLELINE | DT_NOCLIP);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

void draw_arrow(HDC dc, CImageList& list, int index, int x, int y) {
    if (index >= 0 && list.GetSafeHandle() != nullptr)
        list.Draw(CDC::FromHandle(dc), index, POINT{x, y}, ILD_TRANSPARENT);
}

} // namespace

// ---- StakeAimPage ----

void StakeAimPage::ClosePage() {
    TSLINKStopDist();
    DestroyWindow();
}

// The label is also the switch: OnFunctionButton ignores a button without text, so a target
// without a height difference cannot open the height dialog. Call it after SetButtons, which
// blanks this button.
void StakeAimPage::AimAtTarget() {
    m_aim = prepare_aim();
    SetDlgItemText(kPageFunc3, m_aim.aim.vd != stake::kNoReading ? u"目標高" : u"");
}

void StakeAimPage::OnFunction(int id) {
    switch (id) {
    case kPageFunc1:
        OnEnd();
        break;
    case kPageFunc3:
        TSLINKStopDist();
        if (m_aim.aim.vd != stake::kNoReading && RunTargetHeight(m_tgtHeight, owner()) == IDOK)
            OnNewTargetHeight();
        break;
    case kPageFunc4:
        turn_to(m_aim.aim);
        break;
    default:
        break;
    }
}

void StakeAimPage::OnInstrument(int code, int) {
    // Events still arrive while the modal height dialog runs; they are dropped so that the page
    // does not recompute or close beneath it.
    if (m_tgtHeight.m_hWnd != nullptr)
        return;
    if (code == 10)
        OnAngle();
    else if (is_distance(code))
        OnDistance(code);
    else if (code == 40 || code == 41)
        TSLINKStartDistWithAve(m_ave);
    else if (code == 60)
        RequestPage(1, 1);
}

// ---- StkTurnDialog ----

StkTurnDialog::StkTurnDialog() : StakeAimPage(IDD_STK_TURN) {}

BOOL StkTurnDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_ave = GetAveCount();
    InitFrame();
    const int middle = (m_display.top + m_display.bottom) / 2;
    m_upper = {m_display.left, m_display.top, m_display.right, middle};
    m_lower = {m_display.left, middle, m_display.right, m_display.bottom};
    make_font25(this, &m_font25);
    // CreatePage can open the same page object again, so the list of an earlier opening is
    // released before Create.
    m_arrows.DeleteImageList();
    m_arrows.Create(IDB_STK_LEFT_RIGHT, 25, 0, kWhite);
    SetButtons(u"終了", u"", u"", u"旋回");
    PrepareTarget();
    CalcTurn();
    if (StakeCondition(1) != 0)
        TSLINKSetMsrMode(1, 2);
    TSLINKSetMsrMode(4, 0);
    focus_on(m_aim.aim);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void StkTurnDialog::PrepareTarget() {
    AimAtTarget();
    WCHAR text[64] = {};
    TSLINKGenDistString(m_aim.aim.hd, 8, text);
    m_distLine = u"距離 ： " + std::u16string(text) + u"m";
    m_arrow = -1;
}

// A reading of -1 means no angle: the previous line and the published values then stay, and the
// arrow stays hidden if PrepareTarget has just reset it to -1.
void StkTurnDialog::CalcTurn() {
    const int ha = TSLINKGetAngleData(1);
    if (ha == -1)
        return;
    const stake::TurnView view = stake::ComputeTurn(remaining(m_aim, ha), link1(), kTexts);
    m_angleLine = view.line;
    m_arrow = view.arrow;
    PublishStakeGuide(view.values.data());
}

void StkTurnDialog::PaintContent(HDC dc) {
    FillDisplay(dc);
    const RECT upper = Placed(m_upper);
    draw_text(dc, m_font25, m_angleLine, upper, DT_CENTER | DT_BOTTOM);
    draw_text(dc, m_font25, m_distLine, Placed(m_lower), DT_CENTER | DT_TOP);
    // The text is 25 high and bottom-aligned, so starting 25 above the edge puts the arrow level
    // with it.
    draw_arrow(dc, m_arrows, m_arrow, upper.left + 87, upper.bottom - 25);
}

void StkTurnDialog::OnEnd() {
    TSLINKStopDist();
    RequestPage(IDD_STK_INPUT, 0);
    ClosePage();
}

void StkTurnDialog::OnNewTargetHeight() {
    PrepareTarget();
    CalcTurn();
    Repaint();
}

void StkTurnDialog::OnAngle() {
    CalcTurn();
    RepaintDisplay();
}

void StkTurnDialog::OnDistance(int code) {
    if (Reports(code))
        RequestPage(3, 3);
    RequestPage(IDD_STK_GUIDE, 0);
    // Not ClosePage, which would stop the distance measurement just as the guidance page takes
    // over.
    DestroyWindow();
}

void StkTurnDialog::OnPageRequest(int, int) {
    // The kept target was changed (by the external device): aim again in place.
    OnNewTargetHeight();
}

// ---- StkGuideDialog ----

BEGIN_MESSAGE_MAP(StkGuideDialog, StakeAimPage)
ON_BN_CLICKED(IDC_SO_CHOICE1, OnView)
ON_WM_DESTROY()
END_MESSAGE_MAP()

StkGuideDialog::StkGuideDialog() : StakeAimPage(IDD_STK_GUIDE) {}

int StkGuideDialog::RememberedView() {
    return g_view;
}

BOOL StkGuideDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_twoDecimals = StakeCondition(2);
    m_stopAfter = StakeCondition(3);
    m_checkTolerance = StakeCondition(4);
    m_tolerance = StakeCondition(5) * 0.01;
    m_decimals = 3;
    m_view = g_view;
    m_ave = GetAveCount();
    InitFrame({IDC_SO_CHOICE1});
    const RECT view_button = ControlRect(this, IDC_SO_CHOICE1);
    // Both edges move by the button's width, so the lines start that far in and run past the
    // display's right edge; the text is left-aligned, so only the start matters.
    const int shift = view_button.right - view_button.left;
    const int h = (m_display.bottom - m_display.top) / 3;
    for (int k = 0; k < 3; ++k)
        m_lines[k] = {m_display.left + shift, m_display.top + k * h, m_display.right + shift,
                      m_display.top + (k + 1) * h};
    make_font25(this, &m_font25);
    const UINT lists[3] = {IDB_STK_LEFT_RIGHT, IDB_STK_UP_DOWN, IDB_STK_UP_DOWN_BAR};
    for (int k = 0; k < 3; ++k) {
        m_lists[k].DeleteImageList();
        m_lists[k].Create(lists[k], 25, 0, kWhite);
    }
    SetButtons(u"終了", u"", u"", u"旋回");
    AimAtTarget();
    // Must precede CalcGuide, because it sets the m_decimals that Compute uses, and must follow
    // AimAtTarget, because Compute reads the aim.
    CheckTolerance();
    CalcGuide();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Runs however the window is closed, so the chosen view is remembered and the external link stops
// seeing guidance on the cancel key too.
void StkGuideDialog::OnDestroy() {
    TDialog::OnDestroy();
    g_view = m_view;
    WithdrawStakeGuide();
}

// Changes no member and publishes nothing, so CheckTolerance can use it as a trial without
// touching the guide on screen. With no angle reading (-1), dHA keeps its default.
stake::Guide StkGuideDialog::Compute() const {
    stake::GuideInput in;
    in.ha = TSLINKGetAngleData(1);
    if (in.ha != -1)
        in.dHA = remaining(m_aim, in.ha);
    in.hd = TSLINKGetDistData(5);
    in.vd = TSLINKGetDistData(6);
    in.target_hd = m_aim.aim.hd;
    in.target_vd = m_aim.aim.vd;
    in.link1 = link1();
    in.decimals = m_decimals;
    return stake::ComputeGuide(in, kTexts);
}

// The guide is computed for the screen in either case; only its publication depends on the
// distance status.
void StkGuideDialog::CalcGuide() {
    m_guide = Compute();
    if (TSLINKGetDistStatus(3) != 0)
        PublishStakeGuide(m_guide.values.data());
    else
        WithdrawStakeGuide();
}

void StkGuideDialog::CheckTolerance() {
    m_decimals = stake::GuideDecimals(m_twoDecimals, TSLINKGetDistStatus(1));
    // With the check switched off this is false without computing anything, so the else branch's
    // sound plays then as well.
    const bool inside = m_checkTolerance != 0 && stake::InsideTolerance(Compute(), m_tolerance);
    if (inside)
        SoundBeep(6, 0);
    else
        TSLINKPlaySound(0);
    if (m_stopAfter != 0 && TSLINKGetDistStatus(1) != 2)
        TSLINKStopDist();
}

void StkGuideDialog::Refresh() {
    CalcGuide();
    RepaintDisplay();
}

void StkGuideDialog::PaintContent(HDC dc) {
    FillDisplay(dc);
    const auto& lines = m_guide.view[static_cast<size_t>(m_view)];
    const UINT formats[3] = {DT_LEFT | DT_BOTTOM, DT_LEFT | DT_VCENTER, DT_LEFT | DT_TOP};
    for (size_t k = 0; k < 3; ++k)
        draw_text(dc, m_font25, lines[k].text, Placed(m_lines[k]), formats[k]);
    const RECT r1 = Placed(m_lines[0]);
    const RECT r2 = Placed(m_lines[1]);
    const RECT r3 = Placed(m_lines[2]);
    draw_arrow(dc, m_lists[0], lines[0].arrow, r1.left + 70, r1.bottom - 25);
    // Half of the 25-high text line, rounded up: in a line from 100 to 140 the middle is 120 and
    // the arrow starts at 107.
    draw_arrow(dc, m_lists[1], lines[1].arrow, r2.left + 70, (r2.top + r2.bottom) / 2 - 13);
    draw_arrow(dc, m_lists[2], lines[2].arrow, r3.left + 70, r3.top);
}

// The guide already holds the lines of both views, so switching needs a repaint but no new
// reading.
void StkGuideDialog::OnView() {
    m_view = m_view == 0 ? 1 : 0;
    Repaint();
}

void StkGuideDialog::OnEnd() {
    TSLINKStopDist();
    // Only this exit hands the current angles over; the cancel key and a changed target leave
    // without it.
    TSLINKSetFrontPointAngle(TSLINKGetAngleData(1), TSLINKGetAngleData(3));
    RequestPage(IDD_STK_INPUT, 0);
    ClosePage();
}

void StkGuideDialog::OnNewTargetHeight() {
    AimAtTarget();
    Refresh();
}

void StkGuideDialog::OnAngle() {
    Refresh();
}

// The decimals are settled first, then the guide is redrawn, and the report goes last so that the
// values are up to date when the tab receives it.
void StkGuideDialog::OnDistance(int code) {
    CheckTolerance();
    Refresh();
    if (Reports(code))
        RequestPage(3, 3);
}

void StkGuideDialog::OnPageRequest(int, int) {
    // The kept target was changed: a new turning page aims at it.
    TSLINKStopDist();
    RequestPage(IDD_STK_TURN, 0);
    ClosePage();
}

} // namespace olza::tstab
