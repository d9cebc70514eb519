/*
 * Turns the command line into a RunOptions and checks the files it names. parse_run_options goes
 * through the arguments from left to right and stops at the first one it cannot take.
 * check_run_files works on the finished options, so it belongs after a successful parse. Both give
 * the reason in error when they return false, and neither creates a file or folder.
 */
#include "shell/run_options.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace olza::shell {
namespace {

// Takes the text only if strtol uses it up to its end and the value lies within low to high: for 1
// to 8, "8" passes, while "8x", "9" and an empty text fail. A number too big for long comes back
// as the largest or smallest long and so falls outside the ranges used here. On failure out keeps
// its old value.
bool parse_int(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

// "HOST:PORT" with a host and a port 1 to 65535 (the last colon ends the host).
bool valid_address(const std::string& text) {
    // "box:4000" splits at index 3 and its port is in range; ":4000" fails because the colon is at
    // 0, and "box:" because no digits follow. Only the form is checked; the host is not looked up.
    const size_t colon = text.rfind(':');
    int port = 0;
    return colon != std::string::npos && colon > 0 && parse_int(text.c_str() + colon + 1, 1, 65535, port);
}

} // namespace

// Neighbouring literals join into one string that lives as long as the program, so the caller has
// nothing to free. Defaults and ranges such as 480x640 and 1 to 8 are written out here by hand and
// must follow RunOptions and the checks in parse_run_options.
const char* run_usage() {
    return "usage: olza [options] [logconventional]\n"
           "  --device-root DIR        the device's \"\\\" (else $OLZA_DEVICE_ROOT, else "
           "$XDG_DATA_HOME/olza/device)\n"
           "  --screen WxH             the device screen in pixels (480x640)\n"
           "  --zoom N                 the desktop window's zoom, 1 to 8 (less where the display is\n"
           "                           too small for it, with a line that says so)\n"
           "  --headless               no desktop window, even where a display opens\n"
           "  --no-splash              starts past the 2-second splash (scripts and tests)\n"
           "  --script FILE            runs the script headless (docs/scripts.md)\n"
           "  --layout-strict          a script's shot fails where the shown screens cut (its\n"
           "                           texts, a strip at the screen's edge) but for what it allows\n"
           "  --shot FILE.png          saves the screen at the end of the run (headless, or as the\n"
           "                           window closes); relative shot files of the script go beside it.\n"
           "                           Its folder must exist, or be made by the script's shot lines\n"
           "  --instrument sim|tcp:HOST:PORT\n"
           "                           the simulated instrument in process (sim, the default), or\n"
           "                           a simulator program listening at HOST:PORT\n"
           "  --open-programs          headless: opens every program library the menu lists and\n"
           "                           says which opened, failed or are absent\n"
           "  --world FILE             the world file of the simulated instrument in process (sim)\n"
           "  --sim-control HOST:PORT  where olza-tssim --control listens: the script's sim lines\n"
           "                           go there (with --instrument tcp:...)\n"
           "  logconventional          switches the instrument library's diagnostic logs on\n"
           "  --help                   this text\n";
}

// Fields that no argument sets keep what options held on entry, and of a repeated option the last
// value counts. After false, options may already hold the arguments that came before the bad one.
bool parse_run_options(int argc, char** argv, RunOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i onto the argument after the option, so the loop's own step then passes over it.
        // That argument is taken as the value whatever it looks like, even if it begins with two
        // dashes. Null means that the line ended too early and error is set.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        // Parsing goes on after this, so a bad argument behind --help still makes the call fail.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--no-splash") {
            options.splash = false;
        } else if (arg == "--open-programs") {
            options.open_programs = true;
            options.headless = true;
        } else if (arg == "--device-root") {
            const char* v = value("--device-root");
            if (!v)
                return false;
            options.device_root = v;
        } else if (arg == "--screen") {
            const char* v = value("--screen");
            if (!v)
                return false;
            std::string text = v;
            // "480x640" splits at index 3 into "480" and "640". A capital X is not found, and a
            // second x stays in the height's text, where parse_int refuses it.
            size_t x = text.find('x');
            if (x == std::string::npos || !parse_int(text.substr(0, x).c_str(), 240, 2000, options.width) ||
                !parse_int(text.substr(x + 1).c_str(), 240, 2000, options.height)) {
                error = "--screen wants WIDTHxHEIGHT, each 240 to 2000";
                return false;
            }
        } else if (arg == "--zoom") {
            const char* v = value("--zoom");
            if (!v)
                return false;
            if (!parse_int(v, 1, 8, options.zoom)) {
                error = "--zoom wants 1 to 8";
                return false;
            }
        } else if (arg == "--script") {
            const char* v = value("--script");
            if (!v)
                return false;
            options.script = v;
            // A script implies a headless run, as --open-programs does. No option sets headless
            // back to false, so their order does not matter.
            options.headless = true;
        } else if (arg == "--layout-strict") {
            options.layout_strict = true;
        } else if (arg == "--shot") {
            const char* v = value("--shot");
            if (!v)
                return false;
            options.shot = v;
            // A bare name such as "a.png" has an empty parent path, which check_run_files takes as
            // the current folder.
            options.shot_folder = std::filesystem::path(v).parent_path();
        } else if (arg == "--instrument") {
            const char* v = value("--instrument");
            if (!v)
                return false;
            std::string text = v;
            if (text == "sim") {
                // Drops the address of an earlier --instrument, so that the last one given
                // decides.
                options.tcp_address.clear();
            } else if (text.rfind("tcp:", 0) == 0 && valid_address(text.substr(4))) {
                // Without the four characters of the prefix, "tcp:box:4000" leaves "box:4000", the
                // same form that --sim-control stores.
                options.tcp_address = text.substr(4);
            } else {
                error = "--instrument wants sim or tcp:HOST:PORT";
                return false;
            }
        } else if (arg == "--sim-control") {
            const char* v = value("--sim-control");
            if (!v)
                return false;
            if (!valid_address(v)) {
                error = "--sim-control wants HOST:PORT";
                return false;
            }
            options.sim_control = v;
        } else if (arg == "--world") {
            const char* v = value("--world");
            if (!v)
                return false;
            options.world = v;
        } else if (arg == "logconventional" || arg == "LOGCONVENTIONAL") {
            // Read by the instrument library from the command line.
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // The option goes before the environment, and a variable that is set but empty counts as
    // unset. With neither, device_root is still empty on return.
    if (options.device_root.empty()) {
        if (const char* env = std::getenv("OLZA_DEVICE_ROOT"); env && *env)
            options.device_root = env;
    }
    return true;
}

bool check_run_files(const RunOptions& options, std::string& error) {
    if (!options.script.empty()) {
        // Opened just to learn whether it can be read; the stream closes again at the end of the
        // block.
        std::ifstream script(options.script);
        if (!script) {
            error = "cannot read the script " + options.script + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!options.shot.empty()) {
        const std::filesystem::path folder = options.shot_folder.empty() ? "." : options.shot_folder;
        std::error_code ec;
        // The form with an error code does not throw on a failed lookup; the status then tells the
        // branches below what was found.
        const auto status = std::filesystem::status(folder, ec);
        std::string why;
        if (!std::filesystem::exists(status)) {
            // A script's own shot lines make their folder, which is the --shot file's: only a run
            // without a script has nothing that could make it.
            if (options.script.empty())
                why = "the folder " + folder.string() + " does not exist";
        } else if (!std::filesystem::is_directory(status)) {
            // A path that exists but is no folder is refused with or without a script, since shot
            // lines cannot turn it into one.
            why = folder.string() + " is not a folder";
        } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
            why = folder.string() + ": " + std::strerror(errno);
        }
        if (!why.empty()) {
            error = "cannot save the screen to " + options.shot + ": " + why;
            return false;
        }
    }
    return true;
}

} // namespace olza::shell
