/*
 * Shows the start menu and sends the user on to the chosen work. One dialog serves both kinds of
 * program: OnInitDialog labels the same buttons differently according to Context::control(), and
 * the handlers test control() again, so a label and its handler must be changed together. The
 * observation button switches to another program screen, while the diagram, field book, accuracy
 * and conditions choices open modal dialogs that come back here. The typed name reaches the
 * context or the work record only through OnToObservation.
 */
#include "programs/setobs-common/menu_screen.h"

#include "programs/setobs-common/calc_station_screen.h"
#include "programs/setobs-common/context.h"
#include "programs/setobs-common/discrimination_conditions_screen.h"
#include "programs/setobs-common/overall_diagram_screen.h"
#include "programs/setobs-common/program.h"
#include "programs/setobs-common/route_accuracy_screen.h"
#include "programs/setobs-common/route_check.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/work_record.h"

#include "libs/tslink/processing_held.h"
#include "libs/tslink/tslink.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::setobs {

namespace {

// The controls the route-name rule covers while it is shown.
constexpr int kRuleCovers[] = {IDC_WORK_GROUP, IDC_MENU1, IDC_MENU2, IDC_MENU3, IDC_MENU4, IDC_MENU5};

} // namespace

BEGIN_MESSAGE_MAP(MenuScreen, ProgramScreen)
ON_BN_CLICKED(IDC_BUTTON0, OnEnd)
ON_BN_CLICKED(IDC_MENU1, OnToObservation)
ON_BN_CLICKED(IDC_MENU2, OnSecond)
ON_BN_CLICKED(IDC_MENU3, OnThird)
ON_BN_CLICKED(IDC_MENU4, OnFourth)
ON_BN_CLICKED(IDC_MENU5, OnFifth)
ON_BN_CLICKED(IDC_BUTTON2, OnDiscrimination)
ON_BN_CLICKED(IDC_NAME_RULE, OnNameRule)
END_MESSAGE_MAP()

MenuScreen::MenuScreen() : ProgramScreen(IDD_MENU) {}

BOOL MenuScreen::OnInitDialog() {
    ProgramScreen::OnInitDialog();
    const Context& c = Ctx();
    LinkEdit(m_name, IDC_WORK_NAME, c.name.c_str(), 12);
    Show(IDC_NAME_RULE_PICTURE, false);
    if (c.control()) {
        SetDlgItemText(IDC_NAME_LABEL, u"路線名");
        SetDlgItemText(IDC_MENU2, u"路線チェック");
        SetDlgItemText(IDC_MENU3, u"路線精度検査");
        SetDlgItemText(IDC_MENU4, u"全体図表示");
        SetDlgItemText(IDC_MENU5, u"野帳計算");
    } else {
        SetDlgItemText(IDC_NAME_LABEL, u"パート名");
        SetDlgItemText(IDC_MENU2, u"全体図表示");
        SetDlgItemText(IDC_MENU3, u"野帳計算");
        for (int id : {IDC_MENU4, IDC_MENU5, IDC_NAME_RULE})
            Show(id, false);
        // Only 351 gets a caption here; OnDiscrimination reads the caption back and does nothing
        // while it is empty.
        if (c.programNo == 351)
            SetDlgItemText(IDC_BUTTON2, u"判別条件");
    }
    return TRUE;
}

void MenuScreen::OnEnd() {
    Program::Get().EndProgram();
}

void MenuScreen::OnToObservation() {
    Context& c = Ctx();
    std::u16string name = m_name.GetVal().GetString();
    if (c.control()) {
        // The route's work record is made when its conditions are first stored.
        c.name = name;
        Program::Get().SwitchScreen(IDD_ROUTE_CONDITIONS);
        return;
    }
    // Outside control() the work record has to exist before the station screen opens, so any
    // result but 0 ends the program instead of going on.
    if (EnsureWorkRecord(name) != 0) {
        Program::Get().EndProgram();
        return;
    }
    Program::Get().SwitchScreen(IDD_STATION);
}

void MenuScreen::OnSecond() {
    if (Ctx().control())
        RouteCheck();
    else
        Diagram();
}

void MenuScreen::OnThird() {
    if (Ctx().control()) {
        RouteAccuracyScreen inspection;
        inspection.DoModal();
    } else {
        FieldBook();
    }
}

void MenuScreen::OnFifth() {
    if (Ctx().control())
        FieldBook();
}

void MenuScreen::FieldBook() {
    CalcStationScreen selection;
    selection.DoModal();
}

void MenuScreen::OnFourth() {
    if (Ctx().control())
        Diagram();
}

void MenuScreen::Diagram() {
    OverallDiagramScreen diagram;
    diagram.DoModal();
}

void MenuScreen::OnDiscrimination() {
    CString caption;
    GetDlgItemText(IDC_BUTTON2, caption);
    if (caption.IsEmpty())
        return;
    DiscriminationConditionsScreen conditions;
    conditions.DoModal();
}

// The hold lasts to the end of the function, so it covers the message box as well as the check.
void MenuScreen::RouteCheck() {
    tslink::ProcessingHeld held;
    RouteCheckResult r = CheckRoute(Ctx());
    TMessageBox(r.message.c_str(), u"路線チェック", r.ok ? MB_ICONINFORMATION : MB_ICONHAND);
}

// Picture and menu controls swap places: each click flips m_ruleShown, and whatever kRuleCovers
// lists gets the opposite visibility. A control newly placed under the picture has to join that
// list.
void MenuScreen::OnNameRule() {
    m_ruleShown = !m_ruleShown;
    Show(IDC_NAME_RULE_PICTURE, m_ruleShown);
    for (int id : kRuleCovers)
        Show(id, !m_ruleShown);
    SetDlgItemText(IDC_NAME_RULE, m_ruleShown ? u"閉じる" : u"路線名ルール");
}

} // namespace olza::setobs
