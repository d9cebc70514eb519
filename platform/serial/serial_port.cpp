#include "platform/serial/serial_port.h"

#include "platform/core/errors.h"
#include "platform/serial/termios_map.h"
#include "platform/serial/traffic.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>

namespace olza::serial_detail {
namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// Blocked calls look at their handle this often, so a CloseHandle from another thread ends them.
constexpr long long k_slice_ms = 100;
// A write without a write time-out fails when nothing more could be written for this long;
// the same bound limits FlushFileBuffers.
constexpr long long k_write_stall_ms = 5000;
// Wake-up descriptors kept for the next blocked calls: a reader, a writer and an event wait.
constexpr size_t k_spare_efds = 3;

long long ms_until(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
    return std::max<long long>(left, 0);
}

void log_one5_stop_bits() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::fprintf(stderr, "serial: 1.5 stop bits are not available on this host; using 2 stop bits\n");
    });
}

} // namespace

struct SerialPort::Waiter {
    int efd = -1;
    unsigned kinds = 0;
    std::atomic<bool> aborted{false};
};

// Registers a blocked call so that PurgeComm and SetCommMask can wake it.
class SerialPort::WaitScope {
public:
    // The wake-up descriptor comes from the port's spares when one is left: a receive that waits
    // for every frame would otherwise make and close one per frame. A spare may still hold a wake
    // meant for its last user; that only sends the next wait round its loop once more.
    WaitScope(SerialPort& port, unsigned kinds) : m_port(port) {
        m_waiter.kinds = kinds;
        std::lock_guard g(m_port.m_wait_lock);
        if (!m_port.m_spare_efds.empty()) {
            m_waiter.efd = m_port.m_spare_efds.back();
            m_port.m_spare_efds.pop_back();
        } else {
            m_waiter.efd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        }
        m_port.m_waiters.push_back(&m_waiter);
    }
    ~WaitScope() {
        std::lock_guard g(m_port.m_wait_lock);
        std::erase(m_port.m_waiters, &m_waiter);
        if (m_waiter.efd < 0)
            return;
        if (m_port.m_spare_efds.size() < k_spare_efds)
            m_port.m_spare_efds.push_back(m_waiter.efd);
        else
            ::close(m_waiter.efd);
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
    Waiter& waiter() { return m_waiter; }

private:
    SerialPort& m_port;
    Waiter m_waiter;
};

std::shared_ptr<SerialPort> SerialPort::open(const std::string& device) {
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // Non-blocking, so that a port whose modem lines are down cannot hang the open.
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        SetLastError(err == EBUSY ? ERROR_ACCESS_DENIED : win32_error_from_errno(err));
        return nullptr;
    }
    termios t{};
    if (!isatty(fd) || tcgetattr(fd, &t) != 0) {
        ::close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // One owner at a time, across processes too, as on the device.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    DCB dcb = dcb_from_termios(t);
    if (!termios_from_dcb(dcb, t) || tcsetattr(fd, TCSANOW, &t) != 0) {
        int err = errno;
        ::close(fd);
        SetLastError(win32_error_from_errno(err));
        return nullptr;
    }
    auto port = std::make_shared<SerialPort>(OpenTag{}, fd);
    port->m_dcb = dcb;
    port->refresh_line_errors(); // the counters so far are not this owner's errors
    port->m_errors.store(0);
    port->m_pending_events.store(0);
    traffic_opened(port.get(), device);
    return port;
}

SerialPort::~SerialPort() {
    traffic_closed(this);
    for (int efd : m_spare_efds)
        ::close(efd);
    ::close(m_fd);
}

bool SerialPort::closed() const {
    HANDLE h = m_handle.load();
    if (!h)
        return false;
    return handle_get(h).get() != static_cast<const KernelObject*>(this);
}

short SerialPort::wait_port(Waiter& waiter, short events, long long ms) {
    pollfd fds[2] = {{m_fd, events, 0}, {waiter.efd, POLLIN, 0}};
    int n = ::poll(fds, waiter.efd >= 0 ? 2 : 1, static_cast<int>(std::min(ms, k_slice_ms)));
    if (n <= 0)
        return 0;
    if (fds[1].revents & POLLIN) {
        uint64_t drained;
        [[maybe_unused]] ssize_t r = ::read(waiter.efd, &drained, sizeof drained);
    }
    return fds[0].revents;
}

void SerialPort::wake(unsigned kinds, bool abort) {
    std::lock_guard g(m_wait_lock);
    for (Waiter* w : m_waiters) {
        if (!(w->kinds & kinds))
            continue;
        if (abort)
            w->aborted.store(true);
        uint64_t one = 1;
        [[maybe_unused]] ssize_t r = ::write(w->efd, &one, sizeof one);
    }
}

DWORD SerialPort::input_queue() const {
    int n = 0;
    return ioctl(m_fd, FIONREAD, &n) == 0 && n > 0 ? static_cast<DWORD>(n) : 0;
}

DWORD SerialPort::output_queue() const {
    int n = 0;
    return ioctl(m_fd, TIOCOUTQ, &n) == 0 && n > 0 ? static_cast<DWORD>(n) : 0;
}

bool SerialPort::read(void* buffer, DWORD size, DWORD* got) {
    DWORD done = 0;
    if (got)
        *got = 0;
    if (size == 0)
        return true;
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const COMMTIMEOUTS t = timeouts();
    const bool at_once = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                         t.ReadTotalTimeoutConstant == 0;
    const bool first_byte = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
                            t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < MAXDWORD;
    const auto start = Clock::now();
    std::optional<Clock::time_point> total;
    if (first_byte)
        total = start + Ms(t.ReadTotalTimeoutConstant);
    else if (t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0)
        total = start +
                Ms(static_cast<long long>(t.ReadTotalTimeoutMultiplier) * size + t.ReadTotalTimeoutConstant);
    std::optional<Ms> interval;
    if (!first_byte && t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD)
        interval = Ms(t.ReadIntervalTimeout);
    auto last_byte = start;
    std::optional<WaitScope> scope;
    bool hung_up = false; // the last wait saw the line hang up or fail
    auto* bytes = static_cast<uint8_t*>(buffer);
    auto finish = [&](bool ok, DWORD error) {
        if (got)
            *got = done;
        if (!ok)
            SetLastError(error);
        return ok;
    };

    // A wait for the first byte is asked for when none is expected yet (a frame's answer polled
    // for): waiting before the first read spares the read that would find nothing, and a byte
    // already there ends the wait at once. The reads and waits after it are as below.
    if (first_byte) {
        scope.emplace(*this, reader);
        wait_port(scope->waiter(), POLLIN, ms_until(*total));
        if (scope->waiter().aborted.load())
            return finish(true, 0);
        if (closed())
            return finish(false, ERROR_INVALID_HANDLE);
    }
    for (;;) {
        ssize_t n = ::read(m_fd, bytes + done, size - done);
        if (n > 0) {
            traffic_moved(this, 0, static_cast<uint64_t>(n));
            done += static_cast<DWORD>(n);
            last_byte = Clock::now();
            if (done == size || first_byte)
                return finish(true, 0);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            // The line is gone (a pty whose peer closed); what was read still counts.
            int err = errno;
            return finish(done > 0, win32_error_from_errno(err));
        }
        // A hung-up line stays readable with nothing to read: waiting again would spin.
        if (hung_up)
            return finish(done > 0, ERROR_GEN_FAILURE);
        if (at_once)
            return finish(true, 0);
        std::optional<Clock::time_point> deadline = total;
        if (interval && (!deadline || last_byte + *interval < *deadline))
            deadline = last_byte + *interval;
        long long wait = deadline ? ms_until(*deadline) : k_slice_ms;
        if (wait == 0)
            return finish(true, 0); // a time-out is not an error
        if (!scope)
            scope.emplace(*this, reader);
        short revents = wait_port(scope->waiter(), POLLIN, wait);
        if (scope->waiter().aborted.load())
            return finish(true, 0);
        if (closed())
            return finish(done > 0, ERROR_INVALID_HANDLE);
        if ((revents & (POLLHUP | POLLERR)) && !(revents & POLLIN))
            return finish(done > 0, ERROR_GEN_FAILURE);
        hung_up = (revents & (POLLHUP | POLLERR)) != 0;
    }
}

bool SerialPort::write(const void* buffer, DWORD size, DWORD* written) {
    DWORD done = 0;
    if (written)
        *written = 0;
    if (size == 0)
        return true;
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const COMMTIMEOUTS t = timeouts();
    std::optional<Clock::time_point> total;
    if (t.WriteTotalTimeoutMultiplier != 0 || t.WriteTotalTimeoutConstant != 0)
        total = Clock::now() + Ms(static_cast<long long>(t.WriteTotalTimeoutMultiplier) * size +
                                  t.WriteTotalTimeoutConstant);
    auto progress = Clock::now();
    std::optional<WaitScope> scope;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Whatever was not written is a failure: callers treat a short write as an error.
    auto finish = [&](bool ok, DWORD error) {
        if (written)
            *written = done;
        if (done > 0)
            m_tx_pending.store(true);
        if (!ok)
            SetLastError(error);
        return ok;
    };

    while (done < size) {
        ssize_t n = ::write(m_fd, bytes + done, size - done);
        if (n > 0) {
            traffic_moved(this, static_cast<uint64_t>(n), 0);
            done += static_cast<DWORD>(n);
            progress = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            int err = errno;
            return finish(false, win32_error_from_errno(err));
        }
        Clock::time_point deadline = total ? *total : progress + Ms(k_write_stall_ms);
        long long wait = ms_until(deadline);
        if (wait == 0)
            return finish(false, ERROR_TIMEOUT);
        if (!scope)
            scope.emplace(*this, writer);
        wait_port(scope->waiter(), POLLOUT, wait);
        if (scope->waiter().aborted.load())
            return finish(false, ERROR_OPERATION_ABORTED);
        if (closed())
            return finish(false, ERROR_INVALID_HANDLE);
    }
    return finish(true, 0);
}

bool SerialPort::flush() {
    // Waits for the output to leave, bounded: a line held by flow control must not hang us.
    auto deadline = Clock::now() + Ms(k_write_stall_ms);
    while (output_queue() > 0) {
        if (Clock::now() >= deadline) {
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        ::poll(nullptr, 0, 5);
    }
    return true;
}

DCB SerialPort::state() {
    std::lock_guard g(m_lock);
    return m_dcb;
}

bool SerialPort::set_state(const DCB& dcb) {
    termios t{};
    if (tcgetattr(m_fd, &t) != 0) {
        SetLastError(win32_error_from_errno(errno));
        return false;
    }
    if (!termios_from_dcb(dcb, t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (dcb.StopBits == ONE5STOPBITS)
        log_one5_stop_bits();
    if (tcsetattr(m_fd, TCSANOW, &t) != 0) {
        SetLastError(win32_error_from_errno(errno));
        return false;
    }
    // The DCB is kept as given, so GetCommState returns what the caller set even where the
    // host cannot hold it (1.5 stop bits; a pty keeps neither parity nor character size).
    {
        std::lock_guard g(m_lock);
        m_dcb = dcb;
        m_dcb.DCBlength = sizeof(DCB);
    }
    set_modem_line(TIOCM_DTR, dcb.fDtrControl != DTR_CONTROL_DISABLE);
    if (dcb.fRtsControl != RTS_CONTROL_HANDSHAKE)
        set_modem_line(TIOCM_RTS, dcb.fRtsControl != RTS_CONTROL_DISABLE);
    return true;
}

COMMTIMEOUTS SerialPort::timeouts() {
    std::lock_guard g(m_lock);
    return m_timeouts;
}

void SerialPort::set_timeouts(const COMMTIMEOUTS& timeouts) {
    std::lock_guard g(m_lock);
    m_timeouts = timeouts;
}

void SerialPort::setup(DWORD in_queue, DWORD out_queue) {
    // The kernel sizes its own buffers; the request is only recorded.
    std::lock_guard g(m_lock);
    m_in_queue = in_queue;
    m_out_queue = out_queue;
}

bool SerialPort::purge(DWORD flags) {
    if (flags & ~(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (flags & PURGE_TXABORT)
        wake(writer, true);
    if (flags & PURGE_RXABORT)
        wake(reader, true);
    if (flags & PURGE_RXCLEAR)
        traffic_moved(this, 0, input_queue()); // thrown away is taken as well
    if ((flags & PURGE_TXCLEAR) && (flags & PURGE_RXCLEAR))
        tcflush(m_fd, TCIOFLUSH);
    else if (flags & PURGE_TXCLEAR)
        tcflush(m_fd, TCOFLUSH);
    else if (flags & PURGE_RXCLEAR)
        tcflush(m_fd, TCIFLUSH);
    return true;
}

void SerialPort::refresh_line_errors() {
    std::lock_guard g(m_lock);
    if (!m_counters_work)
        return;
    serial_icounter_struct c{};
    // Real UARTs count their line errors; a pty does not, and then only injected errors count.
    if (ioctl(m_fd, TIOCGICOUNT, &c) != 0) {
        m_counters_work = false;
        return;
    }
    const int now[5] = {c.frame, c.parity, c.overrun, c.buf_overrun, c.brk};
    const DWORD bits[5] = {CE_FRAME, CE_RXPARITY, CE_OVERRUN, CE_RXOVER, CE_BREAK};
    DWORD errors = 0;
    for (int i = 0; i < 5; ++i) {
        if (now[i] != m_counts[i])
            errors |= bits[i];
        m_counts[i] = now[i];
    }
    if (errors) {
        m_errors.fetch_or(errors);
        m_pending_events.fetch_or(((errors & CE_BREAK) ? EV_BREAK : 0) | ((errors & ~CE_BREAK) ? EV_ERR : 0));
    }
}

size_t SerialPort::blocked_calls() {
    std::lock_guard g(m_wait_lock);
    return m_waiters.size();
}

void SerialPort::inject_line_error(DWORD errors) {
    m_errors.fetch_or(errors);
    m_pending_events.fetch_or(((errors & CE_BREAK) ? EV_BREAK : 0) | ((errors & ~CE_BREAK) ? EV_ERR : 0));
    wake(event, false);
}

void SerialPort::clear_error(DWORD* errors, COMSTAT* stat) {
    refresh_line_errors();
    DWORD e = m_errors.exchange(0);
    if (errors)
        *errors = e;
    if (stat) {
        *stat = COMSTAT{};
        stat->cbInQue = input_queue();
        stat->cbOutQue = output_queue();
    }
}

void SerialPort::set_modem_line(int line, bool on) {
    // A pty has no modem lines: the ioctl fails there, and the state is only recorded.
    [[maybe_unused]] int r = ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line);
    std::lock_guard g(m_lock);
    if (line == TIOCM_DTR)
        m_dtr = on;
    else
        m_rts = on;
}

bool SerialPort::escape(DWORD function) {
    switch (function) {
    case SETDTR:
    case CLRDTR:
        set_modem_line(TIOCM_DTR, function == SETDTR);
        return true;
    case SETRTS:
    case CLRRTS:
        set_modem_line(TIOCM_RTS, function == SETRTS);
        return true;
    case SETBREAK:
    case CLRBREAK: {
        [[maybe_unused]] int r = ioctl(m_fd, function == SETBREAK ? TIOCSBRK : TIOCCBRK);
        std::lock_guard g(m_lock);
        m_break = function == SETBREAK;
        return true;
    }
    case SETXOFF:
    case SETXON:
        tcflow(m_fd, function == SETXOFF ? TCOOFF : TCOON);
        return true;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
}

void SerialPort::set_mask(DWORD mask) {
    {
        std::lock_guard g(m_lock);
        m_mask = mask;
        int lines = 0;
        m_modem_seen = ioctl(m_fd, TIOCMGET, &lines) == 0 ? lines : -1;
    }
    // A pending WaitCommEvent returns at once, with no events, when the mask changes.
    wake(event, true);
}

DWORD SerialPort::mask() {
    std::lock_guard g(m_lock);
    return m_mask;
}

DWORD SerialPort::ready_events(DWORD mask) {
    refresh_line_errors();
    DWORD events = 0;
    if ((mask & EV_RXCHAR) && input_queue() > 0)
        events |= EV_RXCHAR;
    if ((mask & EV_TXEMPTY) && m_tx_pending.load() && output_queue() == 0) {
        m_tx_pending.store(false);
        events |= EV_TXEMPTY;
    }
    events |= m_pending_events.fetch_and(~(mask & (EV_ERR | EV_BREAK))) & mask & (EV_ERR | EV_BREAK);
    if (mask & (EV_CTS | EV_DSR | EV_RLSD | EV_RING)) {
        std::lock_guard g(m_lock);
        int lines = 0;
        if (m_modem_seen >= 0 && ioctl(m_fd, TIOCMGET, &lines) == 0) {
            int changed = lines ^ m_modem_seen;
            m_modem_seen = lines;
            if (changed & TIOCM_CTS)
                events |= EV_CTS;
            if (changed & TIOCM_DSR)
                events |= EV_DSR;
            if (changed & TIOCM_CAR)
                events |= EV_RLSD;
            if (changed & TIOCM_RNG)
                events |= EV_RING;
            events &= mask | ~(EV_CTS | EV_DSR | EV_RLSD | EV_RING);
        }
    }
    return events;
}

bool SerialPort::wait_event(DWORD* events) {
    *events = 0;
    WaitScope scope(*this, event);
    DWORD wanted = mask();
    if (wanted == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    for (;;) {
        if (DWORD ready = ready_events(wanted)) {
            *events = ready;
            return true;
        }
        short revents = wait_port(scope.waiter(), (wanted & EV_RXCHAR) ? POLLIN : 0, k_slice_ms);
        if (scope.waiter().aborted.load())
            return true; // the mask changed: *events stays 0
        if (closed()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        if ((revents & (POLLHUP | POLLERR)) && !(revents & POLLIN)) {
            SetLastError(ERROR_GEN_FAILURE); // the line is gone (a pty whose peer closed)
            return false;
        }
    }
}

DWORD SerialPort::modem_status() {
    int lines = 0;
    // Without modem lines (a pty) the peer is always there: report it as a wired line would.
    if (ioctl(m_fd, TIOCMGET, &lines) != 0)
        return MS_CTS_ON | MS_DSR_ON | MS_RLSD_ON;
    DWORD status = 0;
    if (lines & TIOCM_CTS)
        status |= MS_CTS_ON;
    if (lines & TIOCM_DSR)
        status |= MS_DSR_ON;
    if (lines & TIOCM_RNG)
        status |= MS_RING_ON;
    if (lines & TIOCM_CAR)
        status |= MS_RLSD_ON;
    return status;
}

} // namespace olza::serial_detail
