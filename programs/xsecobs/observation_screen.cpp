#include "programs/xsecobs/observation_screen.h"

#include "programs/xsecobs/figure_screen.h"
#include "programs/xsecobs/line_check.h"
#include "programs/xsecobs/measure_events.h"
#include "programs/xsecobs/memo_screen.h"
#include "programs/xsecobs/program.h"
#include "programs/xsecobs/search_screens.h"
#include "programs/xsecobs/widths_screen.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "common/shell_messages.h"
#include "libs/formkit/height_history.h"
#include "libs/formkit/keyboard_held.h"
#include "libs/formkit/list_handlers.h"
#include "libs/formkit/survey_rounding.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "outside/xsecserv/xsecserv.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/button.h"
#include "platform/user/queue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace olza::xsecobs {

using namespace records;

namespace {

constexpr char16_t kBoxIdle[] = u"測線離れ：\nチェック：";

template <size_t N>
void Copy(char16_t (&to)[N], const CString& from) {
    std::memset(to, 0, sizeof to);
    std::memcpy(to, from.GetString(), std::min<size_t>(static_cast<size_t>(from.GetLength()), N - 1) * 2);
}

bool Connected() {
    return TSLINKGetStatus(0) != 0;
}

// A pole distance or height difference left empty after Enter was pressed in it is a zero.
void ZeroWhenEnteredEmpty(TEditDbl& field) {
    if ((field.GetVal(), field.IsNull()) && field.EnterFocus())
        field.SetVal(0.0);
}

} // namespace

BEGIN_MESSAGE_MAP(ObservationScreen, XsecScreen)
ON_WM_DESTROY()
ON_MESSAGE(WM_INSTEVENT, OnInstrument)
ON_MESSAGE(WM_XSECRECORD, OnRecordStep)
ON_NOTIFY(TCN_SELCHANGE, IDC_XSEC_TAB, OnTabChange)
ON_BN_CLICKED(IDC_XSEC_TP, OnTp)
ON_BN_CLICKED(IDC_XSEC_CONNECT_FLAG, OnConnect)
ON_BN_CLICKED(IDC_XSEC_AUX, OnAux)
ON_CBN_KILLFOCUS(IDC_XSEC_TARGET, OnLeaveTarget)
ON_EN_KILLFOCUS(IDC_XSEC_POLE_DIST, OnLeavePoleDist)
ON_EN_KILLFOCUS(IDC_XSEC_POLE_HEIGHT, OnLeavePoleHeight)
ON_BN_CLICKED(IDC_XSEC_MEMO_BUTTON, OnMemo)
ON_BN_CLICKED(IDC_XSEC_B1112, On1112)
ON_BN_CLICKED(IDC_XSEC_B1113, On1113)
ON_BN_CLICKED(IDC_XSEC_B1114, On1114)
ON_BN_CLICKED(IDC_XSEC_B1115, On1115)
ON_BN_CLICKED(IDC_XSEC_B1116, On1116)
ON_BN_CLICKED(IDC_XSEC_B1117, On1117)
END_MESSAGE_MAP()

ObservationScreen::ObservationScreen() : XsecScreen(IDD_XSEC_OBSERVE) {}

