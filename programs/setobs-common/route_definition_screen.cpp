/*
 * Edits the route definition: its order, four points and direction. OnInitDialog fills the fields
 * from the stored definition, and the check box for "no attach point" decides through AttachNeeded
 * whether the fourth pair is enabled, demanded and stored. OnNext validates the fields, builds a
 * fresh record from them and writes it before moving to the station screen; OnEnd and OnBack leave
 * without writing.
 */
#include "programs/setobs-common/route_definition_screen.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/program.h"
#include "programs/setobs-common/setobs_constants.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/work_record.h"

#include "libs/pointstore/pointstore.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

namespace olza::setobs {

namespace {

// One index means the same point in these four arrays and in m_no and m_name. The attach point is
// last, so a loop that stops at 3 instead of 4 leaves it out.
constexpr UINT kNumberIds[4] = {IDC_START_NO, IDC_BACKSIGHT_NO, IDC_ARRIVAL_NO, IDC_ATTACH_NO};
constexpr UINT kNameIds[4] = {IDC_START_NAME, IDC_BACKSIGHT_NAME, IDC_ARRIVAL_NAME, IDC_ATTACH_NAME};
constexpr const char16_t* kButtonRefusals[4] = {
    u"出発点No/名称を入力してください。", u"後視点No/名称を入力してください。",
    u"到着点No/名称を入力してください。", u"取付点No/名称を入力してください。"};
constexpr const char16_t* kMissing[4] = {u"出発点を入力してください。", u"後視点を入力してください。",
                                         u"到着点を入力してください。", u"取付点を入力してください。"};

} // namespace

// The two range entries need the name ids and the button ids to be consecutive and in point order,
// because the handlers subtract the first id to get the index.
BEGIN_MESSAGE_MAP(RouteDefinitionScreen, ProgramScreen)
ON_BN_CLICKED(IDC_NO_ATTACH, OnNoAttach)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_START_NAME, IDC_ATTACH_NAME, OnNameLeft)
ON_COMMAND_RANGE(IDC_START_BUTTON, IDC_ATTACH_BUTTON, OnPointButton)
ON_BN_CLICKED(IDC_BUTTON0, OnEnd)
ON_BN_CLICKED(IDC_BUTTON4, OnBack)
ON_BN_CLICKED(IDC_BUTTON5, OnNext)
END_MESSAGE_MAP()

RouteDefinitionScreen::RouteDefinitionScreen() : ProgramScreen(IDD_ROUTE_DEFINITION) {}

BOOL RouteDefinitionScreen::OnInitDialog() {
    ProgramScreen::OnInitDialog();
    RouteDefinitionRecord d;
    const bool stored = ReadRouteDefinition(&d);
    LinkEdit(m_order, IDC_ORDER, d.order, 1, 99, 2);
    const int points[4] = {d.startPoint, d.backsightPoint, d.arrivalPoint, d.attachPoint};
    for (size_t k = 0; k < 4; ++k) {
        LinkEdits(m_no[k], kNumberIds[k], m_name[k], kNameIds[k]);
        // A point stored as 0, such as an unused attach point, becomes kNoValue, as do all four
        // when nothing is stored.
        m_no[k].SetPno(stored && points[k] > 0 ? points[k] : kNoValue);
    }
    // The box means "no attach point", the inverse of attachUsed. It must be set before the lines
    // below, since AttachNeeded reads the box and not the record.
    CheckDlgButton(IDC_NO_ATTACH, d.attachUsed == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REVERSE, d.reverse != 0 ? BST_CHECKED : BST_UNCHECKED);
    Enable(IDC_ATTACH_BUTTON, AttachNeeded());
    m_no[3].EnablePnonm(AttachNeeded() ? 1 : 0);
    if (stored)
        GetDlgItem(IDC_BUTTON5)->SetFocus();
    else
        m_order.SetFocus();
    return FALSE;
}

bool RouteDefinitionScreen::AttachNeeded() const {
    return IsDlgButtonChecked(IDC_NO_ATTACH) != BST_CHECKED;
}

