// olza: the main program. Prepares the device (root, program folder, screen, the shell's
// taskbar and input panel), embeds the simulated instrument's link server, starts the
// application and runs it in the desktop window, or headless through a script.

#include "shell/olza_app.h"
#include "shell/program_check.h"
#include "shell/resource.h"
#include "shell/run_options.h"
#include "shell/sim_control.h"
#include "shell/stop_signals.h"

#include "libs/prefstore/prefstore.h"
#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/local_instrument.h"
#include "sim/instrument/world.h"

#include "platform/core/format.h"
#include "platform/core/utf.h"
#include "platform/device/sip_panel.h"
#include "platform/device/taskbar.h"
#include "platform/files/device_root.h"
#include "platform/files/file_system.h"
#include "platform/files/registry.h"
#include "platform/gdi/text.h"
#include "platform/kernel/cmdline.h"
#include "platform/mfc/win_app.h"
#include "platform/screen/front_end.h"
#include "platform/screen/screen.h"
#include "platform/screen/script.h"
#include "platform/user/user.h"
#include "platform/user/wait_service.h"
#ifdef OLZA_HAVE_WINDOW
#include "platform/screen/window_library.h"
#endif

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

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

// Where the instrument link server finds the simulator: in process (in the world of --world),
// or a simulator program. False (with the reason printed) for a world file that does not load.
bool choose_instrument(const olza::shell::RunOptions& options) {
    if (!options.world.empty()) {
        if (!options.tcp_address.empty()) {
            std::fprintf(stderr, "olza: --world is for the instrument in process; give olza-tssim its "
                                 "own --world\n");
            return false;
        }
        tssim::WorldError error;
        auto world = tssim::LoadWorldFile(options.world.string(), &error);
        if (!world) {
            std::fprintf(stderr, "olza: %s:%d: %s\n", options.world.string().c_str(), error.line,
                         error.message.c_str());
            return false;
        }
        linkhost::set_local_instrument(std::make_shared<tssim::Instrument>(std::move(*world)));
    }
    linkhost::register_class();
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\linkhost", 0, nullptr, 0, 0, nullptr, &key,
                       &disposition) != ERROR_SUCCESS)
        return true;
    if (options.tcp_address.empty()) {
        RegDeleteValue(key, u"TcpAddress");
    } else {
        std::u16string address = olza::from_utf8(options.tcp_address);
        RegSetValueEx(key, u"TcpAddress", 0, REG_SZ, reinterpret_cast<const BYTE*>(address.c_str()),
                      static_cast<DWORD>((address.size() + 1) * sizeof(char16_t)));
    }
    RegCloseKey(key);
    return true;
}

// The host folder of the current site's survey data ("\Disk\olzadata\00"), empty when it is
// not there.
std::string site_folder() {
    WCHAR data[MAX_PATH] = {};
    Get_olzaData(data);
    const auto host = olza::map_device_path(olza::format(u"%s\\%02d", data, GetGenbaNo()));
    std::error_code ec;
    return host && std::filesystem::is_directory(*host, ec) ? host->string() : std::string();
}

// Saves the screen as the --shot picture and says where it went, or why it could not.
bool save_shot(const std::string& path) {
    errno = 0;
    if (!olza::screen_save_png(path)) {
        std::fprintf(stderr, "olza: cannot save the screen to %s: %s\n", path.c_str(),
                     errno != 0 ? std::strerror(errno) : "the picture was not written");
        return false;
    }
    std::printf("olza: screen saved to %s\n", path.c_str());
    return true;
}

#ifdef OLZA_HAVE_WINDOW
// Paints what the windows have to paint now and shows it, before the first queued message is
// handled: the main window and its program menu are on the screen before anything queued
// during start-up (the instrument's screens, once it connects) opens over them.
void show_first_picture() {
    MSG msg{};
    for (int n = 0; n < 1000 && PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++n)
        DispatchMessage(&msg);
    olza::screen_present();
}