BOOL ObservationScreen::OnInitDialog() {
    XsecScreen::OnInitDialog();
    TSLINKSetMsrMode(4, 0);
    XsecWork& w = Program().work;
    SetCaption(IDC_XSEC_TITLE, Program().title);
    LinkCombo(m_memo, IDC_XSEC_MEMO, u"", 16);
    for (int k = 0; k < 5; ++k) {
        WCHAR text[260] = {};
        if (GetAppJkn(kXsecProgram, format(u"Memo%d", k).c_str(), text) == 0)
            m_memo.AddString(text);
    }
    LinkEdit(m_tpName, IDC_XSEC_TP_NAME, u"", 6);
    LinkCombo(m_target, IDC_XSEC_TARGET, w.lastTarget(), -9.999, 99.999, 3, 2);
    formkit::FillHeightHistory(m_target);
    LinkEdit(m_pile, IDC_XSEC_PILE, 0.0, -9.999, 9.999, 3, 1);
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_ha, IDC_XSEC_HA, kXsecNone, 4, rounding, 8);
    LinkEdit(m_va, IDC_XSEC_VA, kXsecNone, 4, rounding, 8);
    LinkEdit(m_sd, IDC_XSEC_SD, kXsecNone, 0, 9999.999, 3, 4);
    LinkEdit(m_foresight, IDC_XSEC_FORESIGHT, kXsecNone, -99.999, 99.999, 3, 2);
    LinkEdit(m_levelDist, IDC_XSEC_LEVEL_DIST, kXsecNone, 0, 9999.999, 3, 4);
    LinkEdit(m_poleHeight, IDC_XSEC_POLE_HEIGHT, kXsecNone, -999.999, 9999.999, 3, 4);
    LinkEdit(m_poleDist, IDC_XSEC_POLE_DIST, kXsecNone, -999.999, 9999.999, 3, 4);
    m_box.SubclassDlgItem(IDC_XSEC_LINE_BOX, this);
    m_box.m_lines = true;
    SetBox(formkit::ColorIndicator::kBlue, kBoxIdle);

    XsecObsRecord setup;
    w.ReadPoint(0, &setup);
    m_setupMethod = AsSetup(setup).method;
    m_tabs.SubclassDlgItem(IDC_XSEC_TAB, this);
    const bool level = m_setupMethod == kXsecLevelSetup;
    m_tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 0, level ? u"レベル観測" : u"ＴＳ観測", 0,
                      level ? kXsecLevelObs : kXsecTsObs);
    m_tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 1, u"ポール観測", 0, kXsecPoleObs);
    ShowWindow(SW_SHOWNORMAL);
    m_index = 1;
    m_page = 0;
    ShowPoint();
    WidthCheck(true);
    return TRUE;
}

void ObservationScreen::OnDestroy() {
    TSLINKSetMsrMode(4, 1);
    XsecScreen::OnDestroy();
}

void ObservationScreen::BeforeDestroy() {
    for (int k = 0; k < 5; ++k) {
        const std::u16string key = format(u"Memo%d", k);
        if (k < m_memo.GetCount()) {
            CString text;
            m_memo.GetLBText(k, text);
            SetAppJkn(kXsecProgram, key.c_str(), text.GetString());
        }
    }
    formkit::SaveHeightHistory(m_target);
}

int ObservationScreen::TabMethod() const {
    if (m_tabs.GetCurSel() == 1)
        return kXsecPoleObs;
    return m_setupMethod == kXsecLevelSetup ? kXsecLevelObs : kXsecTsObs;
}

bool ObservationScreen::LineCheckLive() const {
    return Connected() && XsecLineCheckOn();
}

void ObservationScreen::SetBox(uint8_t state, const std::u16string& text) {
    m_box.m_state = state;
    m_box.SetWindowText(text.c_str());
    m_box.Invalidate();
}

void ObservationScreen::LinkFlags() {
    const bool tp = IsDlgButtonChecked(IDC_XSEC_TP) != 0;
    Enable(IDC_XSEC_TP_NAME, tp);
    const bool connect = IsDlgButtonChecked(IDC_XSEC_CONNECT_FLAG) != 0;
    const bool aux = IsDlgButtonChecked(IDC_XSEC_AUX) != 0;
    Enable(IDC_XSEC_AUX, !connect);
    Enable(IDC_XSEC_CONNECT_FLAG, !aux);
}

