// The commands of the "システム" menu and the command bar, outside any program.

#include "shell/olza_app.h"

#include "shell/about_box.h"
#include "shell/menu_editor.h"
#include "shell/snapshot_folder.h"

#include "libs/formkit/control_panel.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"

#include "platform/kernel/module.h"
#include "platform/kernel/process.h"
#include "platform/mfc/frame_wnd.h"
#include "platform/user/cursor.h"
#include "platform/user/user.h"

namespace {

// The frame of every modal command: measuring stopped, the instrument keyboard held meanwhile.
template <typename Run>
void modal_command(Run run) {
    TSLINKStopDist();
    TSLINKKeybdEnable(0);
    run();
    TSLINKKeybdEnable(1);
}

} // namespace

void COlzaApp::OnCoordInput() {
    modal_command([] { JZaZhyInput(); });
}

void COlzaApp::OnBookInput() {
    modal_command([] { JYaTrvInput(); });
}

void COlzaApp::OnFreeSpace() {
    modal_command([] {
        olza::shell::FreeSpaceBox box;
        box.DoModal();
    });
}

void COlzaApp::OnMenuEdit() {
    modal_command([this] {
        olza::shell::MenuEditor editor(m_table);
        editor.DoModal();
    });
}

void COlzaApp::OnAbout() {
    modal_command([] {
        olza::shell::AboutBox box;
        box.DoModal();
    });
}

void COlzaApp::OnVolume() {
    olza::formkit::OpenControlPanelApplet(u"Volume & Sounds");
}

void COlzaApp::OnKeyboard() {
    olza::formkit::OpenControlPanelApplet(u"Keyboard");
}

void COlzaApp::OnControlPanel() {
    CreateProcess(u"\\windows\\control.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                  nullptr);
}

void COlzaApp::OnFileList() {
    olza::shell::OpenSnapshotFolder();
}

void COlzaApp::OnSystemExit() {
    CWnd* main = AfxGetMainWnd();
    HWND library = TSLINKHwnd();
    if (main != nullptr)
        main->EnableWindow(FALSE);
    if (library != nullptr)
        ::EnableWindow(library, FALSE);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (HMODULE castlink = LoadLibrary(u"castlink")) {
        using DisconnectFn = int (*)();
        if (auto disconnect = reinterpret_cast<DisconnectFn>(GetProcAddressA(castlink, "Ntrip_Disconnect")))
            disconnect();
        FreeLibrary(castlink);
    }
    if (library != nullptr) {
        // The library stops its threads and posts the exit command when its link has closed.
        ::SendMessage(library, WM_APP, 0, 0);
    } else if (main != nullptr) {
        // Without an instrument library nobody else would post it.
        main->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
    }
}
