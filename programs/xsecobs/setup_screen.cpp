/*
 * Lets the surveyor enter one instrument set-up, writes it as record 0 of the current set-up and
 * then opens the observation. OnInitDialog links the fields and Fill loads them, with m_rec.method
 * deciding which fields Layout shows and which checks Step makes. Step is reached from OnNext or
 * from an instrument report, which OnInstrument turns into a posted WM_XSECRECORD for OnRecord. An
 * indirect set-up with a new line to sight passes through Step twice, with m_pending marking the
 * wait in between. StopAll clears that mark, so a button that calls it abandons a half-measured
 * line.
 */
#include "programs/xsecobs/setup_screen.h"

#include "programs/xsecobs/line_check.h"
#include "programs/xsecobs/measure_events.h"
#include "programs/xsecobs/program.h"
#include "programs/xsecobs/search_screens.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "common/shell_messages.h"
#include "libs/formkit/height_history.h"
#include "libs/formkit/keyboard_held.h"
#include "libs/formkit/survey_rounding.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/queue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace olza::xsecobs {

using namespace records;

namespace {

// Layout shows these for both TS methods and hides them for a level, whose branch in Step does no
// line check.
constexpr int kLineControls[] = {IDC_XSEC_LINE_ON,    IDC_XSEC_LINE_WIDTH, IDC_XSEC_LINE_FRAME,
                                 IDC_XSEC_LINE_LABEL, IDC_XSEC_LINE_UNIT,  IDC_XSEC_LINE_NOTE_MARK,
                                 IDC_XSEC_LINE_NOTE};

} // namespace

BEGIN_MESSAGE_MAP(SetupScreen, XsecScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrument)
ON_MESSAGE(WM_XSECRECORD, OnRecord)
ON_BN_CLICKED(IDC_XSEC_LINE_ON, OnLineOn)
ON_CBN_KILLFOCUS(IDC_XSEC_TARGET, OnLeaveTarget)
ON_BN_CLICKED(IDC_XSEC_B1112, OnEnd)
ON_BN_CLICKED(IDC_XSEC_B1113, OnSearch)
ON_BN_CLICKED(IDC_XSEC_B1115, OnDelete)
ON_BN_CLICKED(IDC_XSEC_B1116, OnBack)
ON_BN_CLICKED(IDC_XSEC_B1117, OnNext)
END_MESSAGE_MAP()

SetupScreen::SetupScreen() : XsecScreen(IDD_XSEC_SETUP) {}

// The fields are linked before Fill because Fill sets values in them; the window is shown once
// they are filled and laid out.
BOOL SetupScreen::OnInitDialog() {
    XsecScreen::OnInitDialog();
    SetCaption(IDC_XSEC_TITLE, Program().title);
    LinkCombo(m_point, IDC_XSEC_SETUP_POINT, u"", 6);
    LinkEdit(m_ih, IDC_XSEC_IH, kXsecNone, 0, 9.999, 3, 1);
    LinkCombo(m_target, IDC_XSEC_TARGET, kXsecNone, -9.999, 99.999, 3, 2);
    formkit::FillHeightHistory(m_target);
    LinkEdit(m_back, IDC_XSEC_BACK_HEIGHT, kXsecNone, -99.999, 99.999, 3, 2);
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_ha, IDC_XSEC_HA, kXsecNone, 4, rounding, 8);
    LinkEdit(m_va, IDC_XSEC_VA, kXsecNone, 4, rounding, 8);
    LinkEdit(m_sd, IDC_XSEC_SD, kXsecNone, 0, 9999.999, 3, 4);
    LinkEdit(m_width, IDC_XSEC_LINE_WIDTH, XsecLineWidth(), 0.01, 9.99, 2, 1);
    Fill();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Loads the set-up at w.current(). Record 0 of a set-up is the set-up itself and its observed
