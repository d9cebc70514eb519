/*
 * Shows the computed station, takes an instrument height and a point to register it as, and stores
 * both on request. Opening links the fields, fills them from the last registration and draws the
 * figure; leaving the height field recomputes the shown Z. Registration runs in a fixed order: the
 * fields are checked, the point is put into the coordinate list, and then the work's registration
 * is saved, with a failure at each step keeping the screen open.
 */
#include "programs/stationcalc/result_dialog.h"

#include "programs/stationcalc/residual_dialog.h"
#include "programs/stationcalc/stationcalc_resource.h"

#include "libs/formkit/survey_rounding.h"
#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/tslink/tslink.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

#include <algorithm>
#include <array>
#include <optional>

namespace olza::stationcalc {

namespace {

constexpr int kStationKind = 6, kKnownKind = 2, kRayLine = 101;

} // namespace

BEGIN_MESSAGE_MAP(StationResultDialog, StationScreen)
ON_EN_KILLFOCUS(IDC_STATION_IH, OnHeightLeft)
ON_BN_CLICKED(IDC_STATION_END, OnEnd)
ON_BN_CLICKED(IDC_STATION_PREVIOUS, OnPrevious)
ON_BN_CLICKED(IDC_STATION_DELETE, OnDetails)
ON_BN_CLICKED(IDC_STATION_NEXT, OnRegister)
ON_WM_DESTROY()
END_MESSAGE_MAP()

StationResultDialog::StationResultDialog(CWnd* parent, StationWork& work, const Resection& result)
    : StationScreen(IDD_STATION_RESULT, parent), m_work(work), m_result(result) {}

BOOL StationResultDialog::OnInitDialog() {
    StationScreen::OnInitDialog();
    TSLINKKeybdEnable(0);
    SetText(IDC_STATION_TITLE, m_work.part().text);
    const NSTNResult& s = m_result.station;
    SetText(IDC_STATION_X, CoordText(s.station.X));
    SetText(IDC_STATION_Y, CoordText(s.station.Y));
    SetText(IDC_STATION_SX, SigmaText(s.sd_x));
    SetText(IDC_STATION_SY, SigmaText(s.sd_y));
    SetText(IDC_STATION_Z_SHOWN, u"");
    SetText(IDC_STATION_SZ, u"");
    LinkEdit(m_ih, IDC_STATION_IH, records::kStationNone, 0.0, 9.999, 3, 1);
    LinkEdits(m_no, IDC_STATION_REG_NO, m_name, IDC_STATION_REG_NAME);
    const StationRegistration& r = m_work.registration();
    Enable(IDC_STATION_IH, WithZ());
    // ShowZ reads the height out of m_ih, so the stored value has to be in the field before it
    // runs.
    if (WithZ()) {
        m_ih.SetVal(r.instrumentHeight);
        ShowZ();
    }
    m_no.SetPno(r.pointNo);
    if (r.pointNo != records::kStationNoPoint)
        m_name.SetInfo(r.pointName, m_no.GetZADDR());
    DrawFigure();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void StationResultDialog::DrawFigure() {
    const formkit::RoundingSettings& k = StationWork::Get().rounding;
    KakWin_Crt();
    KakWin_SetBtn(0);
    KakWin_Lnk(GetSafeHwnd(), IDC_STATION_FIGURE, 0, 0);
    KakWin_SclBarDsp(0);
    KakWin_Dsp(0);
    KakWin_PntHanTtl(kStationKind, u"器械点");
    KakWin_PntHanTtl(kKnownKind, u"既知点");
    KakWin_SelPntHan(kStationKind);
    // The station goes in as number 0, which each ray below names as its starting point.
    KakWin_EntPnt(0, 0, u"", m_result.station.station.X, m_result.station.station.Y);
    for (int i = 0; i < m_work.count(); ++i) {
        const int no = m_work.ReadKnownPoint(i).pointNo;
        const int at = JZaSearchNo(no);
        double x = 0, y = 0;
        // JZaHasXY and JZaGetXY answer 0 when the coordinates are there. A point missing from the
        // list or lacking X and Y is left out along with its ray.
        if (at < 0 || JZaHasXY(at) != 0 || JZaGetXY(at, &x, &y) != 0)
            continue;
        KakWin_SelPntHan(kKnownKind);
        KakWin_EntPnt(no, no, KnownPointName(no).c_str(), k.Coord(x), k.Coord(y));
        KakWin_SelLinHan(kRayLine);
        KakWin_EntLin(0, no);
    }
    KakWin_Drw(0);
    KakWin_Dsp(1);
}

// The computed Z lies at the height of the instrument, so the point below it is lower by the
// instrument height: Z 105.250 with 1.500 gives 103.750. An empty field counts as 0.
void StationResultDialog::ShowZ() {
    const double ih = m_ih.IsNull() ? 0.0 : m_ih.GetVal();
    SetText(IDC_STATION_Z_SHOWN,
            CoordText(StationWork::Get().rounding.Height(m_result.station.station.Z - ih)));
    SetText(IDC_STATION_SZ, SigmaText(m_result.station.height_spread));
}

void StationResultDialog::OnHeightLeft() {
    if (WithZ())
        ShowZ();
}

void StationResultDialog::OnDetails() {
    ResidualDialog details(this, m_work, m_result);
    details.DoModal();
}

void StationResultDialog::OnRegister() {
    // Unlike the display, registration does not take an empty height as 0 when a Z was computed.
    if (WithZ() && m_ih.IsNull()) {
        Box(u"器械高を入力してください。", u"入力エラー", MB_ICONHAND);
        m_ih.SetFocus();
        return;
    }
    const double ih = WithZ() ? m_ih.GetVal() : 0.0;
    int number = 0;
    CString typed;
    if (m_no.ReadPnonm(&number, &typed) != 0) {
        Box(u"登録点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    // The name goes in with the coordinates: a declined overwrite keeps the point, name and all.
    const NCogoPoint& p = m_result.station.station;
    // Z starts as nullopt and stays so when none was computed; otherwise it is reduced and rounded
    // the same way as in ShowZ.
    pointstore::PointValues values{std::array{p.X, p.Y}, std::nullopt};
    if (WithZ())
        values.z = StationWork::Get().rounding.Height(p.Z - ih);
    if (const int stored = pointstore::put_point(number, typed.GetString(), values); stored < 0) {
        // Declined (the stored point stays) or failed: said, and no station is registered. The
        // list's own refusal has said why.
        if (stored != -1)
            pointstore::tell_point_not_stored(GetSafeHwnd(), number, stored);
        m_no.SetFocusPnonm();
        return;
    }
    // Saved after the point went in, so the work does not name a point the coordinate list
    // refused.
    StationRegistration r;
    r.instrumentHeight = ih;
    r.pointNo = number;
    const std::u16string name = m_name.GetPnm().GetString();
    // The copy stops one short of the array, leaving room for the terminator.
    std::copy_n(name.begin(), std::min<size_t>(name.size(), records::kStationNameChars - 1), r.pointName);
    // SaveRegistration has already reported a failure, so the screen just stays open.
    if (!m_work.SaveRegistration(r))
        return;
    TSLINKPlaySound(1);
    EndDialog(1);
}

void StationResultDialog::OnDestroy() {
    KakWin_Del();
    TSLINKKeybdEnable(1);
    TDialog::OnDestroy();
}

} // namespace olza::stationcalc
