// The main window's commands: its buttons, menu 500, the palettes' forwarded ids and the
// plug-ins' requests.

#include "programs/tableobs/book_list.h"
#include "programs/tableobs/figure_list.h"
#include "programs/tableobs/gps_list.h"
#include "programs/tableobs/point_list.h"
#include "programs/tableobs/recalc_dialogs.h"
#include "programs/tableobs/recovery_dialogs.h"
#include "programs/tableobs/save_map.h"
#include "programs/tableobs/settings_dialogs.h"
#include "programs/tableobs/table_window.h"
#include "programs/tableobs/tableobs_resource.h"

#include "libs/tableprefs/tableprefs.h"
#include "libs/tslink/tslink.h"
#include "outside/attrkit/attrkit.h"
#include "platform/core/constants.h"
#include "platform/user/position.h"

#include <array>

namespace olza::tableobs {
namespace {

// The commands of the command and check palettes' buttons (0: none).
constexpr std::array<int, 16> kCommandPalette{101, 102, 0,   0,   114, 115, 104, 105,
                                              106, 107, 122, 112, 108, 111, 110, 109};
// Indexed by id - 2201, so it needs one entry for each id from 2201 to 2208: 2208 gives command
// 123, while 2207 finds 0 and launches nothing.
constexpr std::array<int, 8> kCheckPalette{116, 117, 118, 119, 120, 121, 0, 123};

struct MenuLaunch {
    int item;
    int command;
    bool exclusive; // every slot closed first (the TS and GPS menus)
};
// MenuCommand searches this table before its switch, so an item listed here does not reach a case
// there.
constexpr MenuLaunch kMenuLaunches[] = {
    {ID_TABLE_REGISTER_POINTS, 50, false}, {ID_TABLE_REGISTER_BOOK, 51, false},
    {ID_TABLE_CORVEX_IN, 60, false},       {ID_TABLE_CORVEX_OUT, 61, false},
    {ID_TABLE_SIMA_IN, 62, false},         {ID_TABLE_SIMA_OUT, 63, false},
    {ID_TABLE_DXF_OUT, 67, false},         {ID_TABLE_ZVQ_OUT, 68, false},
    {ID_TABLE_BACK_DXF, 64, false},        {ID_TABLE_BACK_ZVQ, 65, false},
    {ID_TABLE_BACK_PICTURE, 66, false},    {ID_TABLE_TS_STATION, 1, true},
    {ID_TABLE_TS_SIGHT, 2, true},          {ID_TABLE_GPS_LOCAL, 3, true},
    {ID_TABLE_GPS_VRS, 4, true},           {ID_TABLE_GPS_RTK_BASE, 5, true},
    {ID_TABLE_GPS_RTK_ROVER, 6, true},     {ID_TABLE_GPS_DGPS, 7, true},
};

} // namespace

// The order decides who gets a command: the map plug-ins first, then the palettes' id ranges, then
// the menu, and TDialog last. An id inside a palette range ends here even when its button has no
// command.
BOOL PlaneTableWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (m_cad.OnCommand(id, lParam))
        return TRUE;
    if (id >= 1003 && id <= 1018) {
        // 1003 is entry 0 and launches 101; 1005 is entry 2, which is 0, so nothing starts. The
        // range and the array's 16 entries have to change together.
        if (const int command = kCommandPalette[static_cast<size_t>(id - 1003)]; command != 0)
            Launch(command);
        return TRUE;
    }
    if (id >= 2201 && id <= 2208) {
        if (const int command = kCheckPalette[static_cast<size_t>(id - 2201)]; command != 0)
            Launch(command);
        return TRUE;
    }
    if (id >= 2101 && id <= 2132) {
        // Colours count from 0: 2101 stores 0 and 2132 stores 31.
        JknPutColorNo(id - 2101);
        Redraw(IDC_TABLE_PEN);
        return TRUE;
    }
    if (id >= 1023 && id <= 1038) {
        // Layers count from 1, unlike the colours: 1023 stores 1 and 1038 stores 16.
        JknPutLayNo(id - 1022);
        Redraw(IDC_TABLE_LAYER);
        return TRUE;
    }
    if (MenuCommand(id))
        return TRUE;
    return TDialog::OnCommand(wParam, lParam);
}

