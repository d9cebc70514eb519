#pragma once
// The receiver port over a serial port "COMn:": non-blocking buffered reads, the line settings,
// and one lock around opening, closing, reading and writing, so that the port-draining thread can
// never read a port that is being closed or reopened.

#include "libs/gnsslink/protocol/link_port.h"
#include "platform/core/types.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace olza::gnss {

class ReceiverPort : public LinkPort {
public:
    ReceiverPort() = default;
    ~ReceiverPort() override { close(); }
    ReceiverPort(const ReceiverPort&) = delete;
    ReceiverPort& operator=(const ReceiverPort&) = delete;

    // 0 opened; -1 when the port cannot be opened.
    int open(int port_number);
    // -1 when no port was open.
    int close();
    bool is_open() const;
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

private:
    bool refill_locked();

    mutable std::mutex m_lock;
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
