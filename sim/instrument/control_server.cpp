/*
 * Answers control lines on one connection until the peer closes, an error occurs or the server is
 * stopped. Bytes are gathered into lines, each goes to the instrument, and its answer is written
 * before the next line is taken.
 */
#include "sim/instrument/control_server.h"

#include "protocols/tstcp/tcp_frame.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tssim {

// Blank lines inside the answer are dropped, since an empty line marks its end: "a\n\nb" becomes
// "a\nb\n\n", and an empty answer is a lone newline.
std::string control_answer_text(const std::string& answer) {
    std::string text;
    for (char c : answer)
        if (c != '\r' && !(c == '\n' && (text.empty() || text.back() == '\n')))
            text += c;
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text + '\n';
}

void ControlServer::serve(int fd) {
    // A line longer than this is no command: the connection ends.
    constexpr size_t kLongestLine = 4096;
    std::string pending;
    char buffer[1024];
    while (!stopping()) {
        // The poll has no time-out, so the second descriptor is what ends the wait when the server
        // stops.
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_fd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        pending.append(buffer, static_cast<size_t>(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::string text = control_answer_text(m_instrument.control(line));
            if (!tstcp::write_all(fd, std::vector<uint8_t>(text.begin(), text.end())))
                return;
        }
        // Only the unfinished rest is measured here, which keeps a peer that sends no newline from
        // growing the buffer without end.
        if (pending.size() > kLongestLine)
            return;
    }
}

} // namespace tssim
