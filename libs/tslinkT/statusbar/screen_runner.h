#pragma once
// TsScreenRunner: the status bar's side of the library's own screens. It owns the functions menu
// and the settings screens, runs them for WM_INSTSCREEN 2 and 100 to 109, carries out the
// menu's actions, switches the menu's page on the function-menu key and drives the scripted
// turning run. The status bar hands it these requests from its dispatcher.

#include "platform/core/types.h"

#include <memory>
#include <string>
#include <vector>

class TsStatusBar;

class TsScreenRunner {
public:
    explicit TsScreenRunner(TsStatusBar& bar);
    ~TsScreenRunner();
    TsScreenRunner(const TsScreenRunner&) = delete;
    TsScreenRunner& operator=(const TsScreenRunner&) = delete;

    // The status bar's hooks: a WM_INSTSCREEN code the dispatcher does not handle itself, a hot
    // key (true when taken here), a one-shot timer of the scripted run.
    static void OnScreen(TsStatusBar& bar, int code, LPARAM arg);
    static bool OnHotKey(TsStatusBar& bar, int id);
    static void OnTimer(TsStatusBar& bar, UINT_PTR id);
    // WM_INSTTRACKSET, WM_INSTTURNSET and WM_INSTPOWERDLG from the screens while they are open.
    static void OnScreenMessage(TsStatusBar& bar, UINT message, WPARAM code);

    // What the menu chose is carried out here (also for tests of single actions).
    void RunAction(int action);

private:
    static TsScreenRunner& of(TsStatusBar& bar);
    void run_menu();
    void run_hangle();
    void run_settings(int n);
    void after_settings(int n);
    void run_radio();
    void run_turn();
    void run_robot();
    void turn_request(int request);
    void start_search_run();
    void instrument_settings_changed(int what);
    void start_script(bool at_full_minute);
    void script_step();
    void count_down();
    void end_script();

    TsStatusBar& m_bar;
    struct Screens; // the screen objects, which the status bar's own files need not see
    std::unique_ptr<Screens> m_screens;
    bool m_menu_open = false;
    bool m_ha_cancelled = false; // the horizontal-angle screen was last left without setting
    bool m_robot_open = false;
    bool m_turn_open = false;
    std::vector<std::u16string> m_script;
    size_t m_script_next = 0;
};