// points follow from 1, so a failed read of record 0 means a set-up not yet written.
void SetupScreen::Fill() {
    XsecWork& w = Program().work;
    w.Select(w.current());
    XsecObsRecord r;
    m_stored = w.ReadPoint(0, &r) == 0;
    m_rec = AsSetup(r);
    if (m_stored)
        w.SetSetupMethod(m_rec.method);

    m_point.ResetContent();
    // The list offers the known points first and the TP names after them; a known point that
    // cannot be read is left out.
    for (int i = 0; i < w.KnownCount(); ++i) {
        XsecKnownPoint k;
        if (w.ReadKnown(i, &k) == 0)
            m_point.AddString(XsecText(k.name, 7).c_str());
    }
    for (const std::u16string& tp : w.tpNames())
        m_point.AddString(tp.c_str());
    m_point.SetVal(XsecText(m_rec.name, 7).c_str());

    // The record has one height field, which holds the instrument, target or backsight height
    // depending on the method, so it goes to the one matching control and the other two get their
    // defaults.
    const bool direct = m_rec.method == kXsecTsDirect, indirect = m_rec.method == kXsecTsIndirect;
    const bool level = m_rec.method == kXsecLevelSetup;
    m_ih.SetVal(m_stored && direct ? m_rec.height : kXsecNone);
    m_target.SetVal(m_stored && indirect ? m_rec.height : w.lastTarget());
    m_back.SetVal(m_stored && level ? m_rec.height : kXsecNone);
    m_ha.SetVal(m_stored && indirect ? m_rec.horizontal : kXsecNone);
    m_va.SetVal(m_stored && indirect ? m_rec.vertical : kXsecNone);
    m_sd.SetVal(m_stored && indirect ? m_rec.slope : kXsecNone);
    // Delete is captioned for a stored set-up and back for a new one. OnDelete and OnBack test
    // m_stored as well, so a press on the other button changes no data.
    SetCaption(IDC_XSEC_B1115, m_stored ? u"削除" : u"");
    SetCaption(IDC_XSEC_B1116, m_stored ? u"" : u"<前へ");

    CheckDlgButton(IDC_XSEC_LINE_ON, XsecLineCheckOn() ? BST_CHECKED : BST_UNCHECKED);
    m_width.SetVal(XsecLineWidth());
    Enable(IDC_XSEC_LINE_WIDTH, XsecLineCheckOn());
    Layout();
}

// Any method that is neither TS direct nor TS indirect is laid out as a level, which matches the
// default branch in Step.
void SetupScreen::Layout() {
    const uint8_t method = m_rec.method;
    const bool direct = method == kXsecTsDirect, indirect = method == kXsecTsIndirect;
    SetCaption(IDC_XSEC_SETUP_GROUP, direct ? u"ＴＳ直接設置" : indirect ? u"ＴＳ間接設置" : u"レベル設置");
    SetCaption(IDC_XSEC_SETUP_POINT_LABEL, direct ? u"設置点" : u"後視点");
    SetCaption(IDC_XSEC_HEIGHT_LABEL, direct ? u"器械高" : indirect ? u"目標高" : u"後視高");
    Show(IDC_XSEC_IH, direct);
    Show(IDC_XSEC_TARGET, indirect);
    Show(IDC_XSEC_BACK_HEIGHT, !direct && !indirect);
    Show(IDC_XSEC_SETUP_UNIT, !indirect);
    for (int id :
         {IDC_XSEC_HA, IDC_XSEC_VA, IDC_XSEC_SD, IDC_XSEC_HA_LABEL, IDC_XSEC_VA_LABEL, IDC_XSEC_SD_LABEL})
        Show(id, indirect);
    for (int id : kLineControls)
        Show(id, direct || indirect);
    const XsecWork& w = Program().work;
    // current() counts from 0. A new set-up after one stored set-up has current() 1 and
    // SetupCount() 1, and reads "TP[  2/  1]".
    SetCaption(IDC_XSEC_COUNTER, format(u"TP[%3d/%3d]", w.current() + 1, w.SetupCount()));
}

