// olza-tssim: the simulated total station as its own process, reached over TCP by the link
// server's "LL TCPIP" layer. Control lines on standard input (README.md) steer it.

#include "protocols/tstcp/tcp_frame.h"
#include "sim/instrument/control_server.h"
#include "sim/instrument/instrument.h"
#include "sim/instrument/tcp_server.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// The write end belongs to on_signal and the read end to the poll loop in main; both stay -1 until
// pipe2 fills them.
int g_signal_pipe[2] = {-1, -1};

// Only writes one byte, since a handler may call nothing but async-signal-safe functions. The
// shutdown itself runs in main once poll reports the byte.
void on_signal(int) {
    const char c = 0;
    (void)!::write(g_signal_pipe[1], &c, 1);
}

void usage() {
    std::puts("usage: olza-tssim --listen HOST:PORT [--control HOST:PORT] [--world FILE]\n"
              "                  [--serial loopback|pty|none]\n"
              "  --listen   where the link server connects (127.0.0.1:0 picks a free port)\n"
              "  --control  where control lines are taken over TCP (each answered, then an empty line)\n"
              "  --world    the world file (default: the built-in world)\n"
              "  --serial   what is plugged into the instrument's serial port\n"
              "Control lines on standard input: aim N, look HA VA, where, targets, help, quit.");
}

} // namespace

int main(int argc, char** argv) {
    std::string listen, control, world_path, serial;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i past it. With "--listen" as the last
        // word it returns false, so the run falls through to usage and status 2.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        // value runs only after its name has matched, so i moves for that option alone.
        if ((a == "--listen" && value(listen)) || (a == "--world" && value(world_path)) ||
            (a == "--control" && value(control)) || (a == "--serial" && value(serial)))
            continue;
        usage();
        return a == "--help" ? 0 : 2;
    }
    std::string host;
    uint16_t port = 0;
    if (!tstcp::split_address(listen, host, port)) {
        usage();
        return 2;
    }
    std::string control_host;
    uint16_t control_port = 0;
    if (!control.empty() && !tstcp::split_address(control, control_host, control_port)) {
        usage();
        return 2;
    }
    tssim::World world = tssim::DefaultWorld();
    if (!world_path.empty()) {
        tssim::WorldError error;
        auto loaded = tssim::LoadWorldFile(world_path, &error);
        if (!loaded) {
            std::fprintf(stderr, "olza-tssim: %s:%d: %s\n", world_path.c_str(), error.line,
                         error.message.c_str());
            return 1;
        }
        world = std::move(*loaded);
    }
    // The option overrides the world file; without it the world's own choice stands. This must be
    // settled before the Instrument is built from the world.
    if (serial == "loopback")
        world.serial = tssim::SerialPeerKind::Loopback;
    else if (serial == "pty")
        world.serial = tssim::SerialPeerKind::Pty;
    else if (serial == "none")
        world.serial = tssim::SerialPeerKind::None;
    else if (!serial.empty()) {
        usage();
        return 2;
    }

    // The pipe must exist before the handlers are installed, because they write to it.
    if (::pipe2(g_signal_pipe, O_CLOEXEC) != 0)
        return 1;
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // Without this, writing to a connection the other end has closed would kill the process
    // instead of returning an error.
    std::signal(SIGPIPE, SIG_IGN);

    tssim::Instrument instrument(world);
    tssim::TcpInstrumentServer server(instrument);
    std::string error;
    if (!server.listen(host, port, &error)) {
        std::fprintf(stderr, "olza-tssim: %s\n", error.c_str());
        return 1;
    }
    tssim::ControlServer control_server(instrument);
    if (!control.empty() && !control_server.listen(control_host, control_port, &error)) {
        std::fprintf(stderr, "olza-tssim: control: %s\n", error.c_str());
        return 1;
    }
    server.start();
    std::printf("olza-tssim: listening on %s:%u\n", host.c_str(), static_cast<unsigned>(server.port()));
    if (!control.empty()) {
        control_server.start();
        std::printf("olza-tssim: control on %s:%u\n", control_host.c_str(),
                    static_cast<unsigned>(control_server.port()));
    }
    const std::string device = instrument.serial_device();
    if (!device.empty())
        std::printf("olza-tssim: serial port %s\n", device.c_str());
    // Output to a pipe is buffered, so a parent process waiting for the port would see nothing
    // while the loop below blocks.
    std::fflush(stdout);

    std::string line;
    bool input = true;
    for (;;) {
        // poll skips a negative descriptor, so after end of input a closed standard input cannot
        // wake the loop over and over.
        pollfd fds[2] = {{g_signal_pipe[0], POLLIN, 0}, {input ? 0 : -1, POLLIN, 0}};
        // An interrupted poll leaves revents at 0: the pass ends at the continue below and the
        // next poll finds the handler's byte.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents)
            break;
        if (!(fds[1].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[512];
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n <= 0) {
            input = false; // no more control lines; keep serving until a signal
            continue;
        }
        // A read may end in mid-line. If "where", a newline and "lo" arrive, "where" runs and "lo"
        // waits here for its rest.
        line.append(buffer, static_cast<size_t>(n));
        size_t nl;
        bool quit = false;
        while ((nl = line.find('\n')) != std::string::npos) {
            const std::string command = line.substr(0, nl);
            line.erase(0, nl + 1);
            // Handled here and not passed to the instrument; lines buffered after it are dropped.
            if (command == "quit") {
                quit = true;
                break;
            }
            const std::string answer = instrument.control(command);
            if (!answer.empty()) {
                std::printf("%s\n", answer.c_str());
                std::fflush(stdout);
            }
        }
        if (quit)
            break;
    }
    // server.stop joins the server's thread, so that thread can no longer call into the instrument
    // when detach runs.
    control_server.stop();
    server.stop();
    instrument.detach();
    return 0;
}
