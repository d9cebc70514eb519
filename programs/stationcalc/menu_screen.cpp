/*
 * Opens the program with the name of the work record and leads to one of the two observation
 * screens. Either choice first makes the record under the typed name, and a refusal is reported
 * and keeps the menu open, so the next screen has a record to save into. Ending from here makes no
 * record.
 */
#include "programs/stationcalc/menu_screen.h"

#include "programs/stationcalc/program.h"
#include "programs/stationcalc/station_work.h"
#include "programs/stationcalc/stationcalc_resource.h"

#include "libs/formkit/write_error_box.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::stationcalc {

BEGIN_MESSAGE_MAP(MenuScreen, ModelessScreen)
ON_BN_CLICKED(IDC_STATION_XYZ, OnXYZ)
ON_BN_CLICKED(IDC_STATION_Z, OnZ)
ON_BN_CLICKED(IDC_STATION_END, OnEnd)
END_MESSAGE_MAP()

MenuScreen::MenuScreen() : ModelessScreen(IDD_STATION_MENU) {}

BOOL MenuScreen::OnInitDialog() {
    ModelessScreen::OnInitDialog();
    const StationWork& w = StationWork::Get();
    SetText(IDC_STATION_TITLE, w.part().text);
    LinkEdit(m_name, IDC_STATION_WORK_NAME, w.part().name.c_str(), 12);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

bool MenuScreen::SaveWork() {
    if (StationWork::Get().Create(m_name.GetVal().GetString()) == 0)
        return true;
    formkit::WriteErrorBox(GetSafeHwnd());
    return false;
}

void MenuScreen::OnXYZ() {
    if (!SaveWork())
        return;
    // Has to be set before the screen opens, because the known-point screen shows the current
    // index as it starts.
    StationWork::Get().current = 0;
    StationProgram::Get().ShowScreen(IDD_STATION_KNOWN);
}

void MenuScreen::OnZ() {
    if (SaveWork())
        StationProgram::Get().ShowScreen(IDD_STATION_ELEVATION);
}

void MenuScreen::OnEnd() {
    StationProgram::Get().RequestEnd();
}

} // namespace olza::stationcalc
