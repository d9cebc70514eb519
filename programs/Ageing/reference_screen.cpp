/*
 * Takes the horizontal reading that the test's directions start from and passes it on through the
 * shared state. An instrument event fills the field, going on stores its value and opens the run
 * screen, and leaving by the end button stores nothing.
 */
#include "programs/Ageing/reference_screen.h"

#include "programs/Ageing/ageing_resource.h"
#include "programs/Ageing/ageing_state.h"

#include "common/shell_messages.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::ageing {

BEGIN_MESSAGE_MAP(ReferenceScreen, AgeingScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_BN_CLICKED(IDC_AGE_BUTTON5, OnNext)
ON_BN_CLICKED(IDC_AGE_BUTTON0, OnEnd)
END_MESSAGE_MAP()

ReferenceScreen::ReferenceScreen() : AgeingScreen(IDD_AGEING_REFERENCE) {}

BOOL ReferenceScreen::OnInitDialog() {
    AgeingScreen::OnInitDialog();
    LinkEdit(m_direction, IDC_AGE_REFERENCE, 999999999.0, 4, static_cast<short>(GetIntJkn(u"AngHoho")), 0);
    const ModuleState& s = State();
    // A direction confirmed earlier is shown again, so a further test can go on without a new
    // observation.
    if (s.referenceTaken) {
        m_direction.SetVal(s.referenceDirection);
        m_direction.DisplayValText();
    }
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

LRESULT ReferenceScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    if (code == 41 || code == 42) {
        // The reading goes in as seconds, while the value stored later is read back in ddd.mmss.
        m_direction.SetSec(TSLINKGetAngleData(1));
        TSLINKPlaySound(1);
    }
    return 0;
}

void ReferenceScreen::OnNext() {
    if (m_direction.IsNull()) {
        TMessageBox(u"基準方向を観測してください。", u"エラー", MB_ICONHAND);
        return;
    }
    ModuleState& s = State();
    // Stored before the change of screen, which retires this object and its field.
    s.referenceDirection = m_direction.GetVal();
    s.referenceTaken = true;
    AgeingProgram::Get().ShowScreen(IDD_AGEING_RUN);
}

void ReferenceScreen::OnEnd() {
    AgeingProgram::Get().ShowScreen(IDD_AGEING_MAIN);
}

} // namespace olza::ageing
