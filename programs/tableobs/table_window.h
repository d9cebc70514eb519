#pragma once
// The plane-table main window (544): the map with the nine-button column and the two edge
// buttons, the menus, the map plug-in host, automatic saving and the end of the program.

#include "programs/tableobs/area_set.h"
#include "programs/tableobs/cad_host.h"
#include "programs/tableobs/data_list.h"
#include "programs/tableobs/table_layout.h"
#include "programs/tableobs/tool_palette.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/menu.h"

#include <array>
#include <memory>
#include <string>

namespace olza::tableobs {

class PlaneTableWindow : public TDialog {
public:
    explicit PlaneTableWindow(HWND host);
    BOOL OnInitDialog() override;
    void OnOK() override {}                   // Enter does nothing
    void OnCancel() override { EndPrompt(); } // Esc and "プログラム終了" (id 2)
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CadHost& cad() { return m_cad; }
    int tsState() const { return m_ts; }
    int gpsState() const { return m_gps; }

protected:
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnHotKey(UINT id, UINT modifiers, UINT vk);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct Look {
        COLORREF text;
        COLORREF face;
    };
    void CreateButtons(const TableLayout& layout);
    Look ButtonLook(int id) const;
    std::u16string ButtonLabel(int id) const;
    void Redraw(int id);
    void PopUp(int index, int buttonId);
    bool MenuCommand(int id);
    void Launch(int command);
    void LaunchExclusive(int command); // from the TS and GPS menus: every slot closed first
    void EndPrompt();
    void ToggleButtonColumn();
    void ToggleMapButtons();
    void SetButtonState(int k);
    void StartAutoSaveTimer();
    void DeleteBackground();
    // A modal settings screen with the plug-ins' windows disabled meanwhile.
    void RunSettings(TDialog& dialog, bool holdKeypad);
    // Whichever data list is showing is hidden.
    void HideOpenList();
    // The drawing slots closed, the open list closed, this one refilled and shown.
    void ShowList(DataList& list);
    void CreateLists();
    void CreatePalettes();
    void Recover();
    void Recalculate(TDialog& choose, TDialog& run);
    // The tool window of a column button, at the button's top-right corner.
    void OpenPalette(int buttonId);

    HWND m_host;
    CadHost m_cad;
    std::unique_ptr<AreaSet> m_area;
    std::unique_ptr<DataList> m_pointList;                  // "座標データ一覧"
    std::unique_ptr<DataList> m_bookList;                   // "野帳データ一覧"
    std::unique_ptr<DataList> m_figureList;                 // "現況データ一覧"
    std::unique_ptr<DataList> m_gpsList;                    // "GPSデータ一覧"
    std::array<std::unique_ptr<ToolPalette>, 4> m_palettes; // check, command, pen, layer
    CMenu m_menu;
    CFont m_bold;
    int m_ts = 0;
    int m_gps = 0;
    bool m_savingNow = false;
    int m_autoSaveWork = 0;
    bool m_endAnswered = false; // the end prompt ended the program: saved, or dropped on purpose
};

} // namespace olza::tableobs
