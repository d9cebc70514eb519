// olza-pcpeer: the receiving computer of the observation send and the computer at the far end of
// the coordinate transfers, on a pseudo-terminal.

#include "sim/pcpeer/receiver.h"
#include "sim/pcpeer/sender.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

void usage() {
    std::puts("usage: olza-pcpeer --protocol block|line|apa|sima|zhy (--out FILE | --send FILE)\n"
              "                   [--script WORDS] [--timeout S]\n"
              "  --protocol  block: the standard format in 1024-byte blocks; line: APA lines;\n"
              "              apa, sima: the coordinate list's APA lines and SIMA stream;\n"
              "              zhy: the coordinate list's block protocol (its frames)\n"
              "  --out       receive; where the accepted data go (written when the transfer ends)\n"
              "  --send      send the file's lines (apa, sima) or frames (zhy) to the collector\n"
              "  --script    receiving: answers in turn, comma-separated: ok, nak, wrong, silent;\n"
              "              sending: ok, bad (a wrong checksum), silent (stop sending)\n"
              "  --timeout   seconds without a byte before giving up; default 30\n"
              "It prints the pseudo-terminal to give the collector's port (COMn=PATH), then serves one\n"
              "transfer; status 0 when it ended whole, 1 otherwise.");
}

// Comma-separated words, each one of the names.
template <typename T>
bool parse_words(const std::string& text, std::initializer_list<std::pair<const char*, T>> names,
                 std::deque<T>* out) {
    size_t start = 0;
    // An empty text is a valid script of no words. Otherwise the loop also runs with start at the
    // very end of the text, so "ok," has a second, empty word and is refused, while "ok,nak"
    // starts its second word at 3 and ends there for want of a comma.
    while (!text.empty() && start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string word =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        bool known = false;
        for (const auto& [name, value] : names) {
            if (word == name) {
                out->push_back(value);
                known = true;
            }
        }
        // Words pushed before the unknown one stay in out, so the caller must not use the queue
        // after false.
        if (!known)
            return false;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

bool parse_script(const std::string& text, std::deque<pcpeer::Answer>* out) {
    using pcpeer::Answer;
    return parse_words<Answer>(
        text,
        {{"ok", Answer::ok}, {"nak", Answer::nak}, {"wrong", Answer::wrong}, {"silent", Answer::silent}},
        out);
}

bool parse_faults(const std::string& text, std::deque<pcpeer::Fault>* out) {
    using pcpeer::Fault;
    return parse_words<Fault>(text, {{"ok", Fault::ok}, {"bad", Fault::bad}, {"silent", Fault::silent}}, out);
}

std::string read_file(const std::string& path, bool* ok) {
    // A file that cannot be opened leaves the stream failed, and so ok false; an empty file is
    // read as an empty text with ok true. Binary mode keeps each CR LF and control byte as it
    // stands.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    *ok = static_cast<bool>(in) || in.eof();
    return text;
}

// Waits until the collector has taken what was sent: its side's input queue found empty twice
// in a row, or its port closed; at most `timeout` seconds. A hang-up drops what the collector
// has not read yet, and a long stream, taken a line per tick, takes it a while.
void wait_until_taken(int master, const std::string& near, int timeout) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    // Each round sleeps 100 ms first, so even an idle collector costs about 200 ms. One round with
    // bytes waiting sets the count back to 0. Running out of time is not reported: the callers go
    // on as if the bytes had been taken.
    for (int empty = 0; empty < 2 && std::chrono::steady_clock::now() < give_up;) {
        poll(nullptr, 0, 100);
        pollfd p{master, 0, 0};
        if (poll(&p, 1, 0) > 0 && (p.revents & POLLHUP))
            return;
        int waiting = 0;
        // The bytes waiting for the collector are counted on its own end of the pty, so that end
        // is opened for a moment; O_NOCTTY keeps it from becoming this process's controlling
        // terminal. If the open or the count fails, the round counts as empty.
        const int fd = ::open(near.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            if (ioctl(fd, FIONREAD, &waiting) != 0)
                waiting = 0;
            ::close(fd);
        }
        empty = waiting == 0 ? empty + 1 : 0;
    }
}

// Sends the file's lines once the collector has opened its end (a pty reports a hang-up while
// the other end is closed, and the port drops what came before it opened).
int send(int master, const std::string& near, pcpeer::Protocol protocol, const std::string& lines,
         std::deque<pcpeer::Fault> faults, int timeout) {
    // The sender does no input or output of its own: it calls this function to write, and the loop
    // below feeds it what was read.
    const auto made = pcpeer::MakeSender(protocol, lines, [master](const std::string& bytes) {
        if (::write(master, bytes.data(), bytes.size()) < 0)
            std::fprintf(stderr, "olza-pcpeer: write: %s\n", std::strerror(errno));
    });
    pcpeer::Sender& sender = *made;
    sender.script(std::move(faults));
    // A fresh pty reports no hang-up until its other end has been opened once, so the wait below
    // would end at once and the first frame be echoed back by the unopened end: that end is
    // opened here once, raw, and closed again.
    const int once = ::open(near.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (once >= 0) {
        termios raw{};
        tcgetattr(once, &raw);
        // Raw mode turns off the echo and the CR and LF translation, which would alter the control
        // bytes and line ends of the protocols.
        cfmakeraw(&raw);
        tcsetattr(once, TCSANOW, &raw);
        ::close(once);
    }
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        pollfd p{master, POLLIN, 0};
        poll(&p, 1, 0);
        if (!(p.revents & POLLHUP))
            break;
        poll(nullptr, 0, 50);
        if (std::chrono::steady_clock::now() - last > std::chrono::seconds(timeout)) {
            std::fprintf(stderr, "olza-pcpeer: the collector's port did not open in %d s\n", timeout);
            return 1;
        }
    }
    // The hang-up goes away as soon as the other end is opened; the pause leaves the collector's
    // port time to finish opening before the first bytes come.
    poll(nullptr, 0, 500);
    sender.start();
    // Started afresh, so the time spent waiting for the port does not count against the first
    // reply. From here on it moves only when bytes arrive.
    last = std::chrono::steady_clock::now();
    while (!sender.done()) {
        if (std::chrono::steady_clock::now() - last > std::chrono::seconds(timeout)) {
            std::fprintf(stderr, "olza-pcpeer: no reply for %d s\n", timeout);
            return 1;
        }
        pollfd p{master, POLLIN, 0};
        // The wait is cut to 50 ms so that the timeout above is also checked while nothing
        // arrives.
        if (poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN))
            continue;
        char buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        last = std::chrono::steady_clock::now();
        sender.on_bytes(std::string(buffer, static_cast<size_t>(n)));
    }
    if (sender.failed()) {
        std::fprintf(stderr, "olza-pcpeer: %s\n", sender.problem().c_str());
        return 1;
    }
    wait_until_taken(master, near, timeout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string protocol, out, script, to_send;
    int timeout = 30;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option standing last without its value matches no branch below and ends in the usage
        // text with status 2.
        const bool has_value = i + 1 < argc;
        if (a == "--protocol" && has_value)
            protocol = argv[++i];
        else if (a == "--out" && has_value)
            out = argv[++i];
        else if (a == "--send" && has_value)
            to_send = argv[++i];
        else if (a == "--script" && has_value)
            script = argv[++i];
        else if (a == "--timeout" && has_value)
            timeout = std::atoi(argv[++i]);
        else {
            usage();
            return a == "--help" ? 0 : 2;
        }
    }
    const bool sending = !to_send.empty();
    std::deque<pcpeer::Answer> answers;
    std::deque<pcpeer::Fault> faults;
    const bool known = protocol == "block" || protocol == "line" || protocol == "apa" || protocol == "sima" ||
                       protocol == "zhy";
    // Exactly one of --out and --send must be given: with both, or with neither, the two sides of
    // the comparison are equal and the usage is shown. A timeout that is no number becomes 0
    // through atoi and is refused as well. The script is parsed last, with the words of the chosen
    // direction, and fills the queue used below.
    if (!known || out.empty() == !sending || timeout < 1 ||
        (sending && (protocol == "block" || protocol == "line")) ||
        !(sending ? parse_faults(script, &faults) : parse_script(script, &answers))) {
        usage();
        return 2;
    }
    // The last arm stands for zhy without a test, which holds because unknown names were turned
    // away above.
    const pcpeer::Protocol which = protocol == "block"  ? pcpeer::Protocol::block
                                   : protocol == "line" ? pcpeer::Protocol::line
                                   : protocol == "apa"  ? pcpeer::Protocol::apa
                                   : protocol == "sima" ? pcpeer::Protocol::sima
                                                        : pcpeer::Protocol::zhy;
    std::string lines;
    // Read before the pseudo-terminal is made, so an unreadable file ends the run before any path
    // is printed.
    if (sending) {
        bool ok = false;
        lines = read_file(to_send, &ok);
        if (!ok) {
            std::fprintf(stderr, "olza-pcpeer: cannot read %s\n", to_send.c_str());
            return 1;
        }
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    // The order matters: the other end must be granted and unlocked before anyone can open it by
    // the name fetched last.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        std::fprintf(stderr, "olza-pcpeer: no pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    std::printf("%s\n", name);
    // Output to a pipe is held back until the buffer fills or the program ends, yet the reader
    // needs the path while the transfer is still to come.
    std::fflush(stdout);
    if (sending)
        return send(master, name, which, lines, std::move(faults), timeout);
    pcpeer::Receiver receiver(which, [master](const std::string& bytes) {
        if (::write(master, bytes.data(), bytes.size()) < 0)
            std::fprintf(stderr, "olza-pcpeer: write: %s\n", std::strerror(errno));
    });
    receiver.script(std::move(answers));
    auto last = std::chrono::steady_clock::now();
    // Two seconds in the past, so the first pass of the loop already finds more than one second
    // gone and asks at once.
    auto last_nak = last - std::chrono::seconds(2);
    while (!receiver.done()) {
        const auto now = std::chrono::steady_clock::now();
        // Asking does not move last, only received bytes do: with the default of 30, a sender
        // silent for longer than 30 s ends the run however often it was asked.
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
        // A read may end in the middle of a block, line or frame; the receiver keeps its state
        // between calls and gives the same result however the bytes are cut.
        receiver.on_bytes(std::string(buffer, static_cast<size_t>(n)));
    }
    // Done after a failure too, so the collector can still read the last answer before this end
    // closes.
    wait_until_taken(master, name, timeout);
    if (receiver.failed()) {
        std::fprintf(stderr, "olza-pcpeer: %s\n", receiver.problem().c_str());
        return 1;
    }
    // Opened only after a transfer that ended whole, so a timeout or a failure leaves an existing
    // file as it was.
    std::ofstream file(out, std::ios::binary);
    file << receiver.accepted();
    // Closing writes out what is still buffered, so a full disk shows in the stream's state before
    // it is tested.
    file.close();
    if (!file) {
        std::fprintf(stderr, "olza-pcpeer: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
