#include "plugins/satplot/observe_dialog.h"

#include "libs/tableprefs/observation_area.h"
#include "plugins/satplot/coord_routines.h"
#include "plugins/satplot/gnss_calls.h"
#include "plugins/satplot/map_place.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"
#include "plugins/satplot/setup_dialogs.h"
#include "plugins/satplot/survey_line.h"

#include "common/records/table_records.h"
#include "outside/attrkit/attrkit.h"
#include "outside/beeper/beeper.h"

#include "libs/formkit/message_box.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"

namespace olza::satplot {
namespace {

bool called_up(int radio) {
    return radio == 1 || radio == 3;
}

constexpr int kTrackLength = 20; // vertices before the track starts again

} // namespace

BEGIN_MESSAGE_MAP(GpsObsDialog, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

GpsObsDialog::GpsObsDialog(CWnd* owner) : TDialog(IDD_GS_OBSERVE, owner) {}

BOOL GpsObsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    PlaceOverMap(*this);
    LinkEdit(m_attribute, IDC_GS_KNOWN, 999999999, 0, 9999, 4);
    m_menus.LoadMenu(IDR_GS_MENU);
    return TRUE;
}

void GpsObsDialog::Caption() {
    const int sub = plugin().subCommand;
    const char16_t* text = sub == 1   ? u"VRS観測(%d点目)"
                           : sub == 3 ? u"RTK観測(%d点目)"
                                      : u"DGPS観測(%d点目)";
    SetWindowText(format(text, m_ordinal).c_str());
}

void GpsObsDialog::Start() {
    HeiDbInit();
    m_attribute.SetVal(999999999);
    m_attribute.SetFocus();
    m_lastStored = 0;
    MapdbMvPnt_Stt(2, 3, 8);
    MapdbVo_Stt();
    m_ordinal = 1;
    m_trackCount = 0;
    Caption();
    switch (plugin().subCommand) {
    case 1:
        m_radio = GetGpsRadio(1);
        m_menu = called_up(m_radio) ? 1 : 2;
        if (plugin().vrsMode == 1) {
            const GnssBaseRecord& b = plugin().base;
            const KnownPoint r =
                BaseForReceiver({plugin().datum, plugin().zone}, {b.kind, b.first, b.second, b.height});
            Gnss().vrsMode(2, r.first, r.second, r.height);
        } else {
            Gnss().vrsMode(1, 0, 0, 0);
        }
        break;
    case 3:
        m_radio = GetGpsRadio(0);
        m_menu = called_up(m_radio) ? 3 : 4;
        break;
    default:
        m_radio = 0;
        m_menu = GetDgpsProtcal() != 0 ? 5 : DgpsPhone() ? 3 : 4;
        break;
    }
    Gnss().setMode(2, 0);
    PostGpsButton(true);
    plugin().observing = 1;
    ShowWindow(SW_SHOW);
}

LRESULT GpsObsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GPSNOTIFY) {
        if (wParam == 12 && plugin().observing != 0)
            OnPosition();
        else if (wParam == 321 && plugin().observing != 0)
            OnRegistration();
        else if (wParam == 322)
            Gnss().recOn();
        else if (wParam == 311)
            OnNetworkBase();
        m_call.Notified(this, wParam);
        return 0;
    }
    return TDialog::WindowProc(message, wParam, lParam);
}

void GpsObsDialog::OnPosition() {
    records::GnssObservation o{};
    if (Gnss().getPos3(&o.latitude, &o.longitude, &o.height) != 0)
        return;
    double xyz[3]{};
    if (HeiDbCalGps(&o, xyz) != 0)
        return;
    const double x = xyz[0], y = xyz[1];
    bool outside = false;
    if (JknGetSokusenSW() != 0) {
        const LinePosition on = PlaceOnLine(x, y);
        outside = on.outside;
        SetWindowText(LineCaption(on, m_captionAcross).c_str());
        m_captionAcross = !m_captionAcross;
    }
    if (plugin().trackingSound != 0) {
        if (outside)
            MessageBeep(0xFFFFFFFF);
        else
            SoundBeep(1, 0);
    }
    MapdbMvPnt_Mov(x, y);
    // A long track starts again from its first vertex, so that drawing it stays cheap.
    if (m_trackCount >= kTrackLength) {
        double fx = 0, fy = 0;
        MapdbVo_Idx(0, &fx, &fy);
        MapdbVo_End();
        MapdbVo_Stt();
        MapdbVo_Add(fx, fy);
        m_trackCount = 1;
    }
    int32_t inside = 0;
    if (m_trackCount == 0 || MapWin_ChkCrd(x, y, &inside) != 0 || inside == 0)
        MapWin_Pan(x, y);
    MapdbVo_Add(x, y);
    ++m_trackCount;
}

