#pragma once
// FuncMenuDialog: the functions menu (dialog 701), 24 picture buttons on two pages of 4 x 3
// cells. It only chooses: a tap returns the button's action, a half-second press its long-press
// action, and the status bar carries the action out. The status bar sets the six inputs before
// each run; the menu reads the link kind, the capability words and the aiming method itself.
// It reopens on the page it last showed.

#include "libs/tslinkT/screens/func_menu_cells.h"
#include "libs/tslinkT/screens/ts_dialog.h"

#include "platform/gdi/gdi_raii.h"

#include <array>
#include <cstdint>
#include <string>

class FuncMenuDialog : public TsDialog {
public:
    FuncMenuDialog();

    // Before each run.
    int16_t reflector = 0;
    int16_t laser = 0;
    int16_t guide = 0;
    int16_t tracking = 0;
    int32_t commands_released = 1;
    int32_t foresight_set = 0;
    // The script file of the automatic runs (actions 37 and 38), opened by a hidden key.
    std::u16string script_path = u"\\dance.txt";

    int32_t SelectedAction() const { return m_action; }
    int32_t Page() const { return m_page; }
    const FuncMenuCell& Cell(int k) const { return m_cells.at(static_cast<size_t>(k)); }
    // Rectangle of button k in client coordinates (valid while open).
    RECT CellRect(int k) const;
    // The function-menu key while open: the other page.
    void SwitchPage();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void layout();
    void paint(HDC dc);
    void draw_button(HDC dc, int k, bool pushed);
    int button_at(POINT p) const;
    bool inside(int k, POINT p) const;
    void stylus_down(POINT p);
    void stylus_move(POINT p);
    void stylus_up(POINT p);
    void long_press();
    bool hidden_key(UINT vk);
    void end_with(int action);

    int32_t m_pressed = -1;
    int32_t m_action = 0;
    int32_t m_page = 0;
    uint8_t m_hidden_keys = 0;
    bool m_pushed_face = false;
    POINT m_point{};
    std::array<RECT, kFuncMenuButtons> m_rects{};
    std::array<FuncMenuCell, kFuncMenuButtons> m_cells{};
    std::array<std::array<olza::GdiObject<HBITMAP>, kFuncMenuPictures>, kFuncMenuButtons> m_pictures;
};

// The hidden keys of the menu: back-space turns to the foresight; one digit starts the scripted
// run, another the scripted run at the next full minute; four more, all pressed, the automatic
// search run.
inline constexpr unsigned kFuncMenuScriptKey = '5';
inline constexpr unsigned kFuncMenuTimedScriptKey = '0';
inline constexpr unsigned kFuncMenuSearchRunKeys[4] = {'1', '3', '7', '9'};
