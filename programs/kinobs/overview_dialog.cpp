/*
 * Draws the work record as a map in a figure window laid over a dialog control, and keeps two
 * display switches in the settings. OnInitDialog restores the switches, creates the figure window
 * with its marker styles and starts a timer; the first tick runs Build, which enters the base
 * stations if asked and then either points or baselines. The redraw button empties the figure and
 * takes the same timer path. A style is selected first and applies to what is entered next, so the
 * order of the calls matters. BuildPoints borrows the work record's loaded observation list and
 * gives it back.
 */
#include "programs/kinobs/overview_dialog.h"

#include "programs/kinobs/confirm_diagram.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/point_helpers.h"
#include "programs/gnss-common/pos_convert.h"

#include "outside/gnsscalc/gnsscalc.h"
#include "outside/resultwin/resultwin.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

#include <map>

namespace olza::kinobs {

namespace {

constexpr UINT_PTR kBuildTimer = 1;
constexpr int kObservedKind = 2;
constexpr int kBaseKind = 10;
constexpr int kDefaultLine = 101;

// An observation's plane position through gnsscalc #5.
void PlaneOf(const records::RtkObsRec& r, double* x, double* y) {
    // Datum and zone are read at each call, so the map follows the present settings; the height
    // result is dropped because the map is flat.
    const auto geo = Settings().Geo();
    double e = 0;
    gc_GnssToPlane(geo.datum, geo.zone, r.latitude, r.longitude, r.height, x, y, &e);
}

// The point number is the key in the figure: KakWin_EntLin joins points by these numbers, so
// observed points are entered before the lines that name them.
void EnterPoint(int32_t number, double x, double y) {
    std::u16string name;
    gnsscommon::GetPointName(number, &name);
    KakWin_EntPnt(number, number, name.c_str(), x, y);
}

} // namespace

BEGIN_MESSAGE_MAP(OverviewDialog, TDialog)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_OVERVIEW_BASES, OnBasesClicked)
ON_BN_CLICKED(IDC_OVERVIEW_REDRAW, OnRedraw)
ON_WM_DESTROY()
END_MESSAGE_MAP()

OverviewDialog::OverviewDialog(CWnd* parent) : TDialog(IDD_OVERVIEW, parent) {}

BOOL OverviewDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    const bool bases = AppInt(kCheckProgram, u"ZenzuKijunDisp", 0) != 0;
    CheckDlgButton(IDC_OVERVIEW_BASES, bases ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_OVERVIEW_RADIAL,
                   AppInt(kCheckProgram, u"ZenzuHoshaDisp", 0) != 0 ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_OVERVIEW_RADIAL)->EnableWindow(bases ? TRUE : FALSE);
    KakWin_Crt();
    KakWin_Lnk(GetSafeHwnd(), IDC_OVERVIEW_AREA, 0, 0);
    int16_t marker = 0;
    if (KakWin_AddPntHan(kObservedKind, 1, 0x0000FF, 8, 0, 1, &marker) == 0)
        KakWin_MvPntStt(marker);
    KakWin_PntHanTtl(kBaseKind, u"基準点");
    KakWin_PntHanTtl(kObservedKind, u"観測点");
    KakWin_SelPntHan(kObservedKind);
    KakWin_SelLinHan(kDefaultLine);
    KakWin_Drw(0);
    KakWin_DrwFlg(1);
    KakWin_Dsp(1);
    SetTimer(kBuildTimer, 5, nullptr);
    return TRUE;
}

void OverviewDialog::OnTimer(UINT_PTR id) {
    if (id != kBuildTimer)
        return;
    // A window timer repeats until it is killed. Stopping it before the build makes it a one-shot;
    // otherwise the map would be built again and again.
    KillTimer(kBuildTimer);
    Build();
}

// Adds to whatever the figure already holds and clears nothing itself; OnRedraw empties the figure
// before its timer leads here.
void OverviewDialog::Build() {
    BeginWaitCursor();
    int16_t green = 0;
    // If the green style cannot be added, lines keep the style selected before.
    if (KakWin_AddLinHan(kDefaultLine, 0, 0, 0, 1, 0x00FF00, &green) == 0)
        KakWin_SelLinHan(green);
    RoverWork& w = Work();
    const bool bases = IsDlgButtonChecked(IDC_OVERVIEW_BASES) == BST_CHECKED;
    // OnInitDialog can leave a ticked radial box disabled when the bases are off, so the tick
    // alone does not decide.
    const bool radial = bases && IsDlgButtonChecked(IDC_OVERVIEW_RADIAL) == BST_CHECKED;
    if (bases) {
        KakWin_SelPntHan(kBaseKind);
        for (int i = 0; i < w.BaseUseCount(); ++i) {
            records::BaseUseRec use;
            if (w.GetBaseUse(i, &use) != 0)
                continue;
            double x = 0, y = 0, e = 0;
            gnsscommon::ToPlaneCoord(Settings().Geo(), gnsscommon::PositionOf(use), &x, &y, &e);
            EnterPoint(use.number, x, y);
        }
        // Back to the observed style, or the points entered next would be drawn as base stations.
        KakWin_SelPntHan(kObservedKind);
    }
    // The job's flag counts only in the VRS program; an RTK run draws points even when it is set.
    if (Program().vrs && w.job.indirect)
        BuildBaselines(radial);
    else
        BuildPoints(radial);
    KakWin_Drw(0);
    KakWin_DrwFlg(1);
    EndWaitCursor();
}

