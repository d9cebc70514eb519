/*
 * Finds the height of the station from one sighting of a point whose height is known, and stores
 * it as the elevation of a point the user picks. The fields start from the stored work record and
 * are then changed by typing or by instrument events, and each such change runs the same
 * computation again, which empties the result while an input is missing. Registering checks the
 * inputs, writes the point list, then the work record, and only then asks the program to end. The
 * distance measurement is stopped on each way out by button.
 */
#include "programs/stationcalc/elevation_screen.h"

#include "programs/stationcalc/program.h"
#include "programs/stationcalc/station_math.h"
#include "programs/stationcalc/station_work.h"
#include "programs/stationcalc/stationcalc_resource.h"

#include "common/shell_messages.h"
#include "libs/formkit/height_history.h"
#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "programs/stationcalc/shared_settings.h"

#include <algorithm>
#include <optional>

namespace olza::stationcalc {

namespace {} // namespace

// The range entry takes every id between its two ends, so the numbering of these controls in the
// resource header matters. The target height is a combo box with its own notification and needs a
// separate entry.
BEGIN_MESSAGE_MAP(ElevationScreen, ModelessScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_STATION_ELEVATION, IDC_STATION_EL_NAME, OnFieldLeft)
ON_CBN_KILLFOCUS(IDC_STATION_EL_TH, OnHeightLeft)
ON_BN_CLICKED(IDC_STATION_NEXT, OnRegister)
ON_BN_CLICKED(IDC_STATION_PREVIOUS, OnPrevious)
ON_BN_CLICKED(IDC_STATION_END, OnEnd)
END_MESSAGE_MAP()

ElevationScreen::ElevationScreen() : ModelessScreen(IDD_STATION_ELEVATION) {}

// Links the fields before filling them, and computes last, so that a record stored earlier reopens
// with its result already shown.
BOOL ElevationScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    const StationWork& w = StationWork::Get();
    SetText(IDC_STATION_TITLE, w.part().text);
    LinkEdit(m_elevation, IDC_STATION_ELEVATION, records::kStationNone, -9999.999, 9999.999, 3, 1);
    LinkEdit(m_ih, IDC_STATION_EL_IH, records::kStationNone, 0.0, 9.999, 3, 1);
    LinkCombo(m_th, IDC_STATION_EL_TH, records::kStationNone, -9.999, 99.999, 3, 1);
    LinkEdit(m_va, IDC_STATION_EL_VA, records::kStationNone, 4, 0, 3);
    LinkEdit(m_sd, IDC_STATION_EL_SD, records::kStationNone, 0.0, 9999.999, 3, 1);
    LinkEdits(m_no, IDC_STATION_EL_NO, m_name, IDC_STATION_EL_NAME);
    formkit::FillHeightHistory(m_th);
    m_state = 0;
    if (TSLINKGetAngleFace() == 1)
        TSLINKReverseVAngle();
    const ElevationObservation& e = w.elevation();
    m_elevation.SetVal(e.knownElevation);
    m_va.SetVal(e.verticalAngle);
    m_sd.SetVal(e.slopeDistance);
    m_th.SetVal(e.targetHeight);
    const StationRegistration& r = w.registration();
    m_ih.SetVal(r.instrumentHeight);
    m_no.SetPno(r.pointNo);
    if (r.pointNo != records::kStationNoPoint)
        m_name.SetInfo(r.pointName, m_no.GetZADDR());
    Compute();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// The vertical angle goes in as seconds, unlike the packed value that is stored. The return value
// is the computed z itself, not the three-decimal text on the screen.
double ElevationScreen::Compute() {
    if (m_elevation.IsNull() || m_ih.IsNull() || m_th.IsNull() || m_va.IsNull() || m_sd.IsNull()) {
        SetText(IDC_STATION_EL_Z, u"");
        return records::kStationNone;
    }
    const double z = StationElevation(StationWork::Get().rounding, m_elevation.GetVal(), m_ih.GetVal(),
                                      m_th.GetVal(), m_va.GetSec(), m_sd.GetVal());
    SetText(IDC_STATION_EL_Z, format(u"%.3f", z));
    return z;
}

void ElevationScreen::TakeVertical() {
    m_va.SetSec(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
}

// m_state holds which of codes 40 and 41 came last, so that an arriving distance (22) knows
// whether the angle is still wanted. Code 41 with an empty distance starts a measurement and
// leaves; the following 22 stores the distance, stops measuring, reads the angle and computes.
// With a distance already there, 41 reads the angle at once. After 40, distances just keep
// updating the result.
LRESULT ElevationScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    switch (code) {
    case 22:
        m_sd.SetVal(TSLINKGetDistData(4));
        if (m_state == 41) {
            TSLINKStopDist();
            TakeVertical();
        }
        Compute();
        break;
    case 40:
        m_state = 40;
        TSLINKStartDist();
        break;
    case 41:
        m_state = 41;
        TSLINKStopDist();
        if (m_sd.IsNull()) {
            TSLINKStartDist();
        } else {
            TakeVertical();
            Compute();
        }
        break;
    case 42:
        TSLINKStopDist();
        TakeVertical();
        Compute();
        break;
    default:
        break;
    }
    return 0;
}

void ElevationScreen::OnFieldLeft(UINT id) {
    if (id == IDC_STATION_EL_NAME && m_name.EnterFocus() != 0)
        m_no.PutPnonm();
    Compute();
}

void ElevationScreen::OnHeightLeft() {
    Compute();
}

// The caller passes the emptiness because CWnd has no test for it. Chained with ||, the calls stop
// at the first missing field, so the user sees one message and the focus lands on that field.
bool ElevationScreen::Required(CWnd& field, bool empty, const char16_t* text) {
    if (!empty)
        return true;
    Box(text, u"入力エラー", MB_ICONHAND);
    field.SetFocus();
    return false;
}

void ElevationScreen::OnRegister() {
    TSLINKStopDist();
    if (!Required(m_elevation, m_elevation.IsNull(), u"標高を入力してください。") ||
        !Required(m_ih, m_ih.IsNull(), u"器械高を入力してください。") ||
        !Required(m_th, m_th.IsNull(), u"目標高を入力してください。"))
        return;
    // The target height is remembered before the angle and distance are checked, so it is kept
    // even if the user still has to measure those.
    SetAppJkn(kShared, u"Fs", format(u"%.3f", m_th.GetVal()).c_str());
    formkit::SaveHeightHistory(m_th);
    if (!Required(m_va, m_va.IsNull(), u"鉛直角を計測してください。") ||
        !Required(m_sd, m_sd.IsNull(), u"距離を計測してください。"))
        return;
    int number = 0;
    CString typed;
    if (m_no.ReadPnonm(&number, &typed) != 0) {
        Box(u"登録点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    // Every input was checked above, so this cannot return the none value, which must not reach
    // the point list as an elevation.
    const double z = Compute();
    StationWork& w = StationWork::Get();
    // The name goes in with the elevation: a declined overwrite keeps the point, name and all,
    // and is said as such, not as a failed write. The list's own refusal has said why.
    if (const int stored = pointstore::put_point(number, typed.GetString(), {std::nullopt, z}); stored < 0) {
        if (stored != -1)
            pointstore::tell_point_not_stored(GetSafeHwnd(), number, stored);
        m_no.SetFocusPnonm();
        return;
    }
    // The point list has already been written here; if the work record is refused below, the point
    // keeps its new elevation and a second try writes it again.
    StationRegistration r;
    r.instrumentHeight = m_ih.GetVal();
    r.pointNo = number;
    const std::u16string name = m_name.GetPnm().GetString();
    // Copies one character fewer than kStationNameChars, leaving room for the terminating zero.
    std::copy_n(name.begin(), std::min<size_t>(name.size(), records::kStationNameChars - 1), r.pointName);
    // The store reports a refused write; the screen then stays with its values.
    if (!w.SaveElevation({m_elevation.GetVal(), m_va.GetVal(), m_sd.GetVal(), m_th.GetVal()}) ||
        !w.SaveRegistration(r))
        return;
    TSLINKPlaySound(1);
    StationProgram::Get().RequestEnd();
}

// Leaves for the menu without saving what is on the screen.
void ElevationScreen::OnPrevious() {
    TSLINKStopDist();
    StationProgram::Get().ShowScreen(IDD_STATION_MENU);
}

void ElevationScreen::OnEnd() {
    TSLINKStopDist();
    StationProgram::Get().RequestEnd();
}

} // namespace olza::stationcalc