void ObservationScreen::ShowPoint() {
    XsecWork& w = Program().work;
    SetCaption(IDC_XSEC_COUNTER, format(u"観測[%3d/%3d]", m_index, w.PointCount() - 1));
    XsecObsRecord r;
    m_stored = w.ReadPoint(m_index, &r) == 0;
    m_inserted = !m_stored && w.SlotKind(m_index) == kSlotInserted;

    // 結線 and 補助 exclude each other.
    const bool connect = r.connect != 0, aux = r.auxiliary != 0 && !connect;
    CheckDlgButton(IDC_XSEC_CONNECT_FLAG, connect ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_XSEC_AUX, aux ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_XSEC_CONTINUOUS, r.continuous ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_XSEC_TP, r.tp ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_XSEC_LEFT, IDC_XSEC_RIGHT, r.side == 1 ? IDC_XSEC_RIGHT : IDC_XSEC_LEFT);
    LinkFlags();

    for (TEditDbl* f : {&m_sd, &m_foresight, &m_levelDist, &m_poleHeight, &m_poleDist})
        f->SetVal(kXsecNone);
    m_ha.SetVal(kXsecNone);
    m_va.SetVal(kXsecNone);
    if (m_stored) {
        m_memo.SetVal(XsecText(r.memo, 17).c_str());
        m_tpName.SetVal(r.tp ? XsecText(r.tpName, 7).c_str() : u"");
        m_pile.SetVal(r.pileLength);
        m_target.SetVal(w.lastTarget());
        if (r.method == kXsecTsObs) {
            m_target.SetVal(r.height);
            m_ha.SetVal(r.horizontal);
            m_va.SetVal(r.vertical);
            m_sd.SetVal(r.distance);
        } else if (r.method == kXsecLevelObs) {
            m_foresight.SetVal(r.height);
            m_levelDist.SetVal(r.distance);
        } else {
            m_poleHeight.SetVal(r.height);
            m_poleDist.SetVal(r.distance);
        }
    } else {
        m_memo.SetVal(u"");
        m_tpName.SetVal(u"");
        m_pile.SetVal(0.0);
        m_target.SetVal(w.lastTarget());
        m_foresight.SetVal(XsecHas(w.lastForesight()) ? w.lastForesight() : kXsecNone);
    }
    m_tabs.SetCurSel(r.method == kXsecPoleObs ? 1 : 0);
    Layout(false);
    Buttons();
    if (r.tp && !m_stored)
        GotoDlgCtrl(GetDlgItem(IDC_XSEC_TP_NAME));
    if (m_stored)
        GotoDlgCtrl(GetDlgItem(IDC_XSEC_B1117));
}

void ObservationScreen::Layout(bool focus) {
    const int method = TabMethod();
    const bool ts = method == kXsecTsObs, level = method == kXsecLevelObs, pole = method == kXsecPoleObs;
    SetCaption(IDC_XSEC_HEIGHT_LABEL, level ? u"前視高" : u"目標高");
    Show(IDC_XSEC_HEIGHT_LABEL, !pole);
    Show(IDC_XSEC_TARGET, ts);
    for (int id :
         {IDC_XSEC_HA, IDC_XSEC_VA, IDC_XSEC_SD, IDC_XSEC_HA_LABEL, IDC_XSEC_VA_LABEL, IDC_XSEC_SD_LABEL})
        Show(id, ts);
    Show(IDC_XSEC_PILE, !pole);
    Show(IDC_XSEC_PILE_LABEL, !pole);
    for (int id : {IDC_XSEC_FORESIGHT, IDC_XSEC_LEVEL_DIST, IDC_XSEC_LEVEL_DIST_LABEL, IDC_XSEC_UNIT_1031})
        Show(id, level);
    for (int id :
         {IDC_XSEC_POLE_HEIGHT, IDC_XSEC_POLE_DIST, IDC_XSEC_POLE_HEIGHT_LABEL, IDC_XSEC_POLE_DIST_LABEL})
        Show(id, pole);
    Show(IDC_XSEC_UNIT_1033, true);
    Show(IDC_XSEC_UNIT_1034, !ts);
    const bool box = ts && !m_stored && LineCheckLive();
    if (box)
        SetBox(formkit::ColorIndicator::kBlue, kBoxIdle);
    Show(IDC_XSEC_LINE_BOX, box);
    // A level or pole point takes its first value by hand; a TS point too, without an instrument.
    if (!focus && ts && Connected())
        return;
    GotoDlgCtrl(GetDlgItem(ts ? IDC_XSEC_HA : level ? IDC_XSEC_FORESIGHT : IDC_XSEC_POLE_DIST));
}