void GpsObsDialog::OnRegistration() {
    if (m_asking)
        return;
    const int sub = plugin().subCommand;
    records::GnssObservation o{};
    o.solution = sub == 1 ? 0 : sub == 3 ? 1 : 2;
    if (sub == 4) {
        if (Gnss().getPos3(&o.latitude, &o.longitude, &o.height) != 0)
            return;
    } else {
        gnss::GpsPosRec rec{};
        // Without the rover's solution there is nothing to store (zeros would be a wrong point).
        if (Gnss().getPosRec(&rec) != 0)
            return;
        o.latitude = rec.latitude;
        o.longitude = rec.longitude;
        o.height = rec.height;
        o.floatFlag = rec.statistics_valid == 0 ? 1 : 0;
    }
    double xyz[3]{};
    if (HeiDbCalGps(&o, xyz) != 0) {
        // No coordinate system to put the position into: a point at (0, 0) would be a wrong one.
        m_asking = true;
        Gnss().pauseWin(1);
        TMessageBox(u"平面直角座標に変換できません。\n座標系を確認してください。", u"エラー",
                    MB_OK | MB_ICONHAND);
        m_asking = false;
        Gnss().recOff();
        Gnss().pauseWin(0);
        return;
    }
    if (!tableprefs::inside_observation_area(xyz[0], xyz[1])) {
        m_asking = true;
        Gnss().pauseWin(1);
        const int answer = TMessageBox(u"観測領域を超えたデータです。\nデータを登録しますか？", u"確認",
                                       MB_YESNO | MB_ICONEXCLAMATION);
        m_asking = false;
        if (answer != IDYES)
            Gnss().recOff();
        Gnss().pauseWin(0);
        if (answer != IDYES)
            return;
    }
    uint16_t type = 0;
    float antenna = 0;
    Gnss().getAnt(&type, &antenna);
    o.antennaHeight = antenna;
    const int attribute = m_attribute.GetVal();
    o.attribute = attribute == 999999999 ? 0 : attribute;
    o.connect = -1;
    const int stored = HeiDbPutGps(1, o);
    if (stored == 0 || stored == 1) {
        // Only a stored point can be undone, with the row stored with it. The number is the one
        // the row names: the reduction passes over numbers already on the map (a known point),
        // so the next number noted before the store may belong to an older point.
        int32_t rows = 0;
        GpsRec row{};
        MapTimeRec time{};
        m_lastRow = MapdbGps_GetCnt(&rows) == 0 && rows > 0 ? rows - 1 : -1;
        m_lastStored = m_lastRow >= 0 && MapdbGps_Get(m_lastRow, &row, &time) == 0 ? row.point : 0;
        TSLINKPlaySound(1);
        HeiDbCalGps(&o, xyz);
        MapdbVo_End();
        MapdbVo_Stt();
        MapdbVo_Add(xyz[0], xyz[1]);
        m_trackCount = 1;
        // Stored, but the safety log refused its copy: crash recovery is off from here on. The
        // store does not pass the log's code on (1 is none of them: the log's general text).
        if (stored == 1)
            plugin().safety.Written(1);
    }
    m_attribute.SetVal(999999999);
    ++m_ordinal;
    Caption();
}

void GpsObsDialog::OnNetworkBase() {
    KnownPoint base{1, 0, 0, 0}, here{1, 0, 0, 0};
    if (GetVrsService() != 1 || Gnss().getBase(&base.first, &base.second, &base.height) != 0)
        return;
    double distance = 0.0;
    if (Gnss().getPos3(&here.first, &here.second, &here.height) == 0)
        distance = EcefDistance({plugin().datum, plugin().zone}, base, here);
    const std::u16string question =
        format(u"現在位置から電子基準点まで\n約%.0fm離れています。\n利用しますか？", distance);
    if (TMessageBox(question.c_str(), u"確認", MB_OKCANCEL | MB_ICONASTERISK) != IDOK)
        OnCancel();
}

