#pragma once
// For end-to-end tests against the real olza: the receiving computer on the far end of a pty,
// served from the test's own thread (so the test reads what it holds at any moment without a
// lock). Every byte the collector sent is kept as it came, and olza-pcpeer's receiver answers as
// the protocol wants, the first `answers` times; its later answers are held back until Release(),
// so the collector waits for that answer at a point the test chooses.
//
//     ServedComputer computer(pcpeer::Protocol::apa, 60);   // no answer to the 61st line
//     ... COM2 = computer.pty(); olza started ...
//     computer.ServeUntil(olza, [&] { return computer.asked() == 61; }, &status);

#include "platform/testkit/pty_pair.h"
#include "sim/pcpeer/receiver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <string>

namespace pcpeer::test {

class ServedComputer {
public:
    ServedComputer(Protocol protocol, int answers)
        : m_receiver(protocol,
                     [this](const std::string& reply) {
                         if (m_polling) {
                             Write(reply);
                             return;
                         }
                         ++m_asked;
                         if (m_asked <= m_answers)
                             Write(reply);
                         else
                             m_held += reply;
                     }),
          m_answers(answers) {
        // Read as it comes, without waiting: the test goes on between bytes.
        ::fcntl(m_pty.far_end(), F_SETFL, ::fcntl(m_pty.far_end(), F_GETFL) | O_NONBLOCK);
    }
    ServedComputer(const ServedComputer&) = delete;
    ServedComputer& operator=(const ServedComputer&) = delete;

    // The collector's end, for its port (COMn=PATH); empty when no pty could be made.
    const std::string& pty() const { return m_pty.near_end(); }
    const std::string& heard() const { return m_heard; }
    const Receiver& receiver() const { return m_receiver; }
    // The answers the receiver gave or would have given: one per line, frame or block it took.
    int asked() const { return m_asked; }
    int lines() const { return static_cast<int>(std::count(m_heard.begin(), m_heard.end(), '\n')); }
    // The answers held back go out, and every later one.
    void Release() {
        m_answers = INT_MAX;
        Write(m_held);
        m_held.clear();
    }

    // Takes in what the collector sends (the block protocol's computer asking it to start every
    // second) until `enough` holds (true) or the program ended (false, with its wait status); after
    // two minutes the program is killed (SIGKILL) and false returned with that status.
    bool ServeUntil(pid_t program, const std::function<bool()>& enough, int* status) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        auto asked_to_start = give_up - std::chrono::minutes(3);
        while (std::chrono::steady_clock::now() < give_up) {
            if (enough())
                return true;
            if (::waitpid(program, status, WNOHANG) == program) {
                Take(); // what it sent before it ended
                return false;
            }
            if (std::chrono::steady_clock::now() - asked_to_start >= std::chrono::seconds(1)) {
                m_polling = true;
                m_receiver.poll_start();
                m_polling = false;
                asked_to_start = std::chrono::steady_clock::now();
            }
            pollfd p{m_pty.far_end(), POLLIN, 0};
            ::poll(&p, 1, 20);
            // A pty whose other end is not open reports a hang-up at once: wait as the poll would.
            if (!(p.revents & POLLIN) && (p.revents & POLLHUP))
                ::poll(nullptr, 0, 20);
            Take();
        }
        ::kill(program, SIGKILL);
        ::waitpid(program, status, 0);
        return false;
    }

private:
    void Take() {
        char buffer[2048];
        for (;;) {
            const ssize_t n = ::read(m_pty.far_end(), buffer, sizeof buffer);
            if (n <= 0)
                return;
            const std::string bytes(buffer, static_cast<size_t>(n));
            m_heard += bytes;
            m_receiver.on_bytes(bytes);
        }
    }
    void Write(const std::string& bytes) {
        if (!bytes.empty())
            (void)!::write(m_pty.far_end(), bytes.data(), bytes.size());
    }

    olza::testkit::PtyPair m_pty;
    Receiver m_receiver;
    int m_answers;
    int m_asked = 0;
    bool m_polling = false;
    std::string m_held;
    std::string m_heard;
};

} // namespace pcpeer::test