void ObservationScreen::Buttons() {
    const bool page0 = m_page == 0;
    const bool stored = m_stored, inserted = m_inserted;
    const bool indirect = m_setupMethod == kXsecTsIndirect;
    SetCaption(IDC_XSEC_B1112, page0 ? u"P2→" : u"P1→");
    SetCaption(IDC_XSEC_B1113, page0 ? u"終了" : u"幅設定");
    SetCaption(IDC_XSEC_B1114, page0 ? u"検索" : indirect ? u"後視ﾁｪｯｸ" : u"");
    SetCaption(IDC_XSEC_B1115, page0 ? u"確認図" : u"");
    SetCaption(IDC_XSEC_B1116, page0 ? u"<前へ" : u"挿入");
    SetCaption(IDC_XSEC_B1117, page0 ? u"次へ>" : inserted ? u"解除" : u"削除");
    Enable(IDC_XSEC_B1112, true);
    for (int id : {IDC_XSEC_B1113, IDC_XSEC_B1114, IDC_XSEC_B1115})
        Enable(id, page0 ? !inserted : true);
    Enable(IDC_XSEC_B1116, page0 ? !inserted : stored && Program().work.PointCount() < kXsecMaxPoints + 1);
    Enable(IDC_XSEC_B1117, page0 ? true : stored || inserted);
}

void ObservationScreen::OnTabChange(NMHDR*, LRESULT* result) {
    const bool pole = TabMethod() == kXsecPoleObs;
    CheckDlgButton(IDC_XSEC_CONTINUOUS, pole ? BST_CHECKED : BST_UNCHECKED);
    Layout(true);
    *result = 0;
}

void ObservationScreen::OnTp() {
    const bool tp = IsDlgButtonChecked(IDC_XSEC_TP) != 0;
    if (!tp)
        m_tpName.SetVal(u"");
    LinkFlags();
    if (tp)
        GotoDlgCtrl(GetDlgItem(IDC_XSEC_TP_NAME));
}

void ObservationScreen::OnConnect() {
    if (IsDlgButtonChecked(IDC_XSEC_CONNECT_FLAG))
        CheckDlgButton(IDC_XSEC_AUX, BST_UNCHECKED);
    LinkFlags();
}

void ObservationScreen::OnAux() {
    if (IsDlgButtonChecked(IDC_XSEC_AUX))
        CheckDlgButton(IDC_XSEC_CONNECT_FLAG, BST_UNCHECKED);
    LinkFlags();
}

void ObservationScreen::OnLeaveTarget() {
    m_target.GetVal();
    if (m_target.IsNull())
        m_target.SetVal(0.0);
}

void ObservationScreen::OnLeavePoleDist() {
    ZeroWhenEnteredEmpty(m_poleDist);
}

void ObservationScreen::OnLeavePoleHeight() {
    ZeroWhenEnteredEmpty(m_poleHeight);
}

void ObservationScreen::OnMemo() {
    RECT rc{};
    GetDlgItem(IDC_XSEC_MEMO_BUTTON)->GetWindowRect(&rc);
    std::u16string memo = m_memo.GetVal().GetString();
    bool composed = false;
    {
        formkit::KeyboardHeld held;
        composed = ChooseConditionMemo(this, rc.left, rc.bottom, &memo);
    }
    if (!composed)
        return;
    m_memo.SetVal(memo.c_str());
    if (m_memo.FindStringExact(-1, memo.c_str()) < 0)
        m_memo.InsertString(0, memo.c_str());
}

