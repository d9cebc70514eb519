/*
 * Plays a receiver on the master end of a pseudo-terminal. The constructor picks the mode: with a
 * responder, serve reads requests, passes them to feed and writes the answer back; without one,
 * emit_epoch sends the text epoch_text builds from the scenario. Both ask line_matches before
 * writing, so a program at another baud rate gets nothing. If the terminal can't be set up,
 * m_master stays at -1 and neither sends.
 */
#include "sim/gnss/gnss_sim.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace gnsssim {

namespace {

// The checksum is the XOR of the bytes between $ and *, as two hex digits: body "AB" gives 0x41 ^
// 0x42 = 0x03, so "$AB*03" and CR LF.
std::string sentence(const std::string& body) {
    unsigned sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// Packs degrees and minutes into one number: 36.103 becomes 36 * 100 + 0.103 * 60 = 3606.18,
// printed as 3606.18000. The sign is dropped, so the caller adds the hemisphere letter.
std::string angle(double degrees, int width) {
    double m = std::fabs(degrees);
    double whole = std::floor(m);
    char text[32];
    std::snprintf(text, sizeof text, "%0*.5f", width + 6, whole * 100 + (m - whole) * 60);
    return text;
}

speed_t speed_of(int baud) {
    switch (baud) {
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B9600;
    }
}

} // namespace

Scenario default_scenario() {
    Scenario s;
    s.satellites = {{5, 62, 40, 47},    {12, 45, 130, 45}, {15, 30, 300, 41}, {18, 71, 210, 48},
                    {20, 22, 75, 39},   {24, 15, 250, 36}, {25, 55, 170, 46}, {29, 38, 20, 43},
                    {193, 80, 180, 45}, {2, 10, 330, 33},  {13, 5, 95, 30}};
    s.epochs = {{1, 0}, {5, 1.0}, {4, 1.0}, {4, 1.0}, {5, 1.0}, {4, 1.0}};
    return s;
}

GnssSim::GnssSim(Scenario scenario) : m_scenario(std::move(scenario)) {
    // Non-blocking, so a program that stops reading can't hang a write: it comes back short or
    // fails instead.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0)
        return;
    char name[128] = {};
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof name) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slave = name;
    // Line takes parity as a number: 0 none, 1 odd, 2 even.
    const Line line{m_scenario.baud, m_scenario.parity == 'O' ? 1 : (m_scenario.parity == 'E' ? 2 : 0),
                    m_scenario.data_bits, m_scenario.stop_bits};
    // The collector wins if both flags are set; with neither, m_responder stays null and serve
    // returns 0 at once.
    if (m_scenario.collector)
        m_responder = std::make_unique<CollectorResponder>(m_scenario.collector_scenario, line);
    else if (m_scenario.zbex)
        m_responder = std::make_unique<ZbexResponder>(m_scenario.zbex_scenario, line);
}

GnssSim::~GnssSim() {
    if (m_master >= 0)
        ::close(m_master);
}

bool GnssSim::line_matches() const {
    // On Linux the master end reports the line settings the program gave the other end. The pty
    // driver itself always keeps 8 bits without parity, so only the baud rate and the stop bits
    // can tell a wrong line.
    termios t{};
    if (m_master < 0 || tcgetattr(m_master, &t) != 0)
        return false;
    int stop = (t.c_cflag & CSTOPB) ? 2 : 1;
    // A responder's own line takes precedence over the scenario's.
    int baud = m_responder ? m_responder->line().baud : m_scenario.baud;
    int stop_bits = m_responder ? m_responder->line().stop_bits : m_scenario.stop_bits;
    return cfgetospeed(&t) == speed_of(baud) && stop == stop_bits;
}