// Returns false just for an id it does not know, which OnCommand then hands to TDialog.
bool PlaneTableWindow::MenuCommand(int id) {
    for (const MenuLaunch& m : kMenuLaunches)
        if (m.item == id) {
            if (m.exclusive)
                LaunchExclusive(m.command);
            else
                Launch(m.command);
            return true;
        }
    switch (id) {
    case IDC_TABLE_SYSTEM:
    case IDC_TABLE_FILE:
        // The distance from IDC_TABLE_SYSTEM is the menu's index, 0 for the system button itself,
        // so renumbering these ids changes which menu opens.
        PopUp(id - IDC_TABLE_SYSTEM, id);
        return true;
    case IDC_TABLE_SNAP:
        JknPutSnap(JknGetSnap() != 0 ? 0 : 1);
        Redraw(IDC_TABLE_SNAP);
        return true;
    case IDC_TABLE_TS:
        // While m_ts is set the button is passed on as an event; otherwise it opens menu 7. The
        // GPS button does the same with m_gps and menu 8.
        if (m_ts != 0)
            m_cad.SendEvent(0, kCadEventTsButton);
        else
            PopUp(7, id);
        return true;
    case IDC_TABLE_GPS:
        if (m_gps != 0)
            m_cad.SendEvent(0, kCadEventGpsButton);
        else
            PopUp(8, id);
        return true;
    case IDC_TABLE_CHECK:
    case IDC_TABLE_COMMAND:
    case IDC_TABLE_PEN:
    case IDC_TABLE_LAYER:
        OpenPalette(id);
        return true;
    case IDC_TABLE_LEFT_EDGE:
        ToggleButtonColumn();
        return true;
    case IDC_TABLE_RIGHT_EDGE:
        ToggleMapButtons();
        return true;
    case ID_TABLE_SAVE:
        // SaveMap uses the auto-save work record in Automatic mode alone; here it is passed but
        // left untouched.
        SaveMap(this, SaveMode::Overwrite, &m_autoSaveWork);
        return true;
    case ID_TABLE_SAVE_AS:
        SaveMap(this, SaveMode::SaveAs, &m_autoSaveWork);
        return true;
    case ID_TABLE_RECOVERY:
        Recover();
        return true;
    case ID_TABLE_RECALC_BOOK: {
        // Both windows are only constructed here. Recalculate shows them in turn, and the second
        // not at all if the first is cancelled.
        YachoRecalc choose(this);
        YachoRecalcProg run(this);
        Recalculate(choose, run);
        return true;
    }
    case ID_TABLE_RECALC_GNSS: {
        GpsRecalc choose(this);
        GpsRecalcProg run(this);
        Recalculate(choose, run);
        return true;
    }
    case ID_TABLE_BACK_DELETE:
        DeleteBackground();
        return true;
    case ID_TABLE_LIST_FIGURES:
        ShowList(*m_figureList);
        return true;
    case ID_TABLE_LIST_POINTS:
        ShowList(*m_pointList);
        return true;
    case ID_TABLE_LIST_BOOK:
        ShowList(*m_bookList);
        return true;
    case ID_TABLE_LIST_GNSS:
        ShowList(*m_gpsList);
        return true;
    case ID_TABLE_DATA_USAGE: {
        HideOpenList();
        DataUsageDialog dialog(this);
        RunSettings(dialog, true);
        return true;
    }
    case ID_TABLE_START_NUMBERS: {
        StartNumberDialog dialog(this);
        RunSettings(dialog, true);
        return true;
    }
    case ID_TABLE_LAYERS: {
        LayerDisplayDialog dialog(this);
        RunSettings(dialog, true);
        return true;
    }
    case ID_TABLE_ATTRIBUTES:
        m_cad.CloseAll();
        JZokuseiFileEdit();
        return true;
    case ID_TABLE_AREA:
        m_cad.CloseDrawing();
        m_area->Open();
        return true;
    case ID_TABLE_AUTO_SAVE: {
        // The timer is stopped while its own settings are open and started again whether the
        // dialog was confirmed or cancelled.
        KillTimer(1);
        AutoSaveDialog dialog(this);
        RunSettings(dialog, false);
        StartAutoSaveTimer();
        m_savingNow = false;
        return true;
    }
    default:
        return false;
    }
}