BOOL ObservationScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // The current-condition menu reports its commands to the screen it was opened on; the memo
    // button's handler has taken them already.
    if (id >= IDM_XSEC_MEMO_FIRST && id <= IDM_XSEC_MEMO_LAST)
        return TRUE;
    return XsecScreen::OnCommand(wParam, lParam);
}

void ObservationScreen::OnlineLineCheck() {
    const formkit::RoundingSettings r;
    const int vzero = TSLINKGetCnfMode(10);
    const XsecLine& line = Program().line;
    const XsecPlane p = XsecSighted(r, vzero, XsecDms(TSLINKGetAngleData(1)),
                                    XsecDms(TSLINKXchgV0Dir(TSLINKGetAngleData(3))), TSLINKGetDistData(4));
    const XsecOffset o = XsecLineOffset(r, line.p1, line.p2, p, XsecLineWidth());
    if (o.inside) {
        TSLINKPlaySound(0);
        SetBox(formkit::ColorIndicator::kBlue, format(u"測線離れ：%.2fm\nチェック：OK", o.offset));
    } else {
        MessageBeep(0xFFFFFFFFu);
        SetBox(formkit::ColorIndicator::kRed, format(u"測線離れ：%.2fm\nチェック：NG", o.offset));
    }
}

LRESULT ObservationScreen::OnInstrument(WPARAM code, LPARAM) {
    const int c = static_cast<int>(code);
    const int method = TabMethod();
    auto post = [this] { ::PostMessage(GetSafeHwnd(), WM_XSECRECORD, 0, 0); };
    if (method == kXsecTsObs) {
        if (c == 22) {
            if (LineCheckLive())
                OnlineLineCheck();
            else
                TSLINKPlaySound(0);
        }
        switch (XsecTsEvent({m_sd, &m_ha, m_va}, c, &m_trigger)) {
        case XsecMeasure::Record:
            post();
            break;
        case XsecMeasure::FocusNext:
            if (m_page == 0)
                GotoDlgCtrl(GetDlgItem(IDC_XSEC_B1117));
            break;
        case XsecMeasure::None:
            break;
        }
    } else if (method == kXsecLevelObs) {
        switch (c) {
        case 22:
            m_levelDist.SetVal(TSLINKGetDistData(4));
            if (m_trigger == 41) {
                TSLINKStopDist();
                post();
                m_trigger = 0;
            }
            break;
        case 40:
            m_trigger = 40;
            TSLINKStartDist();
            break;
        case 41:
            m_trigger = 41;
            TSLINKStopDist();
            if (!m_levelDist.IsNull())
                post();
            else
                TSLINKStartDist();
            break;
        case 70:
            m_levelDist.SetVal(TSLINKGetDistData(21));
            if (m_page == 0)
                GotoDlgCtrl(GetDlgItem(IDC_XSEC_B1117));
            break;
        default:
            break;
        }
    } else if (c == 40 || c == 41) {
        m_trigger = c;
    }
    return 0;
}

LRESULT ObservationScreen::OnRecordStep(WPARAM, LPARAM) {
    // A step posted again while this one's boxes are open waits for none: it is dropped.
    if (m_busy)
        return 0;
    m_busy = true;
    TSLINKStopDist();
    TSLINKPlaySound(1);
    Record();
    m_busy = false;
    return 0;
}

