/*
 * Owns the receiver's port handle and a small read buffer, both guarded by m_lock, and serves
 * serial and Bluetooth ports through the same calls. Opening closes the earlier port first, and
 * set_line then sets baud rate and framing. Reads come byte by byte from the buffer, which
 * refill_locked fills from the driver's queue without waiting. Methods ending in _locked expect
 * the caller to hold the lock. PortDrainer runs a thread that keeps discarding input until it is
 * stopped.
 */
#include "libs/gnsslink/protocol/receiver_port.h"

#include "platform/core/handles.h"
#include "platform/serial/comm.h"

#include <cstdio>
#include <string>

namespace olza::gnss {

namespace {

constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;

// "COMn:" opened the serial way: exclusive, queues of 1024 bytes, reads that return at once,
// writes without a total time-out (a relay write at a slow line takes longer than a second).
HANDLE open_serial(int port_number) {
    char name[16];
    std::snprintf(name, sizeof name, "COM%d:", port_number);
    // Widening char by char is enough because the name is plain ASCII.
    std::u16string wide(name, name + std::char_traits<char>::length(name));
    HANDLE h = CreateFile(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return h;
    PurgeComm(h, kPurgeAll);
    if (!SetupComm(h, 1024, 1024)) {
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    // MAXDWORD with zero read totals makes ReadFile return whatever is queued, even nothing. The
    // loops that read until empty depend on this to end.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(h, &timeouts);
    return h;
}

} // namespace

int ReceiverPort::open(int port_number, std::u16string_view address) {
    bool refused = false;
    int result = 0;
    {
        std::lock_guard lock(m_lock);
        // This must come before m_number changes, because close_locked decides from the old number
        // how to close the handle.
        close_locked();
        m_number = port_number;
        m_address = address;
        result = open_locked(&refused);
    }
    // Told outside the lock: the box's message loop goes on running the link, which reads here.
    if (refused && !m_refusal_told && m_notice) {
        // Set before the notice, so another refused open while the box is up does not raise a
        // second one.
        m_refusal_told = true;
        m_notice(kBluetoothFailedText);
    }
    return result;
}

int ReceiverPort::reopen() {
    int number = 0;
    std::u16string address;
    {
        // Both values are copied and the lock released, since open takes it again. The copy also
        // keeps the view passed to open from pointing into m_address while that is being assigned.
        std::lock_guard lock(m_lock);
        number = m_number;
        address = m_address;
    }
    return open(number, address);
}

int ReceiverPort::open_locked(bool* refused) {
    // Bytes left from an earlier connection must not be served as input from the new one.
    m_index = m_count = 0;
    if (m_number <= 0)
        return -1;
    HANDLE h = INVALID_HANDLE_VALUE;
    if (m_number == kBluetoothPort) {
        // A stack that is not up yet was asked to start: the engine tries again later, quietly.
        if (!m_bluetooth.Ready())
            return -1;
        const std::optional<uint64_t> address = ParseBluetoothAddress(m_address);
        if (!address)
            return -1;
        if (!m_bluetooth.Register(*address)) {
            *refused = true;
            return -1;
        }
        // A successful registration allows the notice again, so a later refusal is reported once
        // more.
        m_refusal_told = false;
        h = OpenWatched([] { return open_serial(kBluetoothPort); });
        if (h == INVALID_HANDLE_VALUE) {
            // The registration is undone here because m_handle stays invalid, and close_locked
            // returns early without a handle.
            m_bluetooth.Deregister();
            return -1;
        }
    } else {
        h = open_serial(m_number);
        if (h == INVALID_HANDLE_VALUE)
            return -1;
    }
    m_handle = h;
    return 0;
}

void ReceiverPort::close_locked() {
    if (m_handle == INVALID_HANDLE_VALUE)
        return;
    PurgeComm(m_handle, kPurgeAll);
    m_index = m_count = 0;
    if (m_number == kBluetoothPort) {
        CloseWatched(m_handle);
        m_bluetooth.Deregister();
    } else {
        CloseHandle(m_handle);
    }
    m_handle = INVALID_HANDLE_VALUE;
}

int ReceiverPort::close() {
    std::lock_guard lock(m_lock);
    // Closing a port that is not open changes nothing and reports -1.
    if (m_handle == INVALID_HANDLE_VALUE)
        return -1;
    close_locked();
    return 0;
}

HANDLE ReceiverPort::handle_for_tests() const {
    std::lock_guard lock(m_lock);
    return m_handle;
}

bool ReceiverPort::is_open() const {
    std::lock_guard lock(m_lock);
    return m_handle != INVALID_HANDLE_VALUE;
}

bool ReceiverPort::set_break(bool on) {
    std::lock_guard lock(m_lock);
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    return (on ? SetCommBreak(m_handle) : ClearCommBreak(m_handle)) != FALSE;
}

bool ReceiverPort::set_line(int32_t baud, uint8_t parity, uint8_t data_bits, uint8_t stop_bits) {
    std::lock_guard lock(m_lock);
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    // Bytes received under the old setting are dropped from both the driver's queue and the
    // buffer.
    PurgeComm(m_handle, PURGE_RXCLEAR);
    m_index = m_count = 0;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Starting from the driver's current state preserves the fields not assigned below.
    if (!GetCommState(m_handle, &dcb))
        return false;
    dcb.fBinary = 1;
    dcb.fParity = 1;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = dcb.fDsrSensitivity = 0;
    dcb.fOutX = dcb.fInX = dcb.fErrorChar = dcb.fNull = dcb.fAbortOnError = 0;
    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.Parity = parity;
    dcb.ByteSize = data_bits;
    // The codes of LineSetting pass straight through: 0 is one stop bit and 2 is two, as the DCB
    // expects.
    dcb.StopBits = stop_bits;
    return SetCommState(m_handle, &dcb) != FALSE;
}

bool ReceiverPort::write(std::span<const uint8_t> bytes) {
    std::lock_guard lock(m_lock);
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A partial write counts as failure, though some bytes may already have gone out.
    return WriteFile(m_handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// Call it only once the buffer is used up, because a successful read overwrites it from the start.
// False means no bytes to serve: the port is closed, nothing is queued, the read failed or a line
// error emptied the input.
bool ReceiverPort::refill_locked() {
    if (m_handle == INVALID_HANDLE_VALUE) {
        ++m_closed_reads;
        return false;
    }
    DWORD errors = 0;
    COMSTAT status{};
    // ClearCommError also resets the error, so the next refill can read normally.
    if (ClearCommError(m_handle, &errors, &status) && errors != 0) {
        // A frame hit by a line error is lost whole: what waits now goes, and the frame readers
        // time out or find the next frame.
        DWORD thrown = 0;
        while (ReadFile(m_handle, m_buffer.data(), static_cast<DWORD>(m_buffer.size()), &thrown, nullptr) &&
               thrown > 0) {
        }
        m_index = m_count = 0;
        return false;
    }
    DWORD got = 0;
    if (!ReadFile(m_handle, m_buffer.data(), static_cast<DWORD>(m_buffer.size()), &got, nullptr) || got == 0)
        return false;
    m_index = 0;
    m_count = got;
    return true;
}

bool ReceiverPort::read_byte(uint8_t& byte) {
    std::lock_guard lock(m_lock);
    // The driver is asked only when the buffer is exhausted, so one ReadFile can serve many calls.
    if (m_index >= m_count && !refill_locked())
        return false;
    byte = m_buffer[m_index++];
    return true;
}

size_t ReceiverPort::drain() {
    std::lock_guard lock(m_lock);
    if (m_handle == INVALID_HANDLE_VALUE)
        return 0;
    // Counts unread buffered bytes, then each refill: 10 buffered with 4 already read, and 20 more
    // queued, give 26. Bytes discarded by a line error inside refill_locked are not counted, and
    // such an error ends the loop.
    size_t thrown = m_count - m_index;
    m_index = m_count = 0;
    while (refill_locked()) {
        thrown += m_count;
        m_index = m_count = 0;
    }
    return thrown;
}

void PortDrainer::start() {
    // Any earlier thread must be joined first, since assigning to a joinable std::thread
    // terminates the program.
    stop();
    m_stop = false;
    m_thread = std::thread([this] {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            // The mutex is released while draining, so stop can set its flag without waiting for
            // the port. The wait below paces the rounds at about 10 ms and ends early on a stop.
            lock.unlock();
            m_port->drain();
            lock.lock();
            m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_stop; });
        }
    });
}

void PortDrainer::stop() {
    // Makes stop harmless before any start and when repeated.
    if (!m_thread.joinable())
        return;
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the thread's
        // test of m_stop and its wait.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // Once the join returns, the thread no longer touches the port.
    m_thread.join();
}

} // namespace olza::gnss