void GpsObsDialog::Undo() {
    int32_t id = 0;
    MapPntRec p{};
    if (m_lastStored == 0 || MapdbPnt_GetId(m_lastStored, &id) != 0 || MapdbPnt_Get(id, &p) != 0)
        return;
    const std::u16string question =
        format(u"前に記録した点\n(%d:%s)を\n削除します。\n\nよろしいですか？", m_lastStored, p.name);
    if (TMessageBox(question.c_str(), u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    MapdbPnt_Del(id);
    int32_t rows = 0;
    if (m_lastRow >= 0 && MapdbGps_GetCnt(&rows) == 0 && m_lastRow < rows)
        MapdbGps_Del(m_lastRow);
    m_lastStored = 0;
    m_lastRow = -1;
    // The reduction's chain must not go on from the deleted point.
    HeiDbInit();
}

void GpsObsDialog::ShowWithLine() {
    DrawSurveyLine();
    ShowWindow(SW_SHOW);
}

void GpsObsDialog::Toggle() {
    ShowWindow(IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

void GpsObsDialog::Stop() {
    Gnss().setMode(0, 0);
    PostGpsButton(false);
    MapdbMvPnt_End();
    MapdbVo_End();
    JknPutSokusenSW(0);
    DrawSurveyLine();
}

BOOL GpsObsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (lParam == 0 && id >= ID_GS_PHONE_BOOK && id <= ID_GS_TRACK_SOUND) {
        MenuItem(id);
        return TRUE;
    }
    if (HIWORD(wParam) != BN_CLICKED)
        return TDialog::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_GS_HIDE:
        // A command of the panel like the others: a registration under way stops.
        Gnss().recOff();
        Gnss().pauseWin(1);
        PostEvent(15);
        Gnss().pauseWin(0);
        return TRUE;
    case IDC_GS_FUNCTIONS:
        PopUp(m_menu, IDC_GS_FUNCTIONS);
        return TRUE;
    case IDC_GS_AUX:
        PopUp(6, IDC_GS_AUX);
        return TRUE;
    case IDC_GS_ATTRIBUTE:
        ChooseAttribute();
        return TRUE;
    default:
        return TDialog::OnCommand(wParam, lParam);
    }
}

void GpsObsDialog::PopUp(int position, int button) {
    Gnss().recOff();
    Gnss().pauseWin(1);
    if (CMenu* menu = m_menus.GetSubMenu(position)) {
        const bool linkUp = Gnss().getConnect() == 1;
        auto state = [menu](UINT id, bool on) {
            menu->EnableMenuItem(id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
        };
        auto check = [menu](UINT id, bool on) {
            menu->CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
        };
        if (position == 6) {
            check(ID_GS_CONNECT, JknGetKessen() != 0);
            check(ID_GS_TRACK_SOUND, plugin().trackingSound != 0);
        } else {
            state(ID_GS_UNDO, m_lastStored != 0);
            if (position == 1 || position == 2)
                state(ID_GS_MOVE_BASE, plugin().vrsMode != 1 && GetVrsServer() == 0);
            state(ID_GS_RESTART, linkUp);
            if (position == 1 || position == 3) {
                state(ID_GS_CALL, linkUp || m_radio == 3);
                state(ID_GS_HANG_UP, linkUp || m_radio == 3);
            }
            check(ID_GS_LINE_ON, JknGetSokusenSW() != 0);
        }
        RECT r{};
        ::GetWindowRect(::GetDlgItem(m_hWnd, button), &r);
        menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, r.right, r.top, this);
    }
    Gnss().pauseWin(0);
}

void GpsObsDialog::ChooseAttribute() {
    Gnss().recOff();
    Gnss().pauseWin(1);
    const int now = m_attribute.GetVal();
    int code = now == 999999999 ? 0 : now;
    if (JZokuseiFileSelect(&code) == 0)
        m_attribute.SetVal(code);
    Gnss().pauseWin(0);
}

void GpsObsDialog::MenuItem(int id) {
    Gnss().recOff();
    Gnss().pauseWin(1);
    switch (id) {
    case ID_GS_CALL:
    case ID_GS_HANG_UP:
        m_call.Call(this, m_radio, id == ID_GS_CALL);
        break;
    case ID_GS_CONDITIONS:
        RegistrationConditions(plugin().subCommand);
        break;
    case ID_GS_UNDO:
        Undo();
        break;
    case ID_GS_MOVE_BASE:
        Gnss().vrsMove();
        break;
    case ID_GS_RESTART:
        Gnss().roverRestart(1);
        break;
    case ID_GS_CONNECT:
        plugin().connectLines = JknGetKessen() != 0 ? 0 : 1;
        JknPutKessen(plugin().connectLines);
        break;
    case ID_GS_TRACK_SOUND:
        plugin().trackingSound = plugin().trackingSound != 0 ? 0 : 1;
        SetAppJkn(99999, u"TuisekiSound", plugin().trackingSound != 0 ? u"1" : u"0");
        break;
    case ID_GS_LINE_ON:
        if (JknGetSokusenSW() != 0) {
            JknPutSokusenSW(0);
            DrawSurveyLine();
            Caption();
        } else {
            JknPutSokusenSW(1);
            if (JknChkSokusenAB() != 0) {
                ShowWindow(SW_HIDE);
                PostEvent(31);
            } else {
                DrawSurveyLine();
            }
        }
        break;
    case ID_GS_LINE_SET:
        ShowWindow(SW_HIDE);
        PostEvent(30);
        break;
    case ID_GS_LINE_WIDTH:
        ShowWindow(SW_HIDE);
        PostEvent(32);
        break;
    default:
        break;
    }
    Gnss().pauseWin(0);
}

void GpsObsDialog::OnCancel() {
    Gnss().recOff();
    Gnss().pauseWin(1);
    Stop();
    plugin().observing = 0;
    ShowWindow(SW_HIDE);
    PostEvent(plugin().subCommand == 1 ? 10 : 13);
    Gnss().pauseWin(0);
}

void GpsObsDialog::OnDestroy() {
    if (plugin().observing != 0)
        Stop();
    if (plugin().callUp != 0)
        ::TMessageBox(nullptr,
                      u"GPS観測を終了しました。\n携帯電話の通話状況を確認して\nください。\n通話切断は手動で行"
                      u"ってください。",
                      u"確認", MB_ICONASTERISK);
    else if (plugin().observing != 0)
        ::TMessageBox(nullptr, u"GPS観測を終了しました。", u"確認", MB_ICONASTERISK);
    plugin().observing = 0;
    TDialog::OnDestroy();
}

} // namespace olza::satplot