void SetupScreen::BeforeDestroy() {
    formkit::SaveHeightHistory(m_target);
}

// Clearing m_pending makes the next Step begin an indirect line again from its first pass.
void SetupScreen::StopAll() {
    TSLINKStopDist();
    m_pending = false;
}

void SetupScreen::OnLineOn() {
    Enable(IDC_XSEC_LINE_WIDTH, IsDlgButtonChecked(IDC_XSEC_LINE_ON) != 0);
}

// A target height left blank becomes 0. IsNull is asked after GetVal, as everywhere in this file.
void SetupScreen::OnLeaveTarget() {
    m_target.GetVal();
    if (m_target.IsNull())
        m_target.SetVal(0.0);
}

// Changes the two controls only; the stored setting follows when Step reaches KeepLineSettings.
void SetupScreen::LineOff() {
    CheckDlgButton(IDC_XSEC_LINE_ON, BST_UNCHECKED);
    Enable(IDC_XSEC_LINE_WIDTH, false);
}

// Without a connection the check is switched off and Step stops, so pressing next again goes on
// without a line. A blank width leaves the check on and asks for the value.
bool SetupScreen::LineReady() {
    if (TSLINKGetStatus(0) == 0) {
        TMessageBox(u"機器と未接続のため測線チェックは行えません", u"接続エラー", MB_ICONHAND);
        LineOff();
        return false;
    }
    m_width.GetVal();
    if (m_width.IsNull()) {
        InputError(u"測線幅を入力してください。", IDC_XSEC_LINE_WIDTH);
        return false;
    }
    return true;
}