void OverviewDialog::BuildPoints(bool radial) {
    RoverWork& w = Work();
    const int32_t current = w.CurrentBase();
    for (int i = 0; i < w.BaseUseCount(); ++i) {
        records::BaseUseRec use;
        if (w.GetBaseUse(i, &use) != 0)
            continue;
        w.LoadObservations(use.number);
        // Begun anew for each base use, so an attribute line is not carried on from one base's
        // observations to the next.
        AttributeLine attributeLine;
        for (int k = 0; k < w.ObservationCount(); ++k) {
            records::RtkObsRec r;
            if (w.GetObservation(k, &r) != 0)
                continue;
            // New points but the first of a check pair; checks only where they registered.
            const bool drawn = r.kind == 0 ? r.checkStage != 1 : r.inPointList == 1;
            if (!drawn)
                continue;
            double x = 0, y = 0;
            PlaneOf(r, &x, &y);
            EnterPoint(r.point, x, y);
            if (radial)
                KakWin_EntLin(use.number, r.point);
            const bool lineAttribute =
                r.attribute >= 1 && r.attribute != 9999 && gnsscommon::IsFigureKind13(r.attribute) != 0;
            // Add gives the number of the point to join from, or 0 when there is nothing to join.
            if (const int32_t from = attributeLine.Add(r.point, r.attribute, lineAttribute); from != 0)
                KakWin_EntLin(from, r.point);
        }
    }
    // The screens go on with the base station they had.
    if (current != 0)
        w.LoadObservations(current);
}

void OverviewDialog::BuildBaselines(bool radial) {
    RoverWork& w = Work();
    w.RebuildBaselines();
    // Several baselines can share a run, so the base station is looked up once per run; a failed
    // lookup is remembered as 0 and not tried again.
    std::map<int, int32_t> baseOfRun;
    for (int i = 0; i < w.Lines().OutboundCount(); ++i) {
        Baseline b;
        bool found = false;
        if (w.Lines().Get(0, 0, i, &b, &found) != 0 || !found)
            continue;
        for (const BaselineHalf* h : {&b.start, &b.end}) {
            // PlaneOf reads just latitude, longitude and height, so a scratch record with those
            // three filled is enough.
            records::RtkObsRec r;
            r.latitude = h->latitude;
            r.longitude = h->longitude;
            r.height = h->height;
            double x = 0, y = 0;
            PlaneOf(r, &x, &y);
            EnterPoint(h->point, x, y);
        }
        KakWin_EntLin(b.start.point, b.end.point);
        if (!radial)
            continue;
        if (!baseOfRun.contains(b.start.id)) {
            records::ObsRunRec run;
            baseOfRun[b.start.id] = w.GetSessionById(b.start.id, &run) == 0 ? run.baseNumber : 0;
        }
        const int32_t base = baseOfRun[b.start.id];
        KakWin_EntLin(base, b.start.point);
        KakWin_EntLin(base, b.end.point);
    }
}

// Changes the boxes only; the map follows at the next redraw.
void OverviewDialog::OnBasesClicked() {
    const bool bases = IsDlgButtonChecked(IDC_OVERVIEW_BASES) == BST_CHECKED;
    if (!bases)
        CheckDlgButton(IDC_OVERVIEW_RADIAL, BST_UNCHECKED);
    GetDlgItem(IDC_OVERVIEW_RADIAL)->EnableWindow(bases ? TRUE : FALSE);
}

void OverviewDialog::OnRedraw() {
    KakWin_DrwClr();
    KakWin_Drw(1);
    // Setting a timer whose id is still running replaces it, so quick repeated clicks lead to one
    // build.
    SetTimer(kBuildTimer, 5, nullptr);
}

// OnOK leads here too, so both ways out keep the switches.
void OverviewDialog::OnCancel() {
    PutAppInt(kCheckProgram, u"ZenzuKijunDisp",
              IsDlgButtonChecked(IDC_OVERVIEW_BASES) == BST_CHECKED ? 1 : 0);
    PutAppInt(kCheckProgram, u"ZenzuHoshaDisp",
              IsDlgButtonChecked(IDC_OVERVIEW_RADIAL) == BST_CHECKED ? 1 : 0);
    EndDialog(IDCANCEL);
}

void OverviewDialog::OnDestroy() {
    // The timer may still be set if the dialog closes early; it is stopped before the figure it
    // would draw into is deleted.
    KillTimer(kBuildTimer);
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::kinobs
