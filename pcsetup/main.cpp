// olzaSetup: the desktop installer. It shows its main window until the user leaves it or an
// install was handed to the device. For demonstrations and tests it also runs headless through
// the script front end: olzaSetup --script FILE [--shot FILE.png].
#include "pcsetup/desktop_screen.h"
#include "pcsetup/olza_setup_dlg.h"
#include "platform/files/device_root.h"
#include "platform/mfc/win_app.h"
#include "platform/screen/screen.h"
#include "platform/screen/script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace {

class COlzaSetupApp : public CWinApp {
public:
    BOOL InitInstance() override {
        olza::pcsetup::COlzaSetupDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
        return FALSE; // the program ends with its window
    }
};

COlzaSetupApp theApp;

// The desktop's own files (the platform's registry, say) never go into a device's root.
std::filesystem::path desktop_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base =
        data && *data ? data : std::filesystem::path(home ? home : "/tmp") / ".local/share";
    return base / "olza" / "desktop";
}

} // namespace

int main(int argc, char** argv) {
    std::string script_file, shot;
    bool layout_strict = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--script" && i + 1 < argc)
            script_file = argv[++i];
        else if (a == "--shot" && i + 1 < argc)
            shot = argv[++i];
        else if (a == "--layout-strict")
            layout_strict = true;
        else {
            const bool help = a == "--help" || a == "-h";
            std::fputs("usage: olzaSetup [--script FILE [--shot FILE.png] [--layout-strict]]\n"
                       "  brings the connected collector ($OLZA_REMOTE_DEVICE, HOST:PORT) up to the\n"
                       "  version it carries; --script plays a script as olza does, --shot saves the\n"
                       "  screen at the end, --layout-strict fails a shot on what its screens cut\n"
                       "  (pcsetup/README.md)\n",
                       help ? stdout : stderr);
            return help ? 0 : 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(desktop_folder(), ec);
    olza::set_device_root(desktop_folder());
    // Its libraries (the remote API) are beside the program, whatever folder the suite's device
    // programs were told to use.
    olza::set_program_folder(std::filesystem::read_symlink("/proc/self/exe", ec).parent_path());
    olza::pcsetup::use_desktop_screen();

    std::ifstream file;
    olza::ScriptOptions options; // the script keeps it
    std::unique_ptr<olza::Script> script;
    if (!script_file.empty()) {
        file.open(script_file);
        if (!file) {
            std::fprintf(stderr, "olzaSetup: cannot read the script %s\n", script_file.c_str());
            return 2;
        }
        if (!shot.empty())
            options.folder = std::filesystem::path(shot).parent_path();
        options.layout_strict = layout_strict;
        script = std::make_unique<olza::Script>(file, options);
    }
    int status = AfxWinMain(nullptr, nullptr, nullptr, 1);
    if (script) {
        olza::ScriptResult result = script->run();
        if (!result.ok) {
            std::fprintf(stderr, "olzaSetup: %s\n", result.message.c_str());
            status = 1;
        } else {
            std::printf("olzaSetup: script %s done\n", script_file.c_str());
        }
    }
    if (!shot.empty()) {
        errno = 0;
        if (olza::screen_save_png(shot)) {
            std::printf("olzaSetup: screen saved to %s\n", shot.c_str());
        } else {
            std::fprintf(stderr, "olzaSetup: cannot save the screen to %s: %s\n", shot.c_str(),
                         errno != 0 ? std::strerror(errno) : "the picture was not written");
            status = status != 0 ? status : 1;
        }
    }
    return status;
}
