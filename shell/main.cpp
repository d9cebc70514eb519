// olza: the main program. Prepares the device (root, program folder, screen, the shell's
// taskbar and input panel), embeds the simulated instrument's link server, starts the
// application and runs it in the desktop window, or headless through a script.

#include "shell/olza_app.h"
#include "shell/program_check.h"
#include "shell/resource.h"
#include "shell/run_options.h"

#include "outside/linkhost/linkhost.h"

#include "platform/core/utf.h"
#include "platform/device/sip_panel.h"
#include "platform/device/taskbar.h"
#include "platform/files/device_root.h"
#include "platform/files/file_system.h"
#include "platform/files/registry.h"
#include "platform/kernel/cmdline.h"
#include "platform/mfc/win_app.h"
#include "platform/screen/front_end.h"
#include "platform/screen/screen.h"
#include "platform/screen/script.h"
#include "platform/user/user.h"
#ifdef OLZA_HAVE_WINDOW
#include "platform/screen/sdl_window.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Standard folders of a new device.
const char16_t* const kFolders[] = {u"\\Disk", u"\\Disk\\olzadata", u"\\Disk\\Program Files",
                                    u"\\My Documents", u"\\Windows"};

void prepare_device(const olza::shell::RunOptions& options) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && std::getenv("OLZA_BIN_DIR") == nullptr)
        olza::set_program_folder(exe.parent_path());
    if (!options.device_root.empty())
        olza::set_device_root(options.device_root);
    std::filesystem::create_directories(olza::device_root(), ec);
    for (const char16_t* folder : kFolders)
        CreateDirectory(folder, nullptr);
    olza::screen_set_size(options.width, options.height);
}

// Where the instrument link server finds the simulator: in process, or a simulator program.
void choose_instrument(const olza::shell::RunOptions& options) {
    linkhost::register_class();
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\linkhost", 0, nullptr, 0, 0, nullptr, &key,
                       &disposition) != ERROR_SUCCESS)
        return;
    if (options.tcp_address.empty()) {
        RegDeleteValue(key, u"TcpAddress");
    } else {
        std::u16string address = olza::from_utf8(options.tcp_address);
        RegSetValueEx(key, u"TcpAddress", 0, REG_SZ, reinterpret_cast<const BYTE*>(address.c_str()),
                      static_cast<DWORD>((address.size() + 1) * sizeof(char16_t)));
    }
    RegCloseKey(key);
}

// The application's loop, with the class library's PreTranslateMessage, in the desktop window.
#ifdef OLZA_HAVE_WINDOW
int run_in_window(olza::SdlWindow& window) {
    bool closing = false;
    for (;;) {
        MSG msg{};
        for (int n = 0; n < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
            if (msg.message == WM_QUIT) {
                // Closing the desktop window ends the program as its exit command does, so the
                // instrument library and a running program are ended in order.
                CWnd* main = AfxGetMainWnd();
                if (!closing && main != nullptr && main->m_hWnd != nullptr) {
                    closing = true;
                    main->PostMessage(WM_COMMAND, ID_SYS_EXIT, 0);
                    continue;
                }
                return static_cast<int>(msg.wParam);
            }
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        window.handle_events();
        olza::screen_present();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 33, QS_ALLINPUT);
    }
}
#endif

int run_headless(COlzaApp& app, const olza::shell::RunOptions& options) {
    olza::mfc_pump_until_idle();
    int status = 0;
    if (!options.script.empty()) {
        std::ifstream script(options.script);
        if (!script) {
            std::fprintf(stderr, "olza: cannot read the script %s\n", options.script.c_str());
            status = 2;
        } else {
            olza::ScriptOptions script_options;
            script_options.folder = options.shot_folder;
            olza::ScriptResult result = olza::run_script(script, script_options);
            if (!result.ok) {
                std::fprintf(stderr, "olza: %s\n", result.message.c_str());
                status = 1;
            } else {
                std::printf(
                    "olza: script %s done; its screenshots are in %s\n", options.script.c_str(),
                    (options.shot_folder.empty() ? std::filesystem::current_path() : options.shot_folder)
                        .string()
                        .c_str());
            }
        }
    }
    if (options.open_programs && olza::shell::open_listed_programs(stdout) != 0)
        status = 1;
    if (!options.shot.empty()) {
        olza::mfc_pump_until_idle();
        if (olza::screen_save_png(options.shot))
            std::printf("olza: screen saved to %s\n", options.shot.c_str());
    }
    std::printf("olza: survey data and settings are in %s\n", olza::device_root().string().c_str());
    // The run ends as the user would end it: the screens still to come closed, the exit
    // command, then the loop until it quits.
    olza::cancel_screens_from_now();
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_SYS_EXIT, 0);
    int exit_code = app.Run();
    return status != 0 ? status : exit_code;
}

} // namespace

int main(int argc, char** argv) {
    olza::set_command_line(argc, argv);
    olza::shell::RunOptions options;
    std::string error;
    if (!olza::shell::parse_run_options(argc, argv, options, error)) {
        std::fprintf(stderr, "olza: %s\n%s", error.c_str(), olza::shell::run_usage());
        return 2;
    }
    if (options.help) {
        std::fputs(olza::shell::run_usage(), stdout);
        return 0;
    }
    prepare_device(options);
    choose_instrument(options);

#ifdef OLZA_HAVE_WINDOW
    std::shared_ptr<olza::SdlWindow> window;
    if (!options.headless) {
        olza::WindowOptions window_options;
        window_options.zoom = options.zoom;
        std::string why;
        window = olza::SdlWindow::open(window_options, &why);
        if (window == nullptr)
            std::fprintf(stderr, "olza: no desktop window (%s); running headless\n", why.c_str());
        else
            olza::screen_use_window(window);
    }
#endif

    // As the device's shell does before any application: the taskbar and the input panel.
    olza::start_taskbar();
    olza::start_input_panel_host();

    // Ended before main returns, while the platform's process-wide state is still there.
    auto app_object = std::make_unique<COlzaApp>();
    COlzaApp& app = *app_object;
    AfxWinInit(nullptr, nullptr, GetCommandLine(), SW_SHOWNORMAL);
    int code = 0;
    if (!app.InitApplication() || !app.InitInstance()) {
        code = app.ExitInstance();
    } else {
#ifdef OLZA_HAVE_WINDOW
        if (window != nullptr) {
            run_in_window(*window);
            code = app.ExitInstance();
        } else
#endif
            code = run_headless(app, options);
    }
    // The view's end has closed the instrument library (TSLINKFini stops its threads); the
    // proxy unloads it when the process ends.
    app_object.reset();
    olza::stop_input_panel_host();
    olza::stop_taskbar();
    std::fflush(stdout);
    return code;
}