int GnssSim::serve(int wait_ms) {
    if (!m_responder || m_master < 0)
        return 0;
    pollfd p{m_master, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0)
        return 0;
    // poll reports a hang-up at once instead of after wait_ms, so without the sleep a caller's
    // loop would spin.
    if ((p.revents & POLLIN) == 0) {
        // The program closed its end (it ended or was killed): idle until one opens it again.
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
        return 0;
    }
    // Set before the read, so caught_up never sees the request gone and its answer not yet out.
    m_answering = true;
    uint8_t buffer[512];
    ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n > 0)
        m_bytes_read += static_cast<uint64_t>(n);
    if (n <= 0 || !line_matches()) {
        m_answering = false;
        return 0;
    }
    std::vector<uint8_t> answer = m_responder->feed(std::span(buffer, static_cast<size_t>(n)));
    size_t at = 0;
    while (at < answer.size()) {
        ssize_t w = ::write(m_master, answer.data() + at, answer.size() - at);
        if (w <= 0)
            break;
        at += static_cast<size_t>(w);
        m_bytes_written += static_cast<uint64_t>(w);
    }
    m_answering = false;
    return static_cast<int>(at);
}

bool GnssSim::caught_up() const {
    // The unread bytes first: once they are gone, the flag says whether the answer is out.
    int unread = 0;
    // With no terminal to ask there is nothing to wait for, so the answer is true.
    if (m_master < 0 || ::ioctl(m_master, FIONREAD, &unread) != 0)
        return true;
    return unread == 0 && !m_answering;
}

std::string GnssSim::epoch_text(int index) const {
    const Scenario& s = m_scenario;
    // Past the end the last entry repeats: index 9 with six epochs gives entry 5.
    Epoch e =
        s.epochs.empty()
            ? Epoch{}
            : s.epochs[static_cast<size_t>(std::min<int>(index, static_cast<int>(s.epochs.size()) - 1))];
    // The clock starts at 01:00:00 and gains a second per index: 75 gives 3675, sent as 010115.00.
    int seconds = 3600 + index;
    char body[256];
    // An age of 1.0 converts to "1.000000" and is cut to "1.0"; below quality 2 the field stays
    // empty.
    std::string age = e.quality >= 2 ? std::to_string(e.correction_age).substr(0, 3) : "";
    std::snprintf(body, sizeof body, "GNGGA,%02d%02d%02d.00,%s,%c,%s,%c,%d,%02zu,%.1f,%.3f,M,%.3f,M,%s,0000",
                  seconds / 3600, seconds / 60 % 60, seconds % 60, angle(s.latitude, 2).c_str(),
                  s.latitude < 0 ? 'S' : 'N', angle(s.longitude, 3).c_str(), s.longitude < 0 ? 'W' : 'E',
                  e.quality, s.satellites.size(), s.hdop, s.altitude, s.separation, age.c_str());
    std::string out = sentence(body);
    int total = static_cast<int>(s.satellites.size());
    // Four satellites to a sentence, rounded up: 11 give (11 + 3) / 4 = 3, the last with three. An
    // empty list still gives one sentence, with total 0.
    int count = total == 0 ? 1 : (total + 3) / 4;
    for (int n = 1; n <= count; ++n) {
        std::string gsv =
            "GPGSV," + std::to_string(count) + "," + std::to_string(n) + "," + std::to_string(total);
        for (int i = (n - 1) * 4; i < std::min(total, n * 4); ++i) {
            const Satellite& sat = s.satellites[static_cast<size_t>(i)];
            char part[32];
            std::snprintf(part, sizeof part, ",%02d,%02d,%03d,%02d", sat.prn, sat.elevation, sat.azimuth,
                          sat.snr);
            gsv += part;
        }
        out += sentence(gsv);
    }
    return out;
}

bool GnssSim::emit_epoch() {
    if (!line_matches())
        return false;
    std::string text = epoch_text(m_next);
    if (::write(m_master, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return false;
    // Moves on only after the whole text is written, so no epoch is used up while the line is
    // wrong.
    ++m_next;
    ++m_sent;
    return true;
}

} // namespace gnsssim
