// The resection and the benchmark pages of the station set-up.

#include "shell/tstab/functions/coord_ref_dialog.h"
#include "shell/tstab/functions/stake_calc.h"
#include "shell/tstab/functions/stakeout_resource.h"
#include "shell/tstab/functions/station_pages.h"

#include "common/shell_messages.h"
#include "libs/cogokit/cogokit.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::tstab {
namespace {

// Finds the station from measurements to known points and stores it once the surveyor confirms.
// Both pages are step machines: Layout and PaintContent draw m_step, OnFunction reacts to the page
// buttons, and OnInstrument takes readings, then posts WM_TSPAGE so that OnPageRequest runs
// Advance. The resection alternates point input and sighting (0 to 3 for two points, 0 to 5 for
// three), then comes the benchmark (6, 7) and the orientation of the circle (8). The benchmark
// page has steps 0 and 1. StnInfoDialog's return value decides between storing, going back and
// closing.
constexpr double kNone = 999999999.0;

// Layout hides this whole list before it shows the controls of the current step. A control added
// to a step has to be listed here too, or it stays visible on the steps that follow.
constexpr int kResectControls[] = {IDC_SO_VALUE1, IDC_SO_VALUE2,  IDC_SO_VALUE3,  IDC_SO_VALUE4,
                                   IDC_SO_VALUE5, IDC_SO_CHOICE1, IDC_SO_CHOICE2, IDC_SO_CHOICE3,
                                   IDC_SO_LABEL1, IDC_SO_LABEL2,  IDC_SO_LABEL3,  IDC_SO_LABEL4,
                                   IDC_SO_LABEL5, IDC_SO_LABEL6,  IDC_SO_LABEL7,  IDC_SO_LABEL8};

// The texts of each step, by row (1..5); null rows are empty.
struct StepTexts {
    const char16_t* rows[5];
};
constexpr char16_t kKeysTwo[] = u"[測距]または[REC]キー";
constexpr char16_t kKeysThree[] = u"[REC]キー";

// Step 7 also waits for the instrument but is left out on purpose: its distance goes to
// m_bench.vd, and TakeSighting would turn 7 into index 3, past the end of the three-element
// arrays.
bool is_sighting_step(int step) {
    return step == 1 || step == 3 || step == 5;
}

void show(CWnd* page, int id, bool on) {
    if (CWnd* w = page->GetDlgItem(id))
        w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

} // namespace

// ---- BenchmarkInputs ----

void BenchmarkInputs::Link(TDialog& page, int first) {
    // The three fields take the control ids first, first + 1 and first + 2, so these must be
    // consecutive in the resource. The elevation starts as kNone, no value yet, while both heights
    // start from what is stored.
    StationRecord s{};
    GetStation(&s);
    m_first = first;
    m_benchmark = kNone;
    m_instrumentHeight = s.height;
    m_targetHeight = GetTargetHeight();
    vd = 0.0;
    page.LinkEdit(m_bm, first, m_benchmark, -9999.999, 9999.999, 3, 9);
    page.LinkEdit(m_ih, first + 1, m_instrumentHeight, 0.0, 9.999, 3, 6);
    page.LinkEdit(m_th, first + 2, m_targetHeight, -9.999, 99.999, 3, 7);
}

// Members are assigned after the last check, so a refused input leaves the earlier three values as
// they were.
std::optional<BenchmarkInputs::Missing> BenchmarkInputs::Take() {
    if (m_bm.IsNull())
        return Missing{u"標高を入力してください。", m_first};
    if (m_ih.IsNull())
        return Missing{u"器械高を入力してください。", m_first + 1};
    if (m_th.IsNull())
        return Missing{u"目標高を入力してください。", m_first + 2};
    m_benchmark = m_bm.GetVal();
    m_instrumentHeight = m_ih.GetVal();
    m_targetHeight = m_th.GetVal();
    return std::nullopt;
}

// Meaningful once Take has succeeded and the page has put the measured distance into vd; until
// then m_benchmark is still kNone.
double BenchmarkInputs::StationZ() const {
    return stake::StationZFromBenchmark(m_benchmark, m_targetHeight, m_instrumentHeight, vd);
}

// ---- BenchmarkPage ----

void BenchmarkPage::ClosePage() {
    // Stopped while the window still exists, so that a running measurement does not go on for a
    // page that is gone.
    TSLINKStopDist();
    DestroyWindow();
}

void BenchmarkPage::Restart() {
    m_step = 0;
    m_ave = GetAveCount();
}

// ---- StnResectDialog ----

BEGIN_MESSAGE_MAP(StnResectDialog, BenchmarkPage)
ON_COMMAND_RANGE(IDC_SO_CHOICE1, IDC_SO_CHOICE3, OnOrient)
END_MESSAGE_MAP()

StnResectDialog::StnResectDialog() : BenchmarkPage(IDD_STN_RESECT) {}

BOOL StnResectDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // m_three is not reset here. SetThreePoints has to be called before the window opens, because
    // the prompts, the branch after step 3 and the third orientation button go by it.
    Restart();
    for (NCogoPoint& p : m_known)
        p = {kNone, kNone, stake::kNoReading, NCOGO_XY};
    m_angles = {};
    m_distances = {};
    LinkEdit(m_x, IDC_SO_VALUE1, kNone, stake::kCoordLow, stake::kCoordHigh, 3, 12);
    LinkEdit(m_y, IDC_SO_VALUE2, kNone, stake::kCoordLow, stake::kCoordHigh, 3, 12);
    m_bench.Link(*this, IDC_SO_VALUE3);
    InitFrame({IDC_SO_CHOICE1, IDC_SO_CHOICE2, IDC_SO_CHOICE3});
    Layout();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void StnResectDialog::Layout() {
    for (int id : kResectControls)
        show(this, id, false);
    const bool input = m_step == 0 || m_step == 2 || m_step == 4;
    if (input) {
        for (int id : {IDC_SO_VALUE1, IDC_SO_VALUE2, IDC_SO_LABEL1, IDC_SO_LABEL2})
            show(this, id, true);
        // Input steps 0, 2 and 4 map to points 0, 1 and 2. The fields are refilled from m_known,
        // so going back shows the coordinates accepted earlier; what was typed but not confirmed
        // with the next button is lost.
        const NCogoPoint& p = m_known[static_cast<size_t>(m_step / 2)];
        m_x.SetVal(p.X);
        m_y.SetVal(p.Y);
        m_x.SetFocus();
        SetButtons(u"終了", u"参照", m_step == 0 ? u"" : u"<前へ", u"次へ>");
    } else if (m_step == 6) {
        for (int id : {IDC_SO_VALUE3, IDC_SO_VALUE4, IDC_SO_VALUE5, IDC_SO_LABEL3, IDC_SO_LABEL4,
                       IDC_SO_LABEL5, IDC_SO_LABEL6, IDC_SO_LABEL7, IDC_SO_LABEL8})
            show(this, id, true);
        m_bench.Focus();
        SetButtons(u"終了", u"不要", u"", u"次へ>");
    } else if (m_step == 8) {
        show(this, IDC_SO_CHOICE1, true);
        show(this, IDC_SO_CHOICE2, true);
        show(this, IDC_SO_CHOICE3, m_three != 0);
        if (CWnd* w = GetDlgItem(IDC_SO_CHOICE1))
            w->SetFocus();
        SetButtons(u"終了", u"", u"", u"");
    } else {
        SetButtons(u"終了", u"", u"<前へ", u"");
    }
    Repaint();
}

void StnResectDialog::PaintContent(HDC dc) {
    const char16_t* keys = m_three != 0 ? kKeysThree : kKeysTwo;
    static constexpr StepTexts kTexts[] = {
        {{nullptr, nullptr, nullptr, u"１点目の既知点座標を", u"入力してください。"}},
        {{nullptr, u"１点目既知点を視準後、", nullptr, u"を押してください。", nullptr}},
        {{nullptr, nullptr, nullptr, u"２点目の既知点座標を", u"入力してください。"}},
        {{nullptr, u"２点目既知点を視準後、", nullptr, u"を押してください。", nullptr}},
        {{nullptr, nullptr, nullptr, u"３点目の既知点座標を", u"入力してください。"}},
        {{nullptr, u"３点目既知点を視準後、", nullptr, u"を押してください。", nullptr}},
        {{nullptr, nullptr, nullptr, u"器械点の標高を求めます。", u"既知標高点の情報を入力します。"}},
        {{nullptr, u"既知標高点を視準後、", kKeysTwo, u"を押してください。", nullptr}},
    };
    // Step 8 must return here: kTexts ends with step 7, and the lookup below would read past it.
    if (m_step == 8) {
        DrawRow(dc, 1, u"後視方向の基準点を指示", true);
        return;
    }
    if (m_step == 1 || m_step == 3 || m_step == 5 || m_step == 7)
        FillDisplay(dc);
    const StepTexts& t = kTexts[m_step];
    for (int row = 1; row <= 5; ++row) {
        const char16_t* text = t.rows[row - 1];
        // The key prompt of a sighting step depends on the mode, so it is filled in here instead
        // of in the table. Step 7 keeps its own text because it measures a distance in both modes.
        if (row == 3 && is_sighting_step(m_step))
            text = keys;
        if (text != nullptr)
            DrawRow(dc, row, text);
    }
}

void StnResectDialog::OnFunction(int id) {
    // Done before any button acts, so that a distance still being measured cannot arrive after the
    // step has changed.
    TSLINKStopDist();
    switch (id) {
    case kPageFunc1:
        ClosePage();
        break;
    case kPageFunc2:
        if (m_step == 6) {
            Advance(true);
        } else if (m_step == 0 || m_step == 2 || m_step == 4) {
            double x = 0, y = 0;
            if (PickPoint(&x, &y)) {
                m_x.SetVal(x);
                m_y.SetVal(y);
            }
        }
        break;
    case kPageFunc3:
        if ((m_step >= 1 && m_step <= 5) || m_step == 7)
            Back();
        break;
    case kPageFunc4:
        if (m_step == 0 || m_step == 2 || m_step == 4 || m_step == 6)
            Advance(false);
        break;
    default:
        break;
    }
}

void StnResectDialog::TakeSighting(int ha, double hd) {
    // Steps 1, 3 and 5 give indices 0, 1 and 2. The angle is kept as sixteen times the
    // instrument's reading, a scale that users of m_angles must expect: a reading of 1000 is held
    // as 16000.
    const size_t i = static_cast<size_t>((m_step - 1) / 2);
    m_angles[i] = ha * 16;
    m_distances[i] = hd;
}

void StnResectDialog::OnInstrument(int code, int) {
    // Read once at the start, so the stored sighting and the front point angle set afterwards come
    // from the same reading.
    const int ha = TSLINKGetAngleData(1);
    if (code == 20 || code == 22) {
        TSLINKStopDist();
        if (is_sighting_step(m_step))
            TakeSighting(ha, TSLINKGetDistData(5));
        else if (m_step == 7)
            m_bench.vd = TSLINKGetDistData(6);
        // Posted, not called: Advance may open the modal station page, and this handler finishes
        // first, including the front point angle below.
        if (is_sighting_step(m_step) || m_step == 7)
            PostMessage(WM_TSPAGE, 0, 0);
        TSLINKSetFrontPointAngle(ha, TSLINKGetAngleData(3));
    } else if (code == 40 || code == 41) {
        // The benchmark needs a distance in both modes, the known points just in the two-point
        // mode. With three points the angle is enough, so code 41 takes it at once with distance 0
        // and moves on without a measurement.
        if (m_step == 7 || (is_sighting_step(m_step) && m_three == 0)) {
            TSLINKStartDistWithAve(m_ave);
        } else if (is_sighting_step(m_step) && code == 41) {
            TakeSighting(ha, 0.0);
            TSLINKPlaySound(0);
            PostMessage(WM_TSPAGE, 0, 0);
            TSLINKSetFrontPointAngle(ha, TSLINKGetAngleData(3));
        }
    }
}

void StnResectDialog::OnPageRequest(int, int) {
    Advance(false);
}

bool StnResectDialog::Resect() {
    const bool three = m_three != 0;
    const auto items = stake::ResectionSightings(m_known, m_angles, m_distances, three);
    NSTNResult result{};
    NSTNResidual residuals[3]{};
    // A non-zero result leaves m_stationX and m_stationY untouched. Advance then keeps its step,
    // so the last point can be sighted again.
    if (NSTNMultiResect(three ? 3 : 2, items.data(), &result, residuals) != 0) {
        // Only the two-point step shows the box inside the instrument keyboard hold.
        constexpr char16_t kText[] = u"計算エラーが発生しました。\n座標を算出できません。";
        if (three)
            TMessageBox(kText, u"エラー", MB_OK | MB_ICONSTOP);
        else
            CalcError(kText);
        return false;
    }
    // Rounded before it is kept, so the station shown, the one stored and the one used for the
    // orientation agree.
    m_stationX = Round3(result.station.X);
    m_stationY = Round3(result.station.Y);
    return true;
}

void StnResectDialog::Confirm(const StationRecord& record, bool withHeight) {
    switch (m_info.ShowStation(record, 1)) {
    case 1:
        // The record is stored before the tab is told about it. The target height is written just
        // when the benchmark was measured; on the skipped path m_bench may hold nothing the
        // surveyor confirmed.
        SetStation(record);
        if (withHeight)
            SetTargetHeight(m_bench.target_height());
        RequestPage(0, 0);
        m_step = 8;
        break;
    case 4:
        m_step = 6;
        break;
    default:
        // The window is destroyed here, so the function returns instead of reaching Layout.
        ClosePage();
        return;
    }
    Layout();
}

void StnResectDialog::Advance(bool skip) {
    switch (m_step) {
    case 0:
    case 2:
    case 4:
        if (m_x.IsNull())
            return InputError(u"X座標を入力してください。", IDC_SO_VALUE1);
        if (m_y.IsNull())
            return InputError(u"Y座標を入力してください。", IDC_SO_VALUE2);
        m_known[static_cast<size_t>(m_step / 2)] = {m_x.GetVal(), m_y.GetVal(), stake::kNoReading, NCOGO_XY};
        ++m_step;
        break;
    case 1:
        m_step = 2;
        break;
    case 3:
        // Two points are complete at step 3, so the result is computed there and steps 4 and 5 are
        // passed over. With three points this waits until step 5.
        if (m_three != 0)
            m_step = 4;
        else if (Resect())
            m_step = 6;
        break;
    case 5:
        if (Resect())
            m_step = 6;
        break;
    case 6:
        // Without a benchmark the stored elevation and instrument height stay, and just X and Y
        // are replaced. Step 7 builds the whole record anew.
        if (skip) {
            StationRecord record{};
            GetStation(&record);
            record.x = m_stationX;
            record.y = m_stationY;
            return Confirm(record, false);
        }
        if (const auto missing = m_bench.Take())
            return InputError(missing->text, missing->control);
        m_step = 7;
        break;
    case 7:
        return Confirm(StationRecord{m_stationX, m_stationY, m_bench.StationZ(), m_bench.instrument_height()},
                       true);
    default:
        return;
    }
    Layout();
}

void StnResectDialog::Back() {
    // Indexed by the current step, giving the input step before it: 3 goes to 2 for the same
    // point, while 4 also goes to 2, past the sighting, so point two is entered and sighted again.
    static constexpr int kBack[] = {0, 0, 0, 2, 2, 4, 6, 6};
    if (m_step >= 1 && m_step <= 7)
        m_step = kBack[m_step];
    Layout();
}

void StnResectDialog::OnOrient(UINT nID) {
    TSLINKStopDist();
    // The button ids must be consecutive, as their offset from the first selects the known point.
    // The current circle reading goes in beside the stored one, since the telescope may have
    // turned since that sighting.
    const size_t i = static_cast<size_t>(nID - IDC_SO_CHOICE1);
    const int reading =
        stake::OrientationReading(m_stationX, m_stationY, m_known[i], m_angles[i], TSLINKGetAngleData(1));
    // Without the azimuth (or a reading) the circle would be oriented on 0: told, and left as
    // it is.
    if (reading < 0)
        return CalcError();
    TSLINKInputHAngle(TSLINKRoundAngle(reading, TSLINKGetCnfMode(11)));
    ClosePage();
}

// ---- StnBmDialog ----

StnBmDialog::StnBmDialog() : BenchmarkPage(IDD_STN_BM) {}

BOOL StnBmDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    Restart();
    m_bench.Link(*this, IDC_SO_VALUE1);
    InitFrame();
    Layout();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void StnBmDialog::Layout() {
    const bool input = m_step == 0;
    ShowControls({IDC_SO_VALUE1, IDC_SO_VALUE2, IDC_SO_VALUE3, IDC_SO_LABEL1, IDC_SO_LABEL2, IDC_SO_LABEL3,
                  IDC_SO_LABEL4, IDC_SO_LABEL5, IDC_SO_LABEL6},
                 input);
    if (input) {
        SetButtons(u"終了", u"", u"", u"次へ>");
        m_bench.Focus();
    } else {
        SetButtons(u"終了", u"", u"<前へ", u"");
    }
    Repaint();
}

void StnBmDialog::PaintContent(HDC dc) {
    if (m_step == 0) {
        DrawRow(dc, 4, u"器械点の標高を求めます。");
        DrawRow(dc, 5, u"既知標高点の情報を入力します。");
        return;
    }
    FillDisplay(dc);
    DrawRow(dc, 2, u"既知標高点を視準後、");
    DrawRow(dc, 3, kKeysTwo);
    DrawRow(dc, 4, u"を押してください。");
}

void StnBmDialog::OnFunction(int id) {
    TSLINKStopDist();
    if (id == kPageFunc1) {
        ClosePage();
    } else if (id == kPageFunc3 && m_step == 1) {
        m_step = 0;
        Layout();
    } else if (id == kPageFunc4 && m_step == 0) {
        Advance();
    }
}

void StnBmDialog::OnInstrument(int code, int) {
    if (code == 20 || code == 22) {
        TSLINKStopDist();
        // A distance that arrives on the input step is dropped; on step 1 the posted message leads
        // to the confirmation in Advance.
        if (m_step == 1) {
            m_bench.vd = TSLINKGetDistData(6);
            PostMessage(WM_TSPAGE, 0, 0);
        }
    } else if ((code == 40 || code == 41) && m_step == 1) {
        TSLINKStartDistWithAve(m_ave);
    }
}

void StnBmDialog::OnPageRequest(int, int) {
    Advance();
}

void StnBmDialog::Advance() {
    if (m_step == 0) {
        if (const auto missing = m_bench.Take())
            return InputError(missing->text, missing->control);
        m_step = 1;
        Layout();
        return;
    }
    // Starts from the stored record so that X and Y survive; this page determines just the
    // elevation and the instrument height.
    StationRecord record{};
    GetStation(&record);
    record.z = m_bench.StationZ();
    record.height = m_bench.instrument_height();
    switch (m_info.ShowStation(record, 2)) {
    case 1:
        SetStation(record);
        SetTargetHeight(m_bench.target_height());
        RequestPage(0, 0);
        ClosePage();
        break;
    case 4:
        m_step = 0;
        Layout();
        break;
    default:
        ClosePage();
        break;
    }
}

} // namespace olza::tstab
