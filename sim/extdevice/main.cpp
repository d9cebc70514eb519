// olza-extdev: the simulated external device on the instrument's serial connector.

#include "sim/extdevice/ext_device.h"
#include "sim/extdevice/line_script.h"
#include "sim/extdevice/pty_port.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void usage() {
    std::puts("usage: olza-extdev --port PTY [--protocol 0|1|2] [--script FILE] [--timeout MS]\n"
              "  --port      the serial line (olza-tssim --serial pty prints it)\n"
              "  --protocol  0 plain, 1 first protocol, 2 robotic (encrypted); default 2\n"
              "  --script    the line script (default: standard input)\n"
              "  --timeout   how long \"expect\" waits, in milliseconds; default 5000");
}

} // namespace

// Exit status 2 stands for a command line that cannot be used, 1 for a port or script file that
// does not open or a script that failed, 0 for a script that held or for --help.
int main(int argc, char** argv) {
    std::string port, script_path;
    int protocol = 2, timeout = 5000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that stands last without its value matches no branch below and ends in the
        // usage text with status 2.
        const bool has_value = i + 1 < argc;
        if (a == "--port" && has_value)
            port = argv[++i];
        else if (a == "--protocol" && has_value)
            protocol = std::atoi(argv[++i]);
        else if (a == "--script" && has_value)
            script_path = argv[++i];
        else if (a == "--timeout" && has_value)
            timeout = std::atoi(argv[++i]);
        else {
            usage();
            return a == "--help" ? 0 : 2;
        }
    }
    if (port.empty() || protocol < 0 || protocol > 2) {
        usage();
        return 2;
    }
    extdev::PtyPort line(port);
    if (!line.ok()) {
        // errno still holds the reason here, because the PtyPort constructor returns right after a
        // failed open.
        std::fprintf(stderr, "olza-extdev: cannot open %s: %s\n", port.c_str(), std::strerror(errno));
        return 1;
    }
    // The device and the pump below both hold the line by reference, so it is declared first and
    // outlives them.
    extdev::ExtDevice device(protocol, [&line](const std::string& bytes) { line.write(bytes); });
    // When the wait runs out, read gives an empty string and the device is still called with it.
    extdev::ScriptIo io{[&](int ms) { device.on_bytes(line.read(ms)); }, std::cout};
    if (script_path.empty())
        return extdev::RunScript(std::cin, device, io, timeout);
    std::ifstream script(script_path);
    if (!script) {
        std::fprintf(stderr, "olza-extdev: cannot read %s\n", script_path.c_str());
        return 1;
    }
    return extdev::RunScript(script, device, io, timeout);
}
