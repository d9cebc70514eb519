#include "plugins/satplot/known_point_form.h"

#include "plugins/satplot/geodesy_labels.h"
#include "plugins/satplot/gnss_calls.h"
#include "plugins/satplot/map_place.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/point_prompt_dialog.h"
#include "plugins/satplot/satplot_resource.h"

#include "common/cad_contract.h"
#include "common/records/table_records.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/prefstore/prefstore.h"
#include "outside/beeper/beeper.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/styles.h"

namespace olza::satplot {
namespace {

constexpr double kNoValue = 999999999.0;
constexpr int kNoInt = 999999999;

bool empty(double v) {
    return v > 999999998.0;
}

} // namespace

BEGIN_MESSAGE_MAP(KnownPointForm, TDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

KnownPointForm::KnownPointForm(UINT id, CWnd* owner) : TDialog(id, owner) {}

BOOL KnownPointForm::OnInitDialog() {
    TDialog::OnInitDialog();
    PlaceOverMap(*this);
    m_heightKind = 1;
    SendDlgItemMessage(IDC_GS_INPUT_METHOD, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"平面直角座標"));
    SendDlgItemMessage(IDC_GS_INPUT_METHOD, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"緯度・経度"));
    LinkEdit(m_x, IDC_GS_X, kNoValue, -9999999.9999, 99999999.9999, 3, 8);
    LinkEdit(m_y, IDC_GS_Y, kNoValue, -9999999.9999, 99999999.9999, 3, 8);
    LinkEdit(m_elevation, IDC_GS_ELEVATION, kNoValue, -999.999, 9999.999, 3, 4);
    LinkEdit(m_latD, IDC_GS_LAT_D, kNoInt, 0, 90, 2);
    LinkEdit(m_latM, IDC_GS_LAT_M, kNoInt, 0, 59, 2);
    LinkEdit(m_latS, IDC_GS_LAT_S, kNoValue, 0.0, 99.99999, 5, 2);
    LinkEdit(m_lonD, IDC_GS_LON_D, kNoInt, 0, 180, 3);
    LinkEdit(m_lonM, IDC_GS_LON_M, kNoInt, 0, 59, 2);
    LinkEdit(m_lonS, IDC_GS_LON_S, kNoValue, 0.0, 99.99999, 5, 2);
    LinkEdit(m_height, IDC_GS_HEIGHT, kNoValue, -999.999, 9999.999, 3, 4);
    if (GetDlgItem(IDC_GS_DATUM) != nullptr)
        ShowGeodesyLabels(this, m_datum, m_geoid);
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    return TRUE;
}

int KnownPointForm::InputMethod() const {
    return static_cast<int>(::SendMessage(::GetDlgItem(m_hWnd, IDC_GS_INPUT_METHOD), CB_GETCURSEL, 0, 0)) == 1
               ? 1
               : 0;
}

void KnownPointForm::ClearFields() {
    for (TEditDbl* f : {&m_x, &m_y, &m_elevation, &m_latS, &m_lonS, &m_height})
        f->SetVal(kNoValue);
    for (TEditInt* f : {&m_latD, &m_latM, &m_lonD, &m_lonM})
        f->SetVal(kNoInt);
}

void KnownPointForm::ShowPoint(const KnownPoint& p) {
    const Geodesy g = settings_geodesy();
    KnownPoint plane = ToPlane(g, p);
    if (p.kind == 0 || p.kind == 1) {
        const KnownPoint geo = ToGeodetic(g, p);
        const double n = GeoidHeight(geo.first, geo.second);
        if (n < kNoGeoid)
            plane.height -= n;
    }
    m_x.SetVal(plane.first);
    m_y.SetVal(plane.second);
    m_elevation.SetVal(plane.height);

    KnownPoint geo = ToGeodetic(g, p);
    const double n = GeoidHeight(geo.first, geo.second);
    const bool applied = n < kNoGeoid;
    if (p.kind == 2 && applied)
        geo.height += n;
    const Dms lat = SplitDegrees(geo.first), lon = SplitDegrees(geo.second);
    m_latD.SetVal(lat.degrees);
    m_latM.SetVal(lat.minutes);
    m_latS.SetVal(lat.seconds);
    m_lonD.SetVal(lon.degrees);
    m_lonM.SetVal(lon.minutes);
    m_lonS.SetVal(lon.seconds);
    m_height.SetVal(m_heightKind == 1 || !applied ? geo.height : geo.height - n);
}

