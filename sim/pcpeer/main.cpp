// olza-pcpeer: the receiving computer of the observation send, on a pseudo-terminal.

#include "sim/pcpeer/receiver.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void usage() {
    std::puts("usage: olza-pcpeer --protocol block|line --out FILE [--script ANSWERS] [--timeout S]\n"
              "  --protocol  block: the standard format in 1024-byte blocks; line: APA lines\n"
              "  --out       where the accepted data go (written when the transfer ends)\n"
              "  --script    answers in turn, comma-separated: ok, nak, wrong, silent\n"
              "  --timeout   seconds without a byte before giving up; default 30\n"
              "It prints the pseudo-terminal to give the sender's port (COMn=PATH), then serves one\n"
              "transfer; status 0 when it ended whole, 1 otherwise.");
}

bool parse_script(const std::string& text, std::deque<pcpeer::Answer>* out) {
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const size_t comma = text.find(',', start);
        const std::string word = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (word == "ok")
            out->push_back(pcpeer::Answer::ok);
        else if (word == "nak")
            out->push_back(pcpeer::Answer::nak);
        else if (word == "wrong")
            out->push_back(pcpeer::Answer::wrong);
        else if (word == "silent")
            out->push_back(pcpeer::Answer::silent);
        else
            return false;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string protocol, out, script;
    int timeout = 30;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--protocol" && has_value)
            protocol = argv[++i];
        else if (a == "--out" && has_value)
            out = argv[++i];
        else if (a == "--script" && has_value)
            script = argv[++i];
        else if (a == "--timeout" && has_value)
            timeout = std::atoi(argv[++i]);
        else {
            usage();
            return a == "--help" ? 0 : 2;
        }
    }
    std::deque<pcpeer::Answer> answers;
    if ((protocol != "block" && protocol != "line") || out.empty() || timeout < 1 || !parse_script(script, &answers)) {
        usage();
        return 2;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        std::fprintf(stderr, "olza-pcpeer: no pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    std::printf("%s\n", name);
    std::fflush(stdout);
    pcpeer::Receiver receiver(protocol == "block" ? pcpeer::Protocol::block : pcpeer::Protocol::line,
                              [master](const std::string& bytes) {
                                  if (::write(master, bytes.data(), bytes.size()) < 0)
                                      std::fprintf(stderr, "olza-pcpeer: write: %s\n", std::strerror(errno));
                              });
    receiver.script(std::move(answers));
    auto last = std::chrono::steady_clock::now();
    auto last_nak = last - std::chrono::seconds(2);
    while (!receiver.done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now - last > std::chrono::seconds(timeout)) {
            std::fprintf(stderr, "olza-pcpeer: no byte for %d s\n", timeout);
            return 1;
        }
        // The sender's port may open late: ask again every second until it answers.
        if (now - last_nak >= std::chrono::seconds(1)) {
            receiver.poll_start();
            last_nak = now;
        }
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN))
            continue;
        char buffer[2048];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            continue; // the sender's side is not open (yet, or any more)
        last = std::chrono::steady_clock::now();
        receiver.on_bytes(std::string(buffer, static_cast<size_t>(n)));
    }
    if (receiver.failed()) {
        std::fprintf(stderr, "olza-pcpeer: %s\n", receiver.problem().c_str());
        return 1;
    }
    std::ofstream file(out, std::ios::binary);
    file << receiver.accepted();
    file.close();
    if (!file) {
        std::fprintf(stderr, "olza-pcpeer: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
