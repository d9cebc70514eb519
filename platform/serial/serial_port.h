#pragma once
// One open serial port: the file descriptor of its terminal device, its settings, and the
// waits that read, write and WaitCommEvent do with poll. Internal to platform/serial.

#include "platform/files/file_object.h"
#include "platform/serial/comm_types.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace olza::serial_detail {

class SerialPort : public FileObject {
public:
    // Opens the terminal device exclusively, in raw mode with the settings it had; nullptr with
    // the last error set when it cannot (ERROR_FILE_NOT_FOUND for anything that is not a
    // terminal, ERROR_ACCESS_DENIED when the port is open already).
    static std::shared_ptr<SerialPort> open(const std::string& device);

private:
    struct OpenTag {};

public:
    // Public for make_shared; only open() can name the tag.
    SerialPort(OpenTag, int fd) : m_fd(fd) {}
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // The handle that names this port, so blocked calls notice a CloseHandle.
    void attach(HANDLE handle) { m_handle.store(handle); }

    bool read(void* buffer, DWORD size, DWORD* got) override;
    bool write(const void* buffer, DWORD size, DWORD* written) override;
    bool flush() override;

    DCB state();
    bool set_state(const DCB& dcb);
    COMMTIMEOUTS timeouts();
    void set_timeouts(const COMMTIMEOUTS& timeouts);
    void setup(DWORD in_queue, DWORD out_queue);
    bool purge(DWORD flags);
    void clear_error(DWORD* errors, COMSTAT* stat);
    bool escape(DWORD function);
    void set_mask(DWORD mask);
    DWORD mask();
    bool wait_event(DWORD* events);
    DWORD modem_status();
    // Records line errors as the driver would report them (CE_* bits), for tests of callers.
    void inject_line_error(DWORD errors);
    // How many calls are blocked on the port now, for tests that must abort a blocked call.
    size_t blocked_calls();
    // Bytes that have arrived and wait to be read.
    DWORD unread() const { return input_queue(); }

private:
    struct Waiter;
    class WaitScope;
    enum WaitKind : unsigned { reader = 1, writer = 2, event = 4 };

    // Poll for the port or a wake, for at most ms (a slice, so a CloseHandle is noticed).
    short wait_port(Waiter& waiter, short events, long long ms);
    void wake(unsigned kinds, bool abort);
    bool closed() const;
    void refresh_line_errors();
    void set_modem_line(int line, bool on);
    DWORD input_queue() const;
    DWORD output_queue() const;
    DWORD ready_events(DWORD mask);

    const int m_fd;
    std::atomic<HANDLE> m_handle{nullptr};

    std::mutex m_lock; // settings below
    DCB m_dcb{};
    COMMTIMEOUTS m_timeouts{};
    DWORD m_mask = 0;
    DWORD m_in_queue = 0;
    DWORD m_out_queue = 0;
    bool m_dtr = true;
    bool m_rts = true;
    bool m_break = false;
    int m_modem_seen = -1; // modem lines at the last event check; -1 when they cannot be read
    bool m_counters_work = true;
    int m_counts[5] = {}; // frame, parity, overrun, buffer overrun, break, at the last look

    std::atomic<DWORD> m_errors{0};
    std::atomic<DWORD> m_pending_events{0};
    std::atomic<bool> m_tx_pending{false};

    std::mutex m_wait_lock;
    std::vector<Waiter*> m_waiters;
    std::vector<int> m_spare_efds; // wake-up descriptors of ended waits, for the next ones
};

} // namespace olza::serial_detail