void PlaneTableWindow::CreatePalettes() {
    // The order check, command, pen, layer is shared with the templates below and with
    // OpenPalette, which turns a button id into an index here. A change in one place needs the
    // same change in the others.
    m_palettes = {make_check_palette(this), make_command_palette(this), std::make_unique<PenPalette>(this),
                  std::make_unique<LayerPalette>(this)};
    const UINT templates[] = {IDD_TABLE_CHECK_PALETTE, IDD_TABLE_COMMAND_PALETTE, IDD_TABLE_PEN_PALETTE,
                              IDD_TABLE_LAYER_PALETTE};
    for (size_t i = 0; i < m_palettes.size(); ++i)
        m_palettes[i]->Create(templates[i], this);
}

void PlaneTableWindow::OpenPalette(int buttonId) {
    // The index is the id's distance from IDC_TABLE_CHECK, so the four button ids must be
    // consecutive and in the order of m_palettes.
    ToolPalette* palette = m_palettes[static_cast<size_t>(buttonId - IDC_TABLE_CHECK)].get();
    if (palette == nullptr || palette->GetSafeHwnd() == nullptr)
        return;
    RECT button{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, buttonId), &button);
    // The palette opens at the button's top right corner, in screen coordinates.
    palette->Open(button.right, button.top);
}

// Has to run before a list command arrives, because MenuCommand dereferences these pointers
// without a check. The lists are created once and reused by ShowList.
void PlaneTableWindow::CreateLists() {
    m_figureList = std::make_unique<GenkyoList>(this);
    m_figureList->Create(IDD_TABLE_FIGURE_LIST, this);
    m_pointList = std::make_unique<ZahyoList>(this);
    m_pointList->Create(IDD_TABLE_POINT_LIST, this);
    m_bookList = std::make_unique<YachoList>(this);
    m_bookList->Create(IDD_TABLE_BOOK_LIST, this);
    m_gpsList = std::make_unique<GpsList>(this);
    m_gpsList->Create(IDD_TABLE_GPS_LIST, this);
}

// Closed as Esc closes it: hidden alone, a list would keep the status bar's commands held for
// the rest of the run.
void PlaneTableWindow::HideOpenList() {
    // The null and window checks let this run before the lists exist. A list is closed if it is
    // either up or visible.
    for (DataList* list : {m_figureList.get(), m_pointList.get(), m_bookList.get(), m_gpsList.get()})
        if (list != nullptr && list->GetSafeHwnd() != nullptr && (list->IsUp() || list->IsWindowVisible()))
            list->Close();
}

void PlaneTableWindow::ShowList(DataList& list) {
    m_cad.CloseDrawing();
    // This also closes the requested list if it is already open. It is refilled before it is
    // shown, so it appears with the current rows.
    HideOpenList();
    list.Refill();
    list.Show();
}

// The lists and the map plug-ins closed, the period chosen, then the replay.
void PlaneTableWindow::Recover() {
    HideOpenList();
    m_cad.CloseAll();
    RecoveryDialog choose(this);
    if (choose.DoModal() != IDOK)
        return;
    // Takes no argument for the period: it reads what the first window stored in
    // recovery_choice().
    RecoveryRunDialog run(this);
    run.DoModal();
}

// The lists and the map plug-ins closed; the run only when its setting screen ends with OK; the
// instrument keyboard held while either window is up.
void PlaneTableWindow::Recalculate(TDialog& choose, TDialog& run) {
    HideOpenList();
    m_cad.CloseAll();
    TSLINKKeybdEnable(0);
    const bool go = choose.DoModal() == IDOK;
    // Released before the answer is looked at, so that a cancelled setting screen does not leave
    // the keyboard held.
    TSLINKKeybdEnable(1);
    if (!go)
        return;
    TSLINKKeybdEnable(0);
    run.DoModal();
    TSLINKKeybdEnable(1);
}

// The map plug-ins are disabled while the dialog is up and enabled again after it. Its result is
// not used, so callers cannot tell OK from Cancel. holdKeypad also holds the instrument keyboard
// for that time.
void PlaneTableWindow::RunSettings(TDialog& dialog, bool holdKeypad) {
    m_cad.Enable(FALSE);
    if (holdKeypad)
        TSLINKKeybdEnable(0);
    dialog.DoModal();
    if (holdKeypad)
        TSLINKKeybdEnable(1);
    m_cad.Enable(TRUE);
}

} // namespace olza::tableobs