// Keep skips the second question. A line left in state Half matches neither kind the callers pass,
// so an unfinished line is not offered for reuse.
SetupScreen::LineStart SetupScreen::AskLine(XsecLine::State kind, const char16_t* startText) {
    // The previous line is offered only when it was set from a set-up of the same kind.
    if (Program().line.state == kind &&
        TMessageBox(u"前回の測線設定を利用しますか？", u"確認", MB_YESNO | MB_ICONQUESTION) == IDYES)
        return LineStart::Keep;
    if (TMessageBox(startText, u"確認", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        return LineStart::New;
    LineOff();
    return LineStart::Off;
}

bool SetupScreen::SetDirectLine() {
    XsecLine& line = Program().line;
    const LineStart start =
        AskLine(XsecLine::State::Direct,
                u"測線チェック機能を開始します。\n横断方向を視準後、[OK]を押して\nください。\n"
                u"(角度のみを取り込みます)\n[キャンセル]を押すと測線チェック\n機能をOFFにします。");
    // Keep goes on with the stored line. Off returns false, so the surveyor stays here with the
    // check unticked.
    if (start != LineStart::New)
        return start == LineStart::Keep;
    const int vzero = TSLINKGetCnfMode(10);
    const formkit::RoundingSettings r;
    // The line starts at the origin, the instrument's own place. Its second point takes just the
    // horizontal angle from the instrument; the vertical angle is fixed by the mode (0 or 90) and
    // the distance is fixed at 10, as only the direction matters.
    line.p1 = {};
    line.p2 = XsecSighted(r, vzero, XsecDms(TSLINKGetAngleData(1)), vzero == 1 ? 0.0 : 90.0, 10.0);
    line.state = XsecLine::State::Direct;
    return true;
}

// The first pass stores the backsight as p1, starts a distance measurement and returns false, so
// Step ends without writing. When the distance arrives, OnRecord calls Step again and the second
// pass takes p2 from the instrument's live angles and distance.
bool SetupScreen::SetIndirectLine(bool* waiting) {
    XsecLine& line = Program().line;
    const formkit::RoundingSettings r;
    const int vzero = TSLINKGetCnfMode(10);
    *waiting = false;
    // The mark is cleared before the result is checked, so after a failure the next Step starts
    // over with the first pass.
    if (m_pending) {
        // Second pass: the sighted point on the line.
        m_pending = false;
        const XsecPlane p2 =
            XsecSighted(r, vzero, XsecDms(TSLINKGetAngleData(1)),
                        XsecDms(TSLINKXchgV0Dir(TSLINKGetAngleData(3))), TSLINKGetDistData(4));
        double d = 0, dir = 0;
        Calc_larecsub(line.p1.x, line.p1.y, p2.x, p2.y, &d, &dir);
        // Points less than 0.001 apart give no usable direction. The state then stays Half, so
        // AskLine will not offer this line later.
        if (d < 0.001) {
            TMessageBox(u"測線を設定できませんでした。", u"計算エラー", MB_ICONHAND);
            return false;
        }
        line.p2 = p2;
        line.state = XsecLine::State::Indirect;
        return true;
    }
    if (!LineReady())
        return false;
    const LineStart start =
        AskLine(XsecLine::State::Indirect,
                u"測線チェック機能を開始します。\n横断線上点を視準後、[OK]を押して\nください。\n"
                u"(角度と距離を取り込みます)\n[キャンセル]を押すと測線チェック\n機能をOFFにします。");
    if (start != LineStart::New)
        return start == LineStart::Keep;
    // p1 comes from the fields, which hold the backsight; the instrument's live data will belong
    // to the line point by the second pass.
    line.p1 = XsecSighted(r, vzero, m_ha.GetVal(), m_va.GetVal(), m_sd.GetVal());
    line.state = XsecLine::State::Half;
    // Set before the measurement starts, so that its report finds the mark in OnInstrument.
    m_pending = true;
    *waiting = true;
    TSLINKStartDist();
    return false;
}

// Step calls this once the line check has been passed or is off. A blank width, possible with the
// check off, is stored as 0.10.
void SetupScreen::KeepLineSettings() {
    const bool on = IsDlgButtonChecked(IDC_XSEC_LINE_ON) != 0;
    SetAppJkn(kXsecProgram, u"SokusenChk", on ? u"1" : u"0");
    const double width = m_width.GetVal();
    SetAppJkn(kXsecProgram, u"SokusenHaba", format(u"%.2f", m_width.IsNull() ? 0.1 : width).c_str());
}

// Checks the fields, settles the line, and writes the record last, so each early return leaves the
// stored set-up as it was.
void SetupScreen::Step() {
    XsecSetupRecord s{};
    s.kind = kXsecKindSetup;
    s.method = m_rec.method;
    const CString name = m_point.GetVal();
    // At most 6 characters are copied, 2 bytes each; the rest of the name stays zero from the
    // initialisation of s.
    std::memcpy(s.name, name.GetString(), std::min<size_t>(static_cast<size_t>(name.GetLength()), 6) * 2);
    const bool lineOn = IsDlgButtonChecked(IDC_XSEC_LINE_ON) != 0;
    switch (s.method) {
    case kXsecTsDirect:
        if (name.IsEmpty())
            return InputError(u"設置点名称を入力してください。", IDC_XSEC_SETUP_POINT);
        s.height = m_ih.GetVal();
        if (m_ih.IsNull())
            return InputError(u"器械高を入力してください。", IDC_XSEC_IH);
        if (lineOn && !(LineReady() && SetDirectLine()))
            return;
        KeepLineSettings();
        // A direct set-up has no backsight angles to hand over, so -1 goes in for both; the
        // indirect branch passes its own in arc seconds.
        TSLINKSetFrontPointAngle(-1, -1);
        break;
    case kXsecTsIndirect: {
        if (name.IsEmpty())
            return InputError(u"後視点名称を入力してください。", IDC_XSEC_SETUP_POINT);
        if (!SightingComplete(m_target, m_ha, m_va, m_sd))
            return;
        s.height = m_target.GetVal();
        s.horizontal = m_ha.GetVal();
        s.vertical = m_va.GetVal();
        s.slope = m_sd.GetVal();
        bool waiting = false;
        // The first pass of a new line also leaves here. The second pass rebuilds s from the
        // fields, so the backsight values must stay untouched until then.
        if (lineOn && !SetIndirectLine(&waiting))
            return;
        KeepLineSettings();
        TSLINKSetFrontPointAngle(XsecArcSeconds(s.horizontal), TSLINKXchgV0Dir(XsecArcSeconds(s.vertical)));
        break;
    }
    default:
        if (name.IsEmpty())
            return InputError(u"後視点名称を入力してください。", IDC_XSEC_SETUP_POINT);
        s.height = m_back.GetVal();
        if (m_back.IsNull())
            return InputError(u"後視高を入力してください。", IDC_XSEC_BACK_HEIGHT);
        TSLINKSetFrontPointAngle(-1, -1);
        break;
    }
    // A refused write has shown its box; observing on would write to a set-up that is not there.
    if (Program().work.WritePoint(0, FromSetup(s)) != 0)
        return;
    XsecShowScreen(IDD_XSEC_OBSERVE);
}

// Reports matter here for an indirect set-up alone, since the other two methods take typed
// heights.
LRESULT SetupScreen::OnInstrument(WPARAM code, LPARAM) {
    if (m_rec.method != kXsecTsIndirect)
        return 0;
    const int c = static_cast<int>(code);
    if (c == 22 && m_pending) {
        ::PostMessage(GetSafeHwnd(), WM_XSECRECORD, 0, 0);
        return 0;
    }
    // Only the surveyor measuring again (or the distance timing out) ends a pending line
    // measurement. Reports that come on their own while the line point is sighted (angle
    // changes, a lock, the stop of the backsight's distance) must not: the line point's distance
    // would then land in the backsight's fields.
    if (c == 25 || c == 40 || c == 41 || c == 42 || c == 70)
        m_pending = false;
    // While the line point is awaited, other reports must not reach XsecTsEvent, which is given
    // the backsight fields.
    if (m_pending)
        return 0;
    switch (XsecTsEvent({m_sd, &m_ha, m_va}, c, &m_trigger)) {
    case XsecMeasure::Record:
        ::PostMessage(GetSafeHwnd(), WM_XSECRECORD, 0, 0);
        break;
    case XsecMeasure::FocusNext:
        GotoDlgCtrl(GetDlgItem(IDC_XSEC_B1117));
        break;
    case XsecMeasure::None:
        break;
    }
    return 0;
}

// m_pending is left as it is, unlike in OnNext, because Step needs it to recognise the second
// pass.
LRESULT SetupScreen::OnRecord(WPARAM, LPARAM) {
    TSLINKStopDist();
    TSLINKPlaySound(1);
    Step();
    return 0;
}

void SetupScreen::OnEnd() {
    StopAll();
    XsecShowScreen(IDD_XSEC_MENU);
}

void SetupScreen::OnSearch() {
    StopAll();
    XsecWork& w = Program().work;
    int chosen = w.current();
    bool picked = false;
    {
        // The inner block ends the keyboard hold as soon as the search closes, before the set-up
        // screen is opened again.
        formkit::KeyboardHeld held;
        picked = RunTpSearch(this, &chosen);
    }
    if (!picked)
        return;
    w.SetCurrent(chosen);
    XsecShowSetup();
}

void SetupScreen::OnDelete() {
    StopAll();
    if (!m_stored)
        return;
    if (TMessageBox(
            u"現在のＴＰデータを削除します。\n削除後は、データを戻す事はできません。\nよろしいですか？",
            u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    XsecWork& w = Program().work;
    w.DeleteSetup(w.current());
    XsecShowSetup();
}

void SetupScreen::OnBack() {
    StopAll();
    if (!m_stored)
        XsecShowScreen(IDD_XSEC_METHOD);
}

// Pressing next while a line distance is awaited drops that measurement, and Step asks for the
// line point afresh.
void SetupScreen::OnNext() {
    StopAll();
    Step();
}

} // namespace olza::xsecobs