bool ObservationScreen::Validate(XsecObsRecord* r) {
    const int method = TabMethod();
    r->method = static_cast<uint8_t>(method);
    if (method == kXsecTsObs) {
        if (!SightingComplete(m_target, m_ha, m_va, m_sd))
            return false;
        const int vzero = TSLINKGetCnfMode(10);
        if (!XsecFaceOne(m_va.GetVal(), vzero)) {
            TMessageBox(u"正側で観測してください。", u"エラー", MB_ICONHAND);
            return false;
        }
        r->height = m_target.GetVal();
        r->pileLength = m_pile.IsNull() ? 0.0 : m_pile.GetVal();
        r->horizontal = m_ha.GetVal();
        r->vertical = m_va.GetVal();
        r->distance = m_sd.GetVal();
        if (LineCheckLive()) {
            const formkit::RoundingSettings rs;
            const XsecLine& line = Program().line;
            const XsecOffset o = XsecLineOffset(
                rs, line.p1, line.p2, XsecSighted(rs, vzero, r->horizontal, r->vertical, r->distance),
                XsecLineWidth());
            if (!o.inside &&
                TMessageBox(
                    format(u"測線幅を超えたデータです。\n測線からの離れ:%.2fm\nデータを記録しますか？",
                           o.offset)
                        .c_str(),
                    u"確認", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return false;
        }
        TSLINKSetFrontPointAngle(XsecArcSeconds(r->horizontal), TSLINKXchgV0Dir(XsecArcSeconds(r->vertical)));
    } else if (method == kXsecLevelObs) {
        if (m_foresight.IsNull())
            return InputError(u"目標高を入力してください。", IDC_XSEC_FORESIGHT), false;
        if (m_levelDist.IsNull())
            return InputError(u"距離を入力してください。", IDC_XSEC_LEVEL_DIST), false;
        r->height = m_foresight.GetVal();
        r->pileLength = m_pile.IsNull() ? 0.0 : m_pile.GetVal();
        r->distance = m_levelDist.GetVal();
    } else {
        if (m_poleDist.IsNull())
            return InputError(u"距離を入力してください。", IDC_XSEC_POLE_DIST), false;
        if (m_poleHeight.IsNull())
            return InputError(u"比高を入力してください。", IDC_XSEC_POLE_HEIGHT), false;
        r->height = m_poleHeight.GetVal();
        r->pileLength = 0.0;
        r->distance = m_poleDist.GetVal();
    }
    return true;
}

void ObservationScreen::Record() {
    XsecObsRecord r;
    r.kind = kXsecKindObs;
    if (!Validate(&r))
        return;
    const CString tpName = m_tpName.GetVal();
    if (IsDlgButtonChecked(IDC_XSEC_TP) && !tpName.IsEmpty()) {
        r.tp = 1;
        Copy(r.tpName, tpName);
    }
    Copy(r.memo, m_memo.GetVal());
    r.continuous = IsDlgButtonChecked(IDC_XSEC_CONTINUOUS) ? 1 : 0;
    r.auxiliary = IsDlgButtonChecked(IDC_XSEC_AUX) ? 1 : 0;
    r.connect = IsDlgButtonChecked(IDC_XSEC_CONNECT_FLAG) ? 1 : 0;
    r.side = IsDlgButtonChecked(IDC_XSEC_RIGHT) ? 1 : 0;
    // A refused write has shown its box; the point stays on screen with its values, its slot
    // free, so that nothing after it is stored out of place.
    if (Program().work.WritePoint(m_index, r) != 0)
        return;
    WidthCheck(false);
    ++m_index;
    if (m_index <= kXsecMaxPoints) {
        ShowPoint();
        return;
    }
    TMessageBox(u"最大点数を観測しました。", u"確認", MB_ICONEXCLAMATION);
    XsecNextSetup();
}

void ObservationScreen::WidthCheck(bool entry) {
    if (entry) {
        m_widthResult = 0;
        m_widths = ReadWidths();
    }
    int result = 0;
    if (m_widths.check) {
        formkit::ReportsHeld computing;
        if (OsrvKsncal(Program().work.workNo()) >= 1) {
            XsecConnPoint p;
            for (int rc = OsrvKsnfindfirst(0, &p); rc == 0; rc = OsrvKsnfindnext(&p)) {
                const double d = p.crossDistance;
                if (d < 0 && m_widths.left > 0 && -d > m_widths.left)
                    result |= 1;
                if (d >= 0 && m_widths.right > 0 && d > m_widths.right)
                    result |= 2;
            }
        }
    }
    if (result == m_widthResult)
        return;
    m_widthResult = result;
    static constexpr const char16_t* kEntry[] = {nullptr, u"左側の\n観測幅を超えています。",
                                                 u"右側の\n観測幅を超えています。",
                                                 u"右側と左側の\n観測幅を超えています。"};
    static constexpr const char16_t* kNew[] = {nullptr, u"左側の\n観測幅を超えました。",
                                               u"右側の\n観測幅を超えました。",
                                               u"右側と左側の\n観測幅を超えました。"};
    if (result != 0)
        TMessageBox(entry ? kEntry[result] : kNew[result], u"観測幅チェック", MB_ICONASTERISK);
}

void ObservationScreen::On1112() {
    TSLINKStopDist();
    m_page = 1 - m_page;
    Buttons();
}

void ObservationScreen::On1113() {
    TSLINKStopDist();
    if (m_page == 0) {
        XsecNextSetup();
        return;
    }
    bool ok = false;
    {
        formkit::KeyboardHeld held;
        WidthsScreen widths(this);
        ok = widths.DoModal() == IDOK;
    }
    if (ok)
        WidthCheck(true);
}

void ObservationScreen::On1114() {
    TSLINKStopDist();
    if (m_page == 1) {
        if (m_setupMethod == kXsecTsIndirect)
            BacksightCheck();
        return;
    }
    int chosen = m_index;
    bool picked = false;
    {
        formkit::KeyboardHeld held;
        picked = RunPointSearch(this, &chosen);
    }
    if (!picked)
        return;
    m_index = std::clamp(chosen, 1, kXsecMaxPoints);
    ShowPoint();
}

void ObservationScreen::On1115() {
    TSLINKStopDist();
    if (m_page == 1)
        return;
    formkit::KeyboardHeld held;
    FigureScreen figure(Program().work.workNo(), this);
    figure.DoModal();
}

void ObservationScreen::On1116() {
    TSLINKStopDist();
    if (m_page == 1) {
        Insert();
        return;
    }
    if (m_index <= 1) {
        XsecShowScreen(IDD_XSEC_SETUP);
        return;
    }
    --m_index;
    ShowPoint();
}

void ObservationScreen::On1117() {
    TSLINKStopDist();
    if (m_page == 0) {
        Record();
        return;
    }
    Delete();
}

void ObservationScreen::Insert() {
    if (TMessageBox(u"現在の観測点データの前にデータを挿入します。\nよろしいですか？", u"確認",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    Program().work.InsertBefore(m_index);
    ShowPoint();
}

void ObservationScreen::Delete() {
    if (m_stored &&
        TMessageBox(
            u"現在の観測点データを削除します。\n削除後は、データを戻す事はできません。\nよろしいですか？",
            u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    Program().work.DeletePoint(m_index);
    ShowPoint();
}

void ObservationScreen::BacksightCheck() {
    XsecObsRecord r;
    Program().work.ReadPoint(0, &r);
    const XsecSetupRecord s = AsSetup(r);
    const int savedH = TSLINKGetAngleData(1), savedV = TSLINKGetAngleData(3);
    TSLINKRotateAngle(XsecArcSeconds(s.horizontal), TSLINKXchgV0Dir(XsecArcSeconds(s.vertical)));
    if (TMessageBox(u"後視点方向のチェックを完了後、\n[OK]ボタンを押してください。\n元の方向へ旋回します。",
                    u"後視点方向チェック", MB_OKCANCEL | MB_ICONASTERISK) == IDOK)
        TSLINKRotateAngle(savedH, TSLINKXchgV0Dir(savedV));
}

} // namespace olza::xsecobs
