/*
 * Sends control lines to a simulator over one TCP connection and collects the answers. send
 * connects when no socket is open, writes the line, then reads until the closing empty line. The
 * socket does not block, so the waiting happens in wait_for, which also watches for the end of the
 * program. A failure while sending or reading closes the socket, and the next send connects anew.
 */
#include "shell/sim_control.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace olza::shell {
namespace {

// Each step of a control line (connecting, an answer) is bounded: a simulator that hangs fails
// the script line instead of the whole run. It looks whether the program is to end in between.
constexpr int kStepMs = 5000;
// 5000 ms in slices of 50 ms makes up to 100 polls, with a look at m_stopping before each.
constexpr int kSliceMs = 50;

} // namespace

// True once poll reports the descriptor, which includes an error or hang-up that was not asked
// for; the caller's next socket call then finds out. A poll broken off by a signal counts as a
// whole slice, so the loop ends even when signals keep coming.
bool SimControl::wait_for(int fd, short events) const {
    for (int waited = 0; waited < kStepMs; waited += kSliceMs) {
        if (m_stopping && m_stopping())
            return false;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, kSliceMs);
        if (r == 1)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
    }
    return false;
}

SimControl::~SimControl() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SimControl::connect_once(std::string& why) {
    if (m_fd >= 0)
        return true;
    const size_t colon = m_address.rfind(':');
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (colon == std::string::npos ||
        ::inet_pton(AF_INET, m_address.substr(0, colon).c_str(), &addr.sin_addr) != 1) {
        why = "the control address " + m_address + " is not IPv4-address:port";
        return false;
    }
    addr.sin_port = htons(static_cast<uint16_t>(std::strtol(m_address.c_str() + colon + 1, nullptr, 10)));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // A connect that does not block usually answers EINPROGRESS. The socket turns writable when
    // the attempt is over, whether it worked or not, so SO_ERROR has to be read to tell which.
    int error = 0;
    socklen_t length = sizeof error;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 &&
        (errno != EINPROGRESS || !wait_for(fd, POLLOUT) ||
         ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)) {
        why = "cannot reach the simulator's control at " + m_address;
        ::close(fd);
        return false;
    }
    // Stored only once connected, so a failed attempt leaves m_fd at -1 and can be repeated.
    m_fd = fd;
    return true;
}

std::string SimControl::send(const std::string& line) {
    std::string why;
    if (!connect_once(why))
        return "error: " + why;
    // Setting m_fd to -1 makes the next line start on a fresh connection, where no late rest of
    // this answer can be mistaken for its own.
    auto fail = [this](const std::string& what) {
        ::close(m_fd);
        m_fd = -1;
        if (m_stopping && m_stopping())
            return "error: the line given up, as the program was asked to end (control at " + m_address + ")";
        return "error: " + what + " (control at " + m_address + ")";
    };
    const std::string text = line + "\n";
    size_t sent = 0;
    while (sent < text.size()) {
        if (!wait_for(m_fd, POLLOUT))
            return fail("the simulator takes no more lines");
        // May take just part of the text, hence the offset. MSG_NOSIGNAL turns a closed connection
        // into an error instead of a SIGPIPE that would end the program.
        const ssize_t n = ::send(m_fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return fail("the control connection ended");
        sent += static_cast<size_t>(n);
    }
    // The answer ends with an empty line: "\n" alone, or "\n\n" after its lines.
    std::string answer;
    char buffer[1024];
    while (!(answer == "\n" || (answer.size() >= 2 && answer.compare(answer.size() - 2, 2, "\n\n") == 0))) {
        if (!wait_for(m_fd, POLLIN))
            return fail("no answer to \"" + line + "\"");
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return fail("the control connection ended");
        answer.append(buffer, static_cast<size_t>(n));
    }
    // "ok\n\n" becomes "ok", and a lone "\n" becomes an empty answer.
    while (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}

} // namespace olza::shell