// The application's loop, with the class library's PreTranslateMessage, in the desktop window.
// The window is served from every message wait of this thread, so modal screens show and take
// input too. Closing it or a stop signal saves the --shot picture as it is then, and WM_QUIT
// ends every loop and then the program as its exit command does, so the instrument library and
// a running program end in order.
// shot_failed: the --shot picture could not be saved (said on stderr).
int run_in_window(const olza::WindowCalls& front, olza::SdlWindow& window,
                  const olza::shell::RunOptions& options, olza::shell::StopSignals& stop_signals,
                  bool& shot_failed) {
    bool asked_to_end = false;
    stop_signals.mark_only();
    olza::set_wait_service(
        [&] {
            const bool open = front.serve(window);
            if (asked_to_end || (open && !stop_signals.stopping()))
                return;
            asked_to_end = true;
            if (!options.shot.empty())
                shot_failed = !save_shot(options.shot);
            // A screen that the quit broke off in the middle of a run says so in a box of its own
            // (a send cut short), holding the quit back meanwhile: nobody may be there to answer
            // it. Loops are asked only while no quit waits, so the others just end.
            olza::cancel_screens_from_now(true);
            if (open)
                PostQuitMessage(0);
        },
        olza::kWindowFrameMs);
    show_first_picture();
    bool closing = false;
    // The application's current message, as its own loop keeps it: ExitInstance answers the
    // WM_QUIT code from there.
    MSG& msg = AfxGetApp()->m_msgCur;
    for (;;) {
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got < 0)
            return -1;
        if (got == 0) {
            CWnd* main = AfxGetMainWnd();
            if (!closing && main != nullptr && main->m_hWnd != nullptr) {
                closing = true;
                // Screens opened by the exit itself are closed once idle.
                olza::cancel_screens_from_now();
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
}
#endif

// The script of a headless run, made ready before the program starts so that a box opening
// during start-up is answered by its lines too.
struct HeadlessScript {
    std::ifstream file;
    olza::ScriptOptions options;
    std::unique_ptr<olza::shell::SimControl> control;
    std::unique_ptr<olza::Script> script;
};

// False (with the reason printed) when the script cannot be read.
bool prepare_script(const olza::shell::RunOptions& options, HeadlessScript& s,
                    const olza::shell::StopSignals& stop_signals) {
    if (options.script.empty())
        return true;
    s.file.open(options.script);
    if (!s.file) {
        std::fprintf(stderr, "olza: cannot read the script %s\n", options.script.c_str());
        return false;
    }
    s.options.folder = options.shot_folder;
    s.options.layout_strict = options.layout_strict;
    if (!options.sim_control.empty()) {
        s.control = std::make_unique<olza::shell::SimControl>(
            options.sim_control, [&stop_signals] { return stop_signals.stopping(); });
        s.options.sim = [control = s.control.get()](const std::string& line) { return control->send(line); };
    } else if (options.tcp_address.empty()) {
        s.options.sim = [](const std::string& line) { return linkhost::local_instrument()->control(line); };
    }
    // A key typed by the script reaches the windows that watch the keys (the program menu's
    // access code) as a key typed in the window does: through the program loop's pretranslation.
    s.options.pretranslate = [](MSG* m) { return AfxPreTranslateMessage(m) != FALSE; };
    // A wait no screen goes on with fails the run as a failing line does, instead of hanging it.
    s.options.overdue = [](const olza::ScriptResult& result) {
        std::fprintf(stderr, "olza: %s\n", result.message.c_str());
        std::fflush(stderr);
        ::_exit(1);
    };
    // A stop signal ends the script where it is, even in a wait of minutes, and then olza.
    s.options.stopping = [&stop_signals] { return stop_signals.stopping(); };
    s.script = std::make_unique<olza::Script>(s.file, s.options);
    return true;
}

// False (with the reason on stderr) when a start that ended at once left undone what olza was
// asked to do: the single-instance lock could not be made, or another olza holds it while this
// one was to play a script, save a shot or run headless. Without those, the other olza has been
// brought to the front, which is all a second start does.
bool said_why_not_started(const COlzaApp& app, const olza::shell::RunOptions& options, bool in_window) {
    const std::string root = olza::device_root().string();
    switch (app.start_end()) {
    case COlzaApp::StartEnd::lock_failed:
        std::fprintf(
            stderr, "olza: cannot make the single-instance lock under the device root %s (system error %u)\n",
            root.c_str(), static_cast<unsigned>(app.lock_error()));
        return false;
    case COlzaApp::StartEnd::other_instance:
        if (in_window && options.script.empty() && options.shot.empty())
            return true;
        std::fprintf(stderr,
                     "olza: another olza is running on the device root %s; this one ends without %s\n",
                     root.c_str(),
                     !options.script.empty() ? "playing its script"
                     : !options.shot.empty() ? "saving its shot"
                                             : "starting");
        return false;
    default:
        return true;
    }
}

// The name a stop signal goes by ("SIGTERM").
std::string signal_name(int signal) {
    const char* name = sigabbrev_np(signal);
    return std::string("SIG") + (name != nullptr ? name : "?");
}

int run_headless(COlzaApp& app, const olza::shell::RunOptions& options, HeadlessScript& s,
                 olza::shell::StopSignals& stop_signals) {
    int status = 0;
    if (s.script) {
        olza::ScriptResult result = s.script->run();
        if (result.stopped) {
            std::fprintf(stderr, "olza: %s (%s)\n", result.message.c_str(),
                         signal_name(stop_signals.signal()).c_str());
            status = 1;
        } else if (!result.ok) {
            std::fprintf(stderr, "olza: %s\n", result.message.c_str());
            status = 1;
        } else {
            std::printf("olza: script %s done; its screenshots are in %s\n", options.script.c_str(),
                        (options.shot_folder.empty() ? std::filesystem::current_path() : options.shot_folder)
                            .string()
                            .c_str());
            // At once, not as the process ends: whoever runs olza sees the script end when it
            // does (the process-start benchmark times the start up to this line).
            std::fflush(stdout);
        }
    } else {
        olza::mfc_pump_until_idle();
    }
    if (options.open_programs && !stop_signals.stopping() && olza::shell::open_listed_programs(stdout) != 0)
        status = 1;
    if (!options.shot.empty()) {
        olza::mfc_pump_until_idle();
        if (!save_shot(options.shot))
            status = 1;
    }
    std::printf("olza: survey data and settings are in %s\n", olza::device_root().string().c_str());
    if (const std::string site = site_folder(); !site.empty())
        std::printf("olza: the current site's coordinate list is in %s/MAN, its work records in %s/INP\n",
                    site.c_str(), site.c_str());
    // The run ends as the user would end it: the screens still to come closed, the exit
    // command, then the loop until it quits.
    s.script.reset();
    olza::cancel_screens_from_now();
    stop_signals.ending_in_order();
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
    if (!olza::shell::check_run_files(options, error)) {
        std::fprintf(stderr, "olza: %s\n", error.c_str());
        return 2;
    }
    // Before any other thread starts: they inherit the blocked stop signals.
    olza::shell::StopSignals stop_signals;
    olza::start_font_setup();
    prepare_device(options);
    if (!choose_instrument(options))
        return 2;

#ifdef OLZA_HAVE_WINDOW
    const olza::WindowCalls* front = nullptr;
    std::shared_ptr<olza::SdlWindow> window;
    if (!options.headless) {
        olza::WindowOptions window_options;
        window_options.zoom = options.zoom;
        std::string why = olza::missing_display();
        if (why.empty())
            front = olza::load_window_calls(&why);
        if (front != nullptr)
            window = front->open(window_options, &why);
        if (window == nullptr) {
            std::fprintf(stderr, "olza: no desktop window (%s); running headless\n", why.c_str());
        } else {
            if (window->zoom() != window_options.zoom)
                std::fprintf(stderr, "olza: --zoom %d: %s\n", window_options.zoom,
                             window->fit_note().c_str());
            front->use(window);
        }
    }
#endif

    HeadlessScript script;
    if (!prepare_script(options, script, stop_signals))
        return 2;

    // As the device's shell does before any application: the taskbar and the input panel.
    olza::start_taskbar();
    olza::start_input_panel_host();

    // Ended before main returns, while the platform's process-wide state is still there.
    auto app_object = std::make_unique<COlzaApp>();
    COlzaApp& app = *app_object;
    app.m_showSplash = options.splash;
    AfxWinInit(nullptr, nullptr, GetCommandLine(), SW_SHOWNORMAL);
    int code = 0;
    if (!app.InitApplication() || !app.InitInstance()) {
        script.script.reset();
        code = app.ExitInstance();
#ifdef OLZA_HAVE_WINDOW
        const bool in_window = window != nullptr;
#else
        const bool in_window = false;
#endif
        if (!said_why_not_started(app, options, in_window) && code == 0)
            code = 1;
    } else {
#ifdef OLZA_HAVE_WINDOW
        if (window != nullptr) {
            bool shot_failed = false;
            run_in_window(*front, *window, options, stop_signals, shot_failed);
            code = app.ExitInstance();
            if (shot_failed && code == 0)
                code = 1;
        } else
#endif
            code = run_headless(app, options, script, stop_signals);
    }
    // The view's end has closed the instrument library (TSLINKFini stops its threads); the
    // proxy unloads it when the process ends.
    app_object.reset();
    olza::stop_input_panel_host();
    olza::stop_taskbar();
#ifdef OLZA_HAVE_WINDOW
    if (front != nullptr)
        front->use(nullptr);
    window.reset();
#endif
    std::fflush(stdout);
    // Ended in order all the same, but by the signal: the status says so, as a shell's would.
    if (stop_signals.stopping())
        code = 128 + stop_signals.signal();
    return code;
}