bool KnownPointForm::ReadEntry(KnownPoint* out) {
    bool complete = false;
    if (InputMethod() == 1) {
        const int ld = m_latD.GetVal(), lm = m_latM.GetVal(), od = m_lonD.GetVal(), om = m_lonM.GetVal();
        const double ls = m_latS.GetVal(), os = m_lonS.GetVal(), h = m_height.GetVal();
        complete = ld != kNoInt && lm != kNoInt && od != kNoInt && om != kNoInt && !empty(ls) && !empty(os) &&
                   !empty(h);
        if (complete) {
            *out = {0, JoinDegrees(ld, lm, ls), JoinDegrees(od, om, os), h};
            if (m_heightKind == 0) {
                const double n = GeoidHeight(out->first, out->second);
                if (n < kNoGeoid)
                    out->height += n;
            }
        }
    } else {
        const double x = m_x.GetVal(), y = m_y.GetVal(), e = m_elevation.GetVal();
        complete = !empty(x) && !empty(y) && !empty(e);
        if (complete)
            *out = {2, x, y, e};
    }
    if (!complete)
        TMessageBox(u"既知点情報を入力してください。", u"エラー", MB_ICONHAND);
    return complete;
}

void KnownPointForm::ApplyInputMethod() {
    const bool latitude = InputMethod() == 1;
    for (int id : {IDC_GS_X, IDC_GS_Y, IDC_GS_ELEVATION})
        GetDlgItem(id)->ShowWindow(latitude ? SW_HIDE : SW_SHOW);
    for (int id = IDC_GS_LAT_D; id <= IDC_GS_HEIGHT; ++id)
        GetDlgItem(id)->ShowWindow(latitude ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_GS_LABEL_1, latitude ? u"緯度" : u"Ｘ");
    SetDlgItemText(IDC_GS_LABEL_2, latitude ? u"経度" : u"Ｙ");
    SetDlgItemText(IDC_GS_LABEL_3, latitude ? u"楕円体高" : u"標高");
    GetDlgItem(IDC_GS_HEIGHT_KIND)->ShowWindow(latitude && plugin().geoid != 0 ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_GS_HEIGHT_KIND, m_heightKind == 1 ? u"楕円体高" : u"標高");
    plugin().inputMethod = latitude ? 1 : 0;
    SetAppJkn(records::kTableProgram, u"HeiInpMode", latitude ? u"1" : u"0");
    GetDlgItem(latitude ? IDC_GS_LAT_D : IDC_GS_X)->SetFocus();
}

void KnownPointForm::FlipHeightKind() {
    m_heightKind = m_heightKind == 1 ? 0 : 1;
    SetDlgItemText(IDC_GS_HEIGHT_KIND, m_heightKind == 1 ? u"楕円体高" : u"標高");
    m_height.SetFocus();
}

void KnownPointForm::EnableByLink(int id) {
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(Gnss().getConnect() == 1);
}

bool KnownPointForm::PositionKnown() {
    return plugin().positionSeen != 0;
}

BOOL KnownPointForm::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCadPick:
        if (IsWindowVisible())
            Pick();
        return TRUE;
    case IDC_GS_INPUT_METHOD:
        if (HIWORD(wParam) == CBN_SELCHANGE)
            ApplyInputMethod();
        return TRUE;
    case IDC_GS_HEIGHT_KIND:
        if (HIWORD(wParam) == BN_CLICKED)
            FlipHeightKind();
        return TRUE;
    default:
        return TDialog::OnCommand(wParam, lParam);
    }
}

void KnownPointForm::Pick() {
    int32_t count = 0, id = 0;
    MapPntRec p{};
    if (MapWin_GetPicCnt(&count) != 0 || count < 1 || MapWin_GetPicIdxId(0, &id) != 0 ||
        MapdbPnt_Get(id, &p) != 0)
        return;
    ShowPoint({2, p.x, p.y, p.zKnown != 0 ? p.z : 0.0});
    SoundBeep(1, 0);
    MapdbTmp_DelAll();
    MapWin_ClrSelId();
}

void KnownPointForm::OnActivate(UINT state, CWnd*, BOOL) {
    if (state != WA_INACTIVE && IsWindowVisible()) {
        MapWin_EvtWnd(this);
        MapWin_SetPicEvt(kCadPick, 0, 1, 1);
    }
}

void KnownPointForm::OnDestroy() {
    ClearMapPicks();
    TDialog::OnDestroy();
}

} // namespace olza::satplot
