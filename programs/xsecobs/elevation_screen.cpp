/*
 * Leads the surveyor through bench mark, point and result, with all inputs kept in one set of
 * fields that Layout shows or hides by step. OnNext drives the path: it checks the current step,
 * advances, computes on reaching step 3 and completes from there. A recorded measurement posts
 * WM_XSECRECORD to this screen and takes that same path. m_step and the record's sighted flag
 * decide which fields are shown, required and read, so Layout must follow a change of either. The
 * result is posted to the owner, which reads the heights from this screen's copy of the record.
 */
#include "programs/xsecobs/elevation_screen.h"

#include "programs/xsecobs/elevation.h"
#include "programs/xsecobs/measure_events.h"
#include "programs/xsecobs/program.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "common/shell_messages.h"
#include "libs/formkit/height_history.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/queue.h"

#include <algorithm>
#include <vector>

namespace olza::xsecobs {

using namespace records;

namespace {

// What a step shows: the group caption, the four rows' labels and units, the instruction and
// the captions of 1114, 1116 and 1117.
struct StepLook {
    const char16_t* group;
    const char16_t* labels[4];
    const char16_t* units[4];
    const char16_t* note;
    const char16_t *mode, *back, *next;
};

// Step 1 has no mode and no way back, so those two captions are empty.
constexpr StepLook kBenchMark{u"既知標高点を観測",
                              {u"杭標高", u"目標高", u"鉛直角", u"斜距離"},
                              {u"m", u"m", u"", u"m"},
                              u"既知標高点を視準して[REC]キーを\n押してください。",
                              u"",
                              u"",
                              u"次へ>"};
constexpr StepLook kPointSighted{u"標高算出点を観測",
                                 {u"目標高", u"杭長", u"鉛直角", u"斜距離"},
                                 {u"m", u"m", u"", u"m"},
                                 u"算出標高点を視準して[REC]キーを\n押してください。",
                                 u"直接設置",
                                 u"<前へ",
                                 u"次へ>"};
// Standing on the point needs two inputs; the empty labels and units clear the texts of the lower
// rows left by another step.
constexpr StepLook kStoodOn{u"器械設置情報を入力",
                            {u"器械高", u"杭長", u"", u""},
                            {u"m", u"m", u"", u""},
                            u"器械高、杭長を入力して[次へ>]\nボタンを押します。",
                            u"間接設置",
                            u"<前へ",
                            u"次へ>"};
constexpr StepLook kResult{u"標高算出結果",
                           {u"地盤高", u"杭標高", u"", u""},
                           {u"m", u"m", u"", u""},
                           u"算出した標高を採用するときは、\n[完了]ボタンを押します。",
                           u"",
                           u"<前へ",
                           u"完了"};

// Labels and units are indexed by row, in the same order as the arrays in StepLook.
constexpr int kLabels[] = {IDC_XSEC_ELEV_LABEL1, IDC_XSEC_ELEV_LABEL2, IDC_XSEC_ELEV_LABEL3,
                           IDC_XSEC_ELEV_LABEL4};
constexpr int kUnits[] = {IDC_XSEC_ELEV_UNIT1, IDC_XSEC_ELEV_UNIT2, IDC_XSEC_ELEV_UNIT3, IDC_XSEC_ELEV_UNIT4};
// Holds every input and output field of all steps. Layout hides the ones from this list that the
// step does not use, so a new field must be added here or it stays visible in the wrong step.
constexpr int kFields[] = {IDC_XSEC_ELEV_BM,         IDC_XSEC_ELEV_BM_TARGET, IDC_XSEC_ELEV_BM_VA,
                           IDC_XSEC_ELEV_BM_SD,      IDC_XSEC_ELEV_TARGET,    IDC_XSEC_ELEV_IH,
                           IDC_XSEC_ELEV_PILE,       IDC_XSEC_ELEV_VA,        IDC_XSEC_ELEV_SD,
                           IDC_XSEC_ELEV_GROUND_OUT, IDC_XSEC_ELEV_PILE_OUT};

// A field is missing if it is null or if XsecHas rejects its value; either one stops the step.
template <typename Field>
bool Missing(Field& f) {
    const double v = f.GetVal();
    return f.IsNull() || !XsecHas(v);
}

} // namespace

BEGIN_MESSAGE_MAP(ElevationScreen, XsecScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrument)
ON_MESSAGE(WM_XSECRECORD, OnRecord)
ON_BN_CLICKED(IDC_XSEC_B1112, OnEnd)
ON_BN_CLICKED(IDC_XSEC_B1114, OnMode)
ON_BN_CLICKED(IDC_XSEC_B1116, OnBack)
ON_BN_CLICKED(IDC_XSEC_B1117, OnNext)
END_MESSAGE_MAP()

ElevationScreen::ElevationScreen(const XsecKnownPoint& point, CWnd* owner)
    : XsecScreen(IDD_XSEC_ELEVATION), m_owner(owner), m_rec(point) {}

BOOL ElevationScreen::OnInitDialog() {
    XsecScreen::OnInitDialog();
    SetCaption(IDC_XSEC_TITLE, Program().title);
    // The work's last target height is the starting value for both the bench mark and the point.
    const double target = Program().work.lastTarget();
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    LinkEdit(m_bm, IDC_XSEC_ELEV_BM, kXsecNone, kLowestHeight, kHighestHeight, 3, 4);
    LinkCombo(m_bmTarget, IDC_XSEC_ELEV_BM_TARGET, target, -9.999, 99.999, 3, 2);
    formkit::FillHeightHistory(m_bmTarget);
    LinkEdit(m_bmVa, IDC_XSEC_ELEV_BM_VA, kXsecNone, 4, rounding, 8);
    LinkEdit(m_bmSd, IDC_XSEC_ELEV_BM_SD, kXsecNone, 0, 9999.999, 3, 4);
    LinkCombo(m_target, IDC_XSEC_ELEV_TARGET, target, -9.999, 99.999, 3, 2);
    formkit::FillHeightHistory(m_target);
    LinkEdit(m_ih, IDC_XSEC_ELEV_IH, kXsecNone, 0, 9.999, 3, 1);
    // Pile length starts at 0.0 rather than kXsecNone, so a point without one needs no typing.
    LinkEdit(m_pile, IDC_XSEC_ELEV_PILE, 0.0, -9.999, 9.999, 3, 1);
    LinkEdit(m_va, IDC_XSEC_ELEV_VA, kXsecNone, 4, rounding, 8);
    LinkEdit(m_sd, IDC_XSEC_ELEV_SD, kXsecNone, 0, 9999.999, 3, 4);
    // An earlier observation of this point is shown again.
    if (m_rec.fromElevationObs == 1) {
        m_bm.SetVal(m_rec.bmElevation);
        m_bmTarget.SetVal(m_rec.bmTargetHeight);
        m_bmVa.SetVal(m_rec.bmVertical);
        m_bmSd.SetVal(m_rec.bmSlope);
        m_pile.SetVal(m_rec.pileLength);
        // The record has one height for both modes: the target height if sighted, the instrument
        // height if stood on. The flag must therefore be read before choosing the field.
        if (Sighted()) {
            m_target.SetVal(m_rec.height);
            m_va.SetVal(m_rec.vertical);
            m_sd.SetVal(m_rec.slope);
        } else {
            m_ih.SetVal(m_rec.height);
        }
    }
    m_step = 1;
    m_trigger = 0;
    Layout();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ElevationScreen::BeforeDestroy() {
    formkit::SaveHeightHistory(m_bmTarget);
}

// Rebuilds the whole look from m_step and the mode without touching the values, so inputs survive
// moving back, forward or between modes.
void ElevationScreen::Layout() {
    const StepLook& look = m_step == 1   ? kBenchMark
                           : m_step == 3 ? kResult
                           : Sighted()   ? kPointSighted
                                         : kStoodOn;
    SetCaption(IDC_XSEC_ELEV_GROUP, look.group);
    for (int row = 0; row < 4; ++row) {
        SetCaption(kLabels[row], look.labels[row]);
        SetCaption(kUnits[row], look.units[row]);
    }
    SetCaption(IDC_XSEC_ELEV_NOTE, look.note);
    SetCaption(IDC_XSEC_B1114, look.mode);
    SetCaption(IDC_XSEC_B1116, look.back);
    SetCaption(IDC_XSEC_B1117, look.next);

    // Collects the step's fields from the top row down, at most four; the first one also receives
    // the focus.
    int shown[4] = {};
    int n = 0;
    if (m_step == 1) {
        for (int id : {IDC_XSEC_ELEV_BM, IDC_XSEC_ELEV_BM_TARGET, IDC_XSEC_ELEV_BM_VA, IDC_XSEC_ELEV_BM_SD})
            shown[n++] = id;
    } else if (m_step == 3) {
        for (int id : {IDC_XSEC_ELEV_GROUND_OUT, IDC_XSEC_ELEV_PILE_OUT})
            shown[n++] = id;
    } else if (Sighted()) {
        for (int id : {IDC_XSEC_ELEV_TARGET, IDC_XSEC_ELEV_PILE, IDC_XSEC_ELEV_VA, IDC_XSEC_ELEV_SD})
            shown[n++] = id;
    } else {
        for (int id : {IDC_XSEC_ELEV_IH, IDC_XSEC_ELEV_PILE})
            shown[n++] = id;
    }
    // Hide before showing so the focus never rests on a hidden field.
    for (int id : kFields)
        if (std::find(shown, shown + n, id) == shown + n)
            Show(id, false);
    for (int k = 0; k < n; ++k)
        Show(shown[k], true);
    // The result step has no input, so the focus goes to the 完了 button instead of a field.
    GotoDlgCtrl(GetDlgItem(m_step == 3 ? IDC_XSEC_B1117 : shown[0]));
}

// All tests of the step are gathered first, then the first missing input in screen order is
// reported, so the surveyor sees one box at a time. In step 2 the list depends on the mode: four
// inputs when sighted, two when stood on.
bool ElevationScreen::StepComplete() {
    struct Need {
        bool missing;
        int id;
        const char16_t* text;
    };
    std::vector<Need> needs;
    if (m_step == 1) {
        needs = {{Missing(m_bm), IDC_XSEC_ELEV_BM, u"既知杭標高を入力してください。"},
                 {Missing(m_bmTarget), IDC_XSEC_ELEV_BM_TARGET, u"既知点の目標高を入力してください。"},
                 {Missing(m_bmVa), IDC_XSEC_ELEV_BM_VA, u"既知点の鉛直角を入力してください。"},
                 {Missing(m_bmSd), IDC_XSEC_ELEV_BM_SD, u"既知点の斜距離を入力してください。"}};
    } else if (m_step == 2 && Sighted()) {
        needs = {{Missing(m_target), IDC_XSEC_ELEV_TARGET, u"目標高を入力してください。"},
                 {Missing(m_pile), IDC_XSEC_ELEV_PILE, u"杭長を入力してください。"},
                 {Missing(m_va), IDC_XSEC_ELEV_VA, u"鉛直角を入力してください。"},
                 {Missing(m_sd), IDC_XSEC_ELEV_SD, u"斜距離を入力してください。"}};
    } else if (m_step == 2) {
        needs = {{Missing(m_ih), IDC_XSEC_ELEV_IH, u"器械高を入力してください。"},
                 {Missing(m_pile), IDC_XSEC_ELEV_PILE, u"杭長を入力してください。"}};
    }
    for (const Need& n : needs) {
        if (n.missing) {
            InputError(n.text, n.id);
            return false;
        }
    }
    return true;
}

// Relies on StepComplete having passed for steps 1 and 2, as it reads the fields without testing
// them. For example, a bench mark at 100.0 with target 1.5 and a level sight gives an axis of
// 101.5; standing on the point with instrument height 1.4 and pile length 0.1 then gives ground
// 100.0 and pile elevation 100.1.
void ElevationScreen::Compute() {
    ElevationInputs in;
    in.bmElevation = m_bm.GetVal();
    in.bmTarget = m_bmTarget.GetVal();
    in.bmVertical = m_bmVa.GetVal();
    in.bmSlope = m_bmSd.GetVal();
    in.sighted = Sighted();
    in.pileLength = m_pile.GetVal();
    in.height = Sighted() ? m_target.GetVal() : m_ih.GetVal();
    // When stood on, the angle and distance stay at 0, and ComputeElevation does not use them.
    if (Sighted()) {
        in.vertical = m_va.GetVal();
        in.slope = m_sd.GetVal();
    }
    const ElevationResult r =
        ComputeElevation(in, TSLINKGetCnfMode(10) == 0, GetIntJkn(u"HigKeta"), GetIntJkn(u"HigHoho"));
    // The copy takes the heights here, before 完了 is pressed; going back and forward again replaces
    // them.
    m_rec.groundHeight = r.ground;
    m_rec.pileElevation = r.pile;
    WCHAR text[128] = {};
    // The text is given three decimals whatever HigKeta says; the record keeps the computed value,
    // not this text.
    Calc_fmpr(r.ground, 0, 3, GetIntJkn(u"HigHoho"), text);
    SetCaption(IDC_XSEC_ELEV_GROUND_OUT, text);
    Calc_fmpr(r.pile, 0, 3, GetIntJkn(u"HigHoho"), text);
    SetCaption(IDC_XSEC_ELEV_PILE_OUT, text);
}

// The heights and the mode are already in the copy from Compute and OnMode; this adds the
// observation behind them. Setting fromElevationObs to 1 is what makes OnInitDialog show these
// inputs again the next time.
void ElevationScreen::Complete() {
    m_rec.fromElevationObs = 1;
    m_rec.bmElevation = m_bm.GetVal();
    m_rec.bmTargetHeight = m_bmTarget.GetVal();
    m_rec.bmVertical = m_bmVa.GetVal();
    m_rec.bmSlope = m_bmSd.GetVal();
    m_rec.pileLength = m_pile.GetVal();
    if (Sighted()) {
        m_rec.height = m_target.GetVal();
        m_rec.vertical = m_va.GetVal();
        m_rec.slope = m_sd.GetVal();
    } else {
        // The record's vertical and slope are left as they were; with the sighted flag off,
        // OnInitDialog does not read them back.
        m_rec.height = m_ih.GetVal();
    }
    Tell(1);
}

void ElevationScreen::Tell(int result) {
    // Posted rather than sent, so the owner acts after this handler has returned. Without an owner
    // window, nothing is told.
    if (m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr)
        ::PostMessage(m_owner->GetSafeHwnd(), WM_XSECRECORD, static_cast<WPARAM>(result), 0);
}

LRESULT ElevationScreen::OnInstrument(WPARAM code, LPARAM) {
    // Only the sightings take the instrument: the bench mark, and the point in mode 1.
    const int c = static_cast<int>(code);
    // In the result step and when standing on the point, events are dropped, so a late reading
    // cannot change inputs already used or hidden.
    if (c == 70 || !(m_step == 1 || (m_step == 2 && Sighted())))
        return 0;
    // Readings go to the fields of the current step, which keeps a sight to the point from
    // overwriting the bench mark's.
    const XsecTsFields fields =
        m_step == 1 ? XsecTsFields{m_bmSd, nullptr, m_bmVa} : XsecTsFields{m_sd, nullptr, m_va};
    // The step changes through a posted message, after this event has been handled. m_trigger is
    // passed by address so that its state carries over from one event to the next.
    if (XsecTsEvent(fields, c, &m_trigger) == XsecMeasure::Record)
        ::PostMessage(GetSafeHwnd(), WM_XSECRECORD, 0, 0);
    return 0;
}

LRESULT ElevationScreen::OnRecord(WPARAM, LPARAM) {
    // A record acts like 次へ, so a missing height or pile length still stops the step with its box.
    OnNext();
    return 0;
}

void ElevationScreen::OnEnd() {
    // Distance measuring is stopped before leaving; the buttons for mode, back and next do the
    // same before they change anything.
    TSLINKStopDist();
    Tell(2);
}

void ElevationScreen::OnMode() {
    TSLINKStopDist();
    if (m_step != 2)
        return;
    // Switches between 1 and 0; any value other than 1 counts as stood on and becomes 1. The pile
    // field serves both modes and keeps its value.
    m_rec.sighted = Sighted() ? 0 : 1;
    Layout();
}

void ElevationScreen::OnBack() {
    TSLINKStopDist();
    // Step 1 is the lowest, so a call there stops the measuring and leaves the step as it is.
    if (m_step > 1) {
        --m_step;
        Layout();
    }
}

void ElevationScreen::OnNext() {
    TSLINKStopDist();
    // The result step ends here, so m_step does not go past 3.
    if (m_step == 3) {
        Complete();
        return;
    }
    if (!StepComplete())
        return;
    // Moving from 1 to 2 just changes the layout; moving from 2 to 3 computes first, so the output
    // fields hold the new heights before Layout shows them.
    if (++m_step == 3)
        Compute();
    Layout();
}

} // namespace olza::xsecobs