// An empty field and one holding kNoValue both come back as 0, so callers need a single test for a
// missing point.
int RouteDefinitionScreen::NumberOf(int k) {
    TEditPno& no = m_no[static_cast<size_t>(k)];
    if (no.IsNull())
        return 0;
    const int n = no.GetPno();
    return n == kNoValue ? 0 : n;
}

void RouteDefinitionScreen::OnNoAttach() {
    const bool needed = AttachNeeded();
    // Clearing the number keeps a point that is no longer wanted from reappearing when the box is
    // unticked again.
    if (!needed)
        m_no[3].SetPno(kNoValue);
    Enable(IDC_ATTACH_BUTTON, needed);
    m_no[3].EnablePnonm(needed ? 1 : 0);
}

void RouteDefinitionScreen::OnNameLeft(UINT id) {
    // An id below the first name id wraps to a huge unsigned value and fails the k < 4 test. The
    // window test skips a focus change that comes while the field has no window.
    const size_t k = id - IDC_START_NAME;
    if (k < 4 && m_name[k].GetSafeHwnd() != nullptr && m_name[k].EnterFocus() != 0)
        m_no[k].PutPnonm();
}

void RouteDefinitionScreen::Refuse(const char16_t* text, int k) {
    TMessageBox(text, u"入力エラー", MB_ICONHAND);
    // A negative k stands for the order field, which is not one of the four pairs.
    if (k < 0)
        m_order.SetFocus();
    else
        m_no[static_cast<size_t>(k)].SetFocusPnonm();
}

void RouteDefinitionScreen::OnPointButton(UINT id) {
    const int k = static_cast<int>(id - IDC_START_BUTTON);
    const CString name = m_name[static_cast<size_t>(k)].GetPnm();
    // Either a number or a name is enough to open the point input; the refusal comes only when
    // both are empty.
    if (NumberOf(k) == 0 && name.IsEmpty()) {
        TMessageBox(kButtonRefusals[k], u"確認", MB_ICONHAND);
        m_no[static_cast<size_t>(k)].SetFocusPnonm();
        return;
    }
    JZaInput(NumberOf(k), name.GetString(), 0);
}

void RouteDefinitionScreen::OnEnd() {
    Program::Get().SwitchScreen(IDD_MENU);
}

void RouteDefinitionScreen::OnBack() {
    Program::Get().SwitchScreen(IDD_ROUTE_CONDITIONS);
}

void RouteDefinitionScreen::OnNext() {
    if (m_order.IsNull())
        return Refuse(u"次数を入力してください。", -1);
    // 4 or 3 points are demanded, so an attach point left empty is refused only when the route
    // uses one.
    const int needed = AttachNeeded() ? 4 : 3;
    for (int k = 0; k < needed; ++k)
        if (NumberOf(k) == 0)
            return Refuse(kMissing[k], k);
    RouteDefinitionRecord d;
    d.order = static_cast<uint8_t>(m_order.GetVal());
    // Runs for each pair before the numbers are read, so the record takes what the fields hold
    // after PutPnonm.
    for (int k = 0; k < needed; ++k)
        m_no[static_cast<size_t>(k)].PutPnonm();
    d.startPoint = NumberOf(0);
    d.backsightPoint = NumberOf(1);
    d.arrivalPoint = NumberOf(2);
    // Number and flag must be stored in agreement: CheckRoute goes by attachUsed, while the
    // accuracy screen goes by attachPoint being positive.
    d.attachPoint = AttachNeeded() ? NumberOf(3) : 0;
    d.attachUsed = AttachNeeded() ? 1 : 0;
    d.reverse = IsDlgButtonChecked(IDC_REVERSE) == BST_CHECKED ? 1 : 0;
    Context& c = Ctx();
    // A work record that already exists is kept; one is ensured only when there is none, and
    // failure ends the program before anything is written.
    if (c.workRecord == 0 && EnsureWorkRecord(c.name) != 0) {
        Program::Get().EndProgram();
        return;
    }
    WriteRouteDefinition(d); // a refusal has been reported; the route goes on
    Program::Get().SwitchScreen(IDD_STATION);
}

} // namespace olza::setobs
