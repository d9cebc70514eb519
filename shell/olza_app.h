#pragma once
// COlzaApp: the application object. It owns what lives as long as the process: the single-
// instance lock, the splash window, the plug-in host with its loaded program, and the program
// table. Its start prepares the device, checks free space and the clock, sets up the settings
// and survey data, builds the program table and makes the frame with its tab view.

#include "shell/plugin_host.h"
#include "shell/program_table.h"
#include "shell/splash.h"

#include "platform/mfc/win_app.h"

#include <memory>
#include <string>
#include <vector>

class COlzaApp : public CWinApp {
public:
    COlzaApp();
    ~COlzaApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    olza::shell::ProgramTable& table() { return m_table; }
    olza::shell::PluginHost& host() { return m_host; }
    CSplashWnd& splash() { return m_splash; }

    // The input-panel libraries registered at start (the three panels by default).
    std::vector<std::u16string> m_panelLibraries;
    // False: the start goes past the splash (scripts and tests that would only wait for it).
    bool m_showSplash = true;

    // Why a start that returned FALSE ended, for the caller to report.
    enum class StartEnd { none, lock_failed, other_instance, soft_reset, declined };
    StartEnd start_end() const { return m_startEnd; }
    // The system error of a lock that could not be made.
    DWORD lock_error() const { return m_lockError; }

protected:
    // Commands of the system menu (system_commands.cpp).
    void OnCoordInput();
    void OnBookInput();
    void OnFreeSpace();
    void OnMenuEdit();
    void OnAbout();
    void OnVolume();
    void OnKeyboard();
    void OnControlPanel();
    void OnFileList();
    void OnSystemExit();

    DECLARE_MESSAGE_MAP()

private:
    HANDLE m_instanceLock = nullptr;
    StartEnd m_startEnd = StartEnd::none;
    DWORD m_lockError = 0;
    CSplashWnd m_splash;
    olza::shell::PluginHost m_host;
    olza::shell::ProgramTable m_table;
};

// The running application object (null when none).
COlzaApp* OlzaApp();
