// photonote: the image memo program, started by the instrument link library with the picture
// and the memo file. It shows its screen in a desktop window of its own; closing that window
// ends it. PHOTONOTE_SCRIPT instead names a script of the platform's script front end that plays
// headless (the end-to-end tests drive it so), PHOTONOTE_SHOTS the folder of its screenshots;
// a non-empty PHOTONOTE_LAYOUT_STRICT makes a shot fail on what the screen cuts (olza's
// --layout-strict).
// With neither a script nor a window nobody could see or close the screen, so it ends at once
// (status 2) rather than wait for ever beside the main program.

#include "photonote/memo_app.h"

#include "platform/files/device_root.h"
#include "platform/gdi/text.h"
#include "platform/kernel/cmdline.h"
#include "platform/screen/screen.h"
#include "platform/screen/script.h"
#ifdef OLZA_HAVE_WINDOW
#include "platform/screen/window_library.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

const char kUsage[] =
    "usage: photonote \"PICTURE\" [\"MEMO\"]\n"
    "  PICTURE  the picture to draw the memo on, a device path (\\...); MEMO the file the memo\n"
    "           is saved to (the picture itself without it). The device root is $OLZA_DEVICE_ROOT,\n"
    "           else $XDG_DATA_HOME/olza/device. The instrument link library starts it so after\n"
    "           a snapshot.\n"
    "  It shows its screen in a desktop window; PHOTONOTE_SCRIPT names a script that plays\n"
    "  headless instead (docs/scripts.md), its screenshots in PHOTONOTE_SHOTS. With neither\n"
    "  a script nor a display it ends at once with status 2.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    olza::set_command_line(argc, argv);
    olza::start_font_setup();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && std::getenv("OLZA_BIN_DIR") == nullptr)
        olza::set_program_folder(exe.parent_path());
    olza::screen_set_size(480, 640);

    // Read before the program starts, so that its first box is answered by the script too.
    std::ifstream script_file;
    olza::ScriptOptions options;
    std::unique_ptr<olza::Script> script;
    if (const char* path = std::getenv("PHOTONOTE_SCRIPT"); path && *path) {
        script_file.open(path);
        if (!script_file) {
            std::fprintf(stderr, "photonote: cannot read the script %s\n", path);
            return 2;
        }
        if (const char* shots = std::getenv("PHOTONOTE_SHOTS"); shots && *shots)
            options.folder = shots;
        const char* strict = std::getenv("PHOTONOTE_LAYOUT_STRICT");
        options.layout_strict = strict != nullptr && *strict != '\0';
        script = std::make_unique<olza::Script>(script_file, options);
    }
#ifdef OLZA_HAVE_WINDOW
    const olza::WindowCalls* front = nullptr;
    std::shared_ptr<olza::SdlWindow> window;
#endif
    if (!script) {
        std::string why = "no desktop window in this build";
#ifdef OLZA_HAVE_WINDOW
        why = olza::missing_display();
        if (why.empty())
            front = olza::load_window_calls(&why);
        if (front != nullptr)
            window = front->open(olza::WindowOptions{.zoom = 1, .title = "photonote"}, &why);
        if (window != nullptr)
            front->use(window); // served from every message wait, the dialog's own loop too
        else
#endif
        {
            std::fprintf(stderr,
                         "photonote: %s, and no PHOTONOTE_SCRIPT to play headless: there is nowhere to show "
                         "the memo, and the picture stays as it is\n",
                         why.c_str());
            return 2;
        }
    }

    auto app = std::make_unique<CMemoApp>();
    AfxWinInit(nullptr, nullptr, GetCommandLine(), SW_SHOWNORMAL);
    int code = 0;
    if (!app->InitApplication() || !app->InitInstance())
        code = app->ExitInstance();
    else
        code = app->Run();
    if (script) {
        // The lines left once the window has closed (it closes only from inside them).
        const olza::ScriptResult result = script->run();
        if (!result.ok) {
            std::fprintf(stderr, "photonote: %s\n", result.message.c_str());
            code = code == 0 ? 1 : code;
        }
    }
    app.reset();
#ifdef OLZA_HAVE_WINDOW
    if (window != nullptr)
        front->use(nullptr);
    window.reset();
#endif
    return code;
}
