#include "programs/kinobs/vrp_register_dialog.h"

#include "programs/kinobs/base_start.h"
#include "programs/kinobs/coordinate_kind.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/obs_run.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/message_box.h"
#include "programs/gnss-common/point_helpers.h"

#include "libs/prefstore/prefstore.h"
#include "outside/beeper/beeper.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "outside/mathkit/mathkit.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/controls/button.h"

namespace olza::kinobs {

namespace {

constexpr int kPlaneValues[] = {IDC_VRP_X, IDC_VRP_Y, IDC_VRP_ELEV};
constexpr int kLatLonValues[] = {IDC_VRP_LAT, IDC_VRP_LON, IDC_VRP_HEIGHT};

} // namespace

BEGIN_MESSAGE_MAP(VrpRegisterDialog, TDialog)
ON_CBN_SELCHANGE(IDC_VRP_DISPLAY, OnDisplayChanged)
ON_BN_CLICKED(IDC_VRP_SAVE_POINT, OnSaveClicked)
ON_WM_DESTROY()
END_MESSAGE_MAP()

VrpRegisterDialog::VrpRegisterDialog(CWnd* parent) : TDialog(IDD_VRP_REGISTER, parent) {}

BOOL VrpRegisterDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    MessageBeep(64);
    LinkEdits(m_no, IDC_VRP_NO, m_name, IDC_VRP_NAME);
    int32_t number = 0;
    std::u16string name;
    GetNextPoint(1, &number, &name);
    m_no.SetPnonm(number < 1 ? kNoValue : number, name.c_str());
    CheckDlgButton(IDC_VRP_SAVE_POINT, Settings().saveVirtual ? BST_CHECKED : BST_UNCHECKED);
    m_display.SubclassDlgItem(IDC_VRP_DISPLAY, this);
    m_display.AddString(u"平面直角座標");
    m_display.AddString(u"緯度・経度");
    m_display.SetCurSel(Settings().planeDisplay ? 0 : 1);

    double lat = 0, lon = 0, h = 0;
    if (Link().getBase(&lat, &lon, &h) == 0) {
        const auto geo = Settings().Geo();
        m_haveBase = true;
        gc_GnssToDatum(geo.datum, lat, lon, h, &m_lat, &m_lon, &m_height);
        gc_DatumToPlane(geo.datum, geo.zone, m_lat, m_lon, m_height, &m_x, &m_y, &m_elevation);
        if (Settings().geoid == 1)
            gc_Elevation(m_lat, m_lon, m_height, &m_elevation);
        const int method = GetIntJkn(u"ZhyHoho");
        Calc_marrtn(3, method, &m_x);
        Calc_marrtn(3, method, &m_y);
        Calc_marrtn(3, method, &m_elevation);
        SetDlgItemText(IDC_VRP_X, gnsscommon::FormatFixed(m_x, 3).c_str());
        SetDlgItemText(IDC_VRP_Y, gnsscommon::FormatFixed(m_y, 3).c_str());
        SetDlgItemText(IDC_VRP_ELEV, gnsscommon::FormatFixed(m_elevation, 3).c_str());
        SetDlgItemText(IDC_VRP_HEIGHT, gnsscommon::FormatFixed(m_height, 3).c_str());
        SetDlgItemText(IDC_VRP_LAT, gnsscommon::FormatLatLon(gc_DegToPacked(&m_lat)).c_str());
        SetDlgItemText(IDC_VRP_LON, gnsscommon::FormatLatLon(gc_DegToPacked(&m_lon)).c_str());
    }
    ShowDisplay();
    Link().pauseWin(1);
    return TRUE;
}

void VrpRegisterDialog::ShowDisplay() {
    ShowCoordinateKind(*this, m_display.GetCurSel() != 1, IDC_VRP_LABEL1, kPlaneValues, kLatLonValues);
}

void VrpRegisterDialog::OnDisplayChanged() {
    ShowDisplay();
}

void VrpRegisterDialog::OnSaveClicked() {
    Settings().saveVirtual = IsDlgButtonChecked(IDC_VRP_SAVE_POINT) == BST_CHECKED ? 1 : 0;
}

void VrpRegisterDialog::OnOK() {
    RoverWork& w = Work();
    const int number = m_no.GetPno();
    if (number == kNoValue || number < 1) {
        ShowBox(GetSafeHwnd(), u"登録No/名称を入力してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    if (const int check = w.BaseListCheck(number); check != 0) {
        ShowBox(GetSafeHwnd(),
                check == 1 ? u"基準局データの登録制限数を超えるため登録できません。"
                           : u"指示された登録No/名称は既に使用されています。",
                u"エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    // A work record that holds ten base stations already would keep this one out of its list, and
    // the observations that follow with it: nothing is registered and the screen ends.
    if (w.BaseUseCount() >= kMaxBaseUse) {
        ShowBox(GetSafeHwnd(), kBaseNotTaken, u"エラー", MB_ICONHAND);
        EndDialog(IDCANCEL);
        return;
    }
    const std::u16string name = m_name.GetPnm().GetString();
    records::BaseStationRec base;
    base.number = number;
    base.kind = records::kPosDatum;
    base.a = m_lat;
    base.b = m_lon;
    base.c = m_height;
    base.geoid = records::kNoGeoid;
    double n = 0;
    if (m_haveBase && Settings().geoid == 1 && gc_GeoidHeight(m_lat, m_lon, 0, nullptr, &n) == 0)
        base.geoid = n;
    // The base part first: when it cannot be written nothing else is (the service said why) and
    // the screen stays for another try or Cancel, so that no later point goes under the old base.
    int part = 0;
    if (w.RegisterVirtualBase(base, name, &part) != 0)
        return;
    // The base stays registered; a point the list did not take is said.
    if (IsDlgButtonChecked(IDC_VRP_SAVE_POINT) == BST_CHECKED) {
        gnsscommon::TellPointNotStored(GetSafeHwnd(), number,
                                       gnsscommon::PutPointXYZ(number, name, m_x, m_y, m_elevation));
    } else
        gnsscommon::PutPointName(number, name);
    w.job.chosenBase = w.BaseListAppend(part, number);
    // Observations go only under a base the work record lists, in a run of that base: when
    // either cannot be stored the screen ends rather than store them under the previous run.
    if (w.PutBaseUse(records::BaseUseOf(base)) != 0) {
        ShowBox(GetSafeHwnd(), kBaseNotTaken, u"エラー", MB_ICONHAND);
        EndDialog(IDCANCEL);
        return;
    }
    records::ObsRunRec run = RunFor(base, w.job.indirect ? 3 : 1);
    run.id = static_cast<int16_t>(w.NextId());
    if (w.AddSession(run) != 0) {
        ShowBox(GetSafeHwnd(), RunNotStored(), u"エラー", MB_ICONHAND);
        EndDialog(IDCANCEL);
        return;
    }
    w.LoadObservations(number);
    PutNextPoint(1, number, name);
    SoundBeep(0, 1);
    EndDialog(IDOK);
}

void VrpRegisterDialog::OnDestroy() {
    Link().pauseWin(0);
    TDialog::OnDestroy();
}

} // namespace olza::kinobs
