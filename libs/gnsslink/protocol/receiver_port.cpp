#include "libs/gnsslink/protocol/receiver_port.h"

#include "platform/core/handles.h"
#include "platform/serial/comm.h"

#include <cstdio>
#include <string>

namespace olza::gnss {

int ReceiverPort::open(int port_number) {
    std::lock_guard lock(m_lock);
    if (m_handle != INVALID_HANDLE_VALUE) {
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }
    char name[16];
    std::snprintf(name, sizeof name, "COM%d:", port_number);
    std::u16string wide(name, name + std::char_traits<char>::length(name));
    HANDLE h = CreateFile(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    // Reads return at once with whatever has arrived.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 1000};
    SetCommTimeouts(h, &timeouts);
    m_handle = h;
    m_index = m_count = 0;
    return 0;
}

int ReceiverPort::close() {
    std::lock_guard lock(m_lock);
    if (m_handle == INVALID_HANDLE_VALUE)
        return -1;
    CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    m_index = m_count = 0;
    return 0;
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
    PurgeComm(m_handle, PURGE_RXCLEAR);
    m_index = m_count = 0;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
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
    dcb.StopBits = stop_bits;
    return SetCommState(m_handle, &dcb) != FALSE;
}

bool ReceiverPort::write(std::span<const uint8_t> bytes) {
    std::lock_guard lock(m_lock);
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    return WriteFile(m_handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool ReceiverPort::refill_locked() {
    if (m_handle == INVALID_HANDLE_VALUE) {
        ++m_closed_reads;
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
    if (m_index >= m_count && !refill_locked())
        return false;
    byte = m_buffer[m_index++];
    return true;
}

size_t ReceiverPort::drain() {
    std::lock_guard lock(m_lock);
    if (m_handle == INVALID_HANDLE_VALUE)
        return 0;
    size_t thrown = m_count - m_index;
    m_index = m_count = 0;
    while (refill_locked()) {
        thrown += m_count;
        m_index = m_count = 0;
    }
    return thrown;
}

void PortDrainer::start() {
    stop();
    m_stop = false;
    m_thread = std::thread([this] {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            lock.unlock();
            m_port->drain();
            lock.lock();
            m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_stop; });
        }
    });
}

void PortDrainer::stop() {
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

} // namespace olza::gnss
