#pragma once
// The main program's command line.

#include <filesystem>
#include <string>

namespace olza::shell {

struct RunOptions {
    bool help = false;
    bool headless = false;
    // False: the start goes past the 2000 ms splash.
    bool splash = true;
    std::filesystem::path device_root;
    int width = 480;
    int height = 640;
    int zoom = 1;
    std::string script;
    // The script's shots fail on what the shown screens cut (ScriptOptions::layout_strict).
    bool layout_strict = false;
    std::filesystem::path shot_folder;
    std::string shot;
    // Empty: the simulated instrument in process; else HOST:PORT of a simulator program.
    std::string tcp_address;
    // Headless: opens each program library the menu lists before the run ends.
    bool open_programs = false;
    // Where olza-tssim --control listens (HOST:PORT): the script's sim lines go there.
    std::string sim_control;
    // The in-process instrument's world file (host path); empty: the built-in world.
    std::filesystem::path world;
};

// False with the reason in error for an option it does not know or a bad value.
bool parse_run_options(int argc, char** argv, RunOptions& options, std::string& error);
const char* run_usage();

// False with the path and the reason in error when the script cannot be read or the --shot
// file's folder cannot take it (a missing folder only without a script, whose shot lines make
// it): checked before anything is made, so a run that cannot do what it was asked leaves no
// device root behind. A picture that cannot be saved at the end fails the run there too.
bool check_run_files(const RunOptions& options, std::string& error);

} // namespace olza::shell
