#pragma once
// The receiver port over a serial port "COMn:", or over the device's Bluetooth as port 4:
// non-blocking buffered reads that throw away what a line error hit, the line settings, and one
// lock around opening, closing, reading and writing, so that the port-draining thread can never
// read a port that is being closed or reopened.

#include "libs/gnsslink/protocol/bluetooth_port.h"
#include "libs/gnsslink/protocol/link_port.h"
#include "platform/core/types.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace olza::gnss {

class ReceiverPort : public LinkPort {
public:
    ReceiverPort() = default;
    ~ReceiverPort() override { close(); }
    ReceiverPort(const ReceiverPort&) = delete;
    ReceiverPort& operator=(const ReceiverPort&) = delete;

    // Closes what is open, keeps the number and the address, and opens that port: 0 opened; -1
    // when it cannot be (a number of 0 or less too). Port 4 is the Bluetooth port: it opens only
    // while the stack is up, for a well-formed address, with the port registered for it.
    int open(int port_number, std::u16string_view address = {});
    // open() again with the number and address kept.
    int reopen();
    // -1 when no port was open.
    int close();
    bool is_open() const;
    // Where the user is told that the Bluetooth port could not be registered: once, until a
    // registration succeeds again (the engine tries the port again every few seconds).
    void set_failure_notice(std::function<void(std::u16string_view)> notice) { m_notice = std::move(notice); }
    // Whether a lost port may have come back: for the Bluetooth port, whether the stack is up.
    bool bluetooth_ready() { return m_bluetooth.Ready(); }
    // parity 0 none, 1 odd, 2 even; stop bits 0 one, 1 one and a half, 2 two.
    bool set_line(int32_t baud, uint8_t parity, uint8_t data_bits, uint8_t stop_bits);
    // Holds the line in the break state, or releases it.
    bool set_break(bool on);

    bool write(std::span<const uint8_t> bytes) override;
    bool read_byte(uint8_t& byte) override;
    // Reads and throws away whatever is waiting; the number of bytes.
    size_t drain();
    // Reads attempted on a closed handle (the drainer racing a close); stays 0.
    uint32_t reads_on_closed_port() const { return m_closed_reads; }
    // The open port's handle, for the platform's serial test calls; INVALID_HANDLE_VALUE closed.
    HANDLE handle_for_tests() const;

private:
    // Opens the kept port; true in *refused when the Bluetooth registration was refused.
    int open_locked(bool* refused);
    void close_locked();
    bool refill_locked();

    mutable std::mutex m_lock;
    int m_number = 0;
    std::u16string m_address;
    BluetoothLink m_bluetooth;
    std::function<void(std::u16string_view)> m_notice;
    bool m_refusal_told = false;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::array<uint8_t, 261> m_buffer{};
    size_t m_index = 0, m_count = 0;
    uint32_t m_closed_reads = 0;
};

// Empties the port every 10 ms while the GNSS window is paused, so a receiver that keeps sending
// does not fill the line while nobody reads it.
class PortDrainer {
public:
    explicit PortDrainer(ReceiverPort& port) : m_port(&port) {}
    ~PortDrainer() { stop(); }
    PortDrainer(const PortDrainer&) = delete;
    PortDrainer& operator=(const PortDrainer&) = delete;

    void start();
    // Waits for the thread to end; harmless when none runs.
    void stop();
    bool running() const { return m_thread.joinable(); }

private:
    ReceiverPort* m_port;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};

} // namespace olza::gnss
