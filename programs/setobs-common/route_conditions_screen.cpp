/*
 * Lets the operator choose kind and grade and shows the sets and limits that follow. OnInitDialog
 * loads the stored record into m_record and selects its classes; each change of selection runs the
 * record through ConditionsFor and redraws the texts. m_record is a working copy that only OnNext
 * writes back, so leaving through OnEnd drops the changes.
 */
#include "programs/setobs-common/route_conditions_screen.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/program.h"
#include "programs/setobs-common/route_conditions.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/work_record.h"

#include "libs/prefstore/prefstore.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"

namespace olza::setobs {

BEGIN_MESSAGE_MAP(RouteConditionsScreen, ProgramScreen)
ON_CBN_SELCHANGE(IDC_OBSERVATION_CLASS, OnSelectionChange)
ON_CBN_SELCHANGE(IDC_ACCURACY_CLASS, OnSelectionChange)
ON_BN_CLICKED(IDC_BUTTON0, OnEnd)
ON_BN_CLICKED(IDC_BUTTON5, OnNext)
END_MESSAGE_MAP()

RouteConditionsScreen::RouteConditionsScreen() : ProgramScreen(IDD_ROUTE_CONDITIONS) {}

BOOL RouteConditionsScreen::OnInitDialog() {
    ProgramScreen::OnInitDialog();
    // The automatic name box is shown only when InpHoho is 0. When hidden it still carries the
    // current setting, which OnNext reads back unchanged.
    Show(IDC_AUTO_NAME, GetIntJkn(u"InpHoho") == 0);
    CheckDlgButton(IDC_AUTO_NAME, Ctx().settings.autoName ? BST_CHECKED : BST_UNCHECKED);
    const bool stored = ReadRouteConditions(&m_record);
    for (const char16_t* kind : kObservationKinds)
        SendDlgItemMessage(IDC_OBSERVATION_CLASS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
    for (const char16_t* grade : kSurveyGrades)
        SendDlgItemMessage(IDC_ACCURACY_CLASS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(grade));
    // The stored class values are used as list indexes, so the entries must stand in the order of
    // the name arrays, which is also the order of the conditions table.
    SendDlgItemMessage(IDC_OBSERVATION_CLASS, CB_SETCURSEL, m_record.observationClass, 0);
    SendDlgItemMessage(IDC_ACCURACY_CLASS, CB_SETCURSEL, m_record.accuracyClass, 0);
    // Shows the limits of the record as read; the table is applied only when a selection changes.
    ShowConditions();
    // With stored conditions the operator can go straight on; otherwise the first choice gets the
    // focus.
    GetDlgItem(stored ? IDC_BUTTON5 : IDC_OBSERVATION_CLASS)->SetFocus();
    // FALSE tells the dialog manager to keep the focus set here.
    return FALSE;
}

void RouteConditionsScreen::ShowConditions() {
    ConditionTexts t = TextsOf(m_record);
    SetDlgItemText(IDC_SETS, t.sets.c_str());
    SetDlgItemText(IDC_VERTICAL_SETS, t.verticalSets.c_str());
    SetDlgItemText(IDC_DISTANCE_SETS, t.distanceSets.c_str());
    SetDlgItemText(IDC_DIFFERENCE_LABEL, t.differenceLabel.c_str());
    SetDlgItemText(IDC_OBSERVATION_LIMIT, t.observationLimit.c_str());
    SetDlgItemText(IDC_DOUBLE_ANGLE_LIMIT, t.doubleAngleLimit.c_str());
    SetDlgItemText(IDC_CONSTANT_LIMIT, t.constantLimit.c_str());
    SetDlgItemText(IDC_DISTANCE_LIMIT, t.distanceLimit.c_str());
}

void RouteConditionsScreen::OnSelectionChange() {
    // CB_GETCURSEL gives -1 when nothing is selected; ConditionsFor then leaves the counts and
    // limits alone.
    const int kind = static_cast<int>(SendDlgItemMessage(IDC_OBSERVATION_CLASS, CB_GETCURSEL, 0, 0));
    const int grade = static_cast<int>(SendDlgItemMessage(IDC_ACCURACY_CLASS, CB_GETCURSEL, 0, 0));
    // The current record goes in, so whatever the table does not set is carried over.
    m_record = ConditionsFor(m_record, kind, grade);
    ShowConditions();
}

void RouteConditionsScreen::OnEnd() {
    Program::Get().SwitchScreen(IDD_MENU);
}

void RouteConditionsScreen::OnNext() {
    Context& c = Ctx();
    // The work record has to be in place before the conditions are written. A failure ends the
    // program with neither the conditions nor the name setting changed.
    if (EnsureWorkRecord(c.name) != 0) {
        Program::Get().EndProgram();
        return;
    }
    WriteRouteConditions(m_record); // a refusal has been reported; the route goes on
    c.settings.autoName = IsDlgButtonChecked(IDC_AUTO_NAME) == BST_CHECKED;
    Program::Get().SwitchScreen(IDD_ROUTE_DEFINITION);
}

} // namespace olza::setobs
