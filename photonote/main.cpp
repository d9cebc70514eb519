// photonote: the image memo program, started by the instrument link library with the picture
// and the memo file. Headless only for now: PHOTONOTE_SCRIPT names a script of the platform's
// script front end that plays in its window (the end-to-end tests drive it so), PHOTONOTE_SHOTS
// the folder of its screenshots. Without a script nobody could see or close the window, so it
// ends at once (status 2) rather than wait for ever beside the main program.

#include "photonote/memo_app.h"

#include "platform/files/device_root.h"
#include "platform/gdi/text.h"
#include "platform/kernel/cmdline.h"
#include "platform/screen/screen.h"
#include "platform/screen/script.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

int main(int argc, char** argv) {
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
        script = std::make_unique<olza::Script>(script_file, options);
    } else {
        std::fprintf(stderr, "photonote: no window to show the memo on (headless, no PHOTONOTE_SCRIPT); "
                             "the picture stays as it is\n");
        return 2;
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
    return code;
}
