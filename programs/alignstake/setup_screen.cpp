/*
 * Collects the route, the instrument point and the backsight, and lets the user go on only when
 * they are complete. OnNext runs AlignValidateSetup, which loads the chosen route as part of its
 * checks and stores the points after the last one has passed; the figure and the selection screen
 * come after that. Instrument events take a separate path: OnInstrumentEvent passes them to
 * StakeSetupEvent together with kCheckStep, and the handler of that message runs the backsight
 * check.
 */
#include "programs/alignstake/setup_screen.h"

#include "programs/alignstake/align_program.h"
#include "programs/alignstake/align_route.h"
#include "programs/alignstake/align_route_list.h"
#include "programs/alignstake/alignstake_resource.h"
#include "programs/alignstake/figure_screen.h"

#include "programs/stake-common/stake_conditions.h"
#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_setup_actions.h"

#include "libs/formkit/list_handlers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/styles.h"

namespace olza::align {

using namespace olza::stake;

namespace {

// Handed to StakeSetupEvent as the message to answer with. It has to differ from the instrument's
// own message, WM_USER + 100, which this window also handles.
constexpr UINT kCheckStep = WM_USER + 1;

} // namespace

BEGIN_MESSAGE_MAP(SetupScreen, TDialog)
ON_BN_CLICKED(IDC_ASET_END, OnEnd)
ON_BN_CLICKED(IDC_ASET_CONDITIONS, OnConditions)
ON_BN_CLICKED(IDC_ASET_ZERO, OnZero)
ON_BN_CLICKED(IDC_ASET_NEXT, OnNext)
ON_BN_CLICKED(IDC_ASET_STATION_XY, OnStationXY)
ON_BN_CLICKED(IDC_ASET_BACKSIGHT_XY, OnBacksightXY)
ON_EN_KILLFOCUS(IDC_ASET_STATION_NO, OnStationLeft)
ON_EN_KILLFOCUS(IDC_ASET_STATION_NAME, OnStationLeft)
ON_EN_KILLFOCUS(IDC_ASET_BACKSIGHT_NO, OnBacksightLeft)
ON_EN_KILLFOCUS(IDC_ASET_BACKSIGHT_NAME, OnBacksightLeft)
ON_MESSAGE(WM_USER + 100, OnInstrumentEvent)
ON_MESSAGE(kCheckStep, OnCheckStep)
END_MESSAGE_MAP()

SetupScreen::SetupScreen() : TDialog(IDD_ALIGN_SETUP) {}

BOOL SetupScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    const AlignProgram& p = AlignProgramOf();
    {
        // The inner block ends this hold before the window is shown.
        formkit::ReportsHeld busy;
        SetDlgItemText(IDC_ALIGN_TITLE, p.title.c_str());
        LinkCombo(m_routes, IDC_ASET_ROUTES, u"", 0);
        int selected = 0;
        for (const AlignRouteItem& item : AlignRouteList(AlignRouteOf().part, &selected)) {
            // The part number goes to the index the combo returns, so text and part stay together
            // even if the control sorts its entries.
            const int at = static_cast<int>(
                m_routes.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str())));
            m_routes.SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), item.part);
        }
        // An empty list gets no selection, and AlignValidateSetup then asks for a route.
        if (m_routes.SendMessage(CB_GETCOUNT, 0, 0) > 0)
            m_routes.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        LinkEdits(m_stationNo, IDC_ASET_STATION_NO, m_stationName, IDC_ASET_STATION_NAME);
        LinkEdits(m_backsightNo, IDC_ASET_BACKSIGHT_NO, m_backsightName, IDC_ASET_BACKSIGHT_NAME);
        m_stationNo.SetPno(p.instrument);
        m_backsightNo.SetPno(p.backsight);
    }
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Stops at the first failure, in the order route, instrument point, backsight, so one box appears
// at a time. A missing choice puts the focus on its field.
int SetupScreen::AlignValidateSetup() {
    // CB_GETCURSEL gives -1 when nothing is selected.
    const int sel = static_cast<int>(m_routes.SendMessage(CB_GETCURSEL, 0, 0));
    if (m_routes.SendMessage(CB_GETCOUNT, 0, 0) <= 0 || sel < 0) {
        TMessageBox(u"路線を指示してください。", u"入力エラー", MB_ICONHAND);
        m_routes.SetFocus();
        return -1;
    }
    int stations = 0;
    {
        // The hold ends with this block, before a message box can open.
        formkit::ReportsHeld busy;
        // Loading doubles as the test for data, since it returns the number of stations. The route
        // stays loaded when a later check fails, and the next attempt loads it again.
        stations = AlignLoadRoute(
            static_cast<int>(m_routes.SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(sel), 0)));
    }
    if (stations <= 0) {
        TMessageBox(u"路線にデータがありません。", u"入力エラー", MB_ICONHAND);
        m_routes.SetFocus();
        return -1;
    }
    const int station = m_stationNo.GetPno();
    if (station == kAlignNoPoint) {
        TMessageBox(u"器械点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_stationNo.SetFocusPnonm();
        return -1;
    }
    // Zero means that the point has coordinates.
    if (StakeHasXY(station) != 0) {
        TMessageBox(u"器械点座標が未登録です。", u"確認", MB_ICONHAND);
        return -1;
    }
    const int backsight = m_backsightNo.GetPno();
    if (backsight == kAlignNoPoint) {
        TMessageBox(u"後視点を指示してください。", u"入力エラー", MB_ICONHAND);
        m_backsightNo.SetFocusPnonm();
        return -1;
    }
    if (StakeHasXY(backsight) != 0) {
        TMessageBox(u"後視点座標が未登録です。", u"確認", MB_ICONHAND);
        return -1;
    }
    // Reached with two points that both have coordinates; until here neither has been stored.
    AlignSetStation(station, backsight);
    AlignSavePoints(station, backsight);
    return 0;
}

void SetupScreen::AlignBacksightCheck() {
    StakeBacksightCheck(GetSafeHwnd(), m_stationNo.GetPno(), m_backsightNo.GetPno());
}

void SetupScreen::OnEnd() {
    AlignPostEnd();
}

void SetupScreen::OnConditions() {
    StakeConditionsDialog(GetSafeHwnd());
}

void SetupScreen::OnZero() {
    StakeAskZeroSet(GetSafeHwnd());
}

void SetupScreen::OnNext() {
    if (AlignValidateSetup() != 0)
        return;
    // Has to follow the validation, which loaded the route and set the station.
    AlignFigureDraw();
    // A nonzero condition 0 switches the guide beacon on before the selection opens.
    if (StakeCondition(0) != 0)
        TSLINKGuideBeacon(1);
    AlignSwitchScreen(IDD_ALIGN_SELECT);
}

void SetupScreen::OnStationXY() {
    StakePointInput(GetSafeHwnd(), m_stationNo, m_stationName, u"器械点を入力してください。", 0);
}

void SetupScreen::OnBacksightXY() {
    StakePointInput(GetSafeHwnd(), m_backsightNo, m_backsightName, u"後視点を入力してください。", 0);
}

void SetupScreen::OnStationLeft() {
    m_stationNo.PutPnonm();
    StakeForgetPoints();
}

void SetupScreen::OnBacksightLeft() {
    m_backsightNo.PutPnonm();
    StakeForgetPoints();
}

LRESULT SetupScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    StakeSetupEvent(GetSafeHwnd(), kCheckStep, code);
    return 0;
}

LRESULT SetupScreen::OnCheckStep(WPARAM, LPARAM) {
    AlignBacksightCheck();
    return 0;
}

} // namespace olza::align
