#pragma once
// A simulated GNSS receiver behind a pseudo-terminal: a program opens the other end as its
// receiver port. The receiver speaks plain NMEA (each epoch GGA and a GSV cycle) or the
// data-collector protocol (it answers requests), but only while the port's line settings are the
// ones it expects, as a real receiver would.

#include "sim/gnss/collector_responder.h"
#include "sim/gnss/zbex_responder.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gnsssim {

struct Satellite {
    int prn, elevation, azimuth, snr;
};

struct Epoch {
    int quality = 1;           // GGA quality: 0 none, 1 autonomous, 2 differential, 4 RTK fixed, 5 float
    double correction_age = 0; // seconds
};

struct Scenario {
    double latitude = 36.103;   // degrees, south negative
    double longitude = 140.087; // degrees, west negative
    double altitude = 25.0;     // above the geoid, metres
    double separation = 40.2;   // geoid over the ellipsoid, metres
    double hdop = 0.8;
    std::vector<Satellite> satellites;
    std::vector<Epoch> epochs; // repeats its last epoch when run past the end
    // The line the receiver's port is set to.
    int baud = 9600;
    char parity = 'N';
    int data_bits = 8;
    int stop_bits = 1;
    // The data-collector protocol instead of NMEA, with what it reports; its line is the one above.
    bool collector = false;
    CollectorScenario collector_scenario;
    // The packet protocol ZBEX instead, at the same line.
    bool zbex = false;
    ZbexScenario zbex_scenario;
};

// The default scenario of the README.
Scenario default_scenario();

class GnssSim {
public:
    explicit GnssSim(Scenario scenario);
    ~GnssSim();
    GnssSim(const GnssSim&) = delete;
    GnssSim& operator=(const GnssSim&) = delete;

    bool ok() const { return m_master >= 0; }
    // The path a program opens as its receiver port.
    const std::string& device_path() const { return m_slave; }
    // True when the program has set the port to the receiver's line.
    bool line_matches() const;
    // Sends the next epoch (GGA and GSV) when the line matches; false when it stayed silent.
    bool emit_epoch();
    int epochs_sent() const { return m_sent; }
    // Data-collector protocol: waits up to wait_ms for what the program wrote and answers it while
    // the line matches (what arrives at a wrong line is lost); the number of bytes answered.
    int serve(int wait_ms);
    // True when serve has read all the program wrote and has written its answer: a test on a
    // manual clock moves it on only then, so the program's reply timeouts do not run out while
    // the answer is still being made.
    bool caught_up() const;
    // Bytes serve has read from the program (at any line) and written to it since the start.
    uint64_t bytes_read() const { return m_bytes_read; }
    uint64_t bytes_written() const { return m_bytes_written; }
    // The receiver of the data-collector protocol, or of ZBEX; null for the other protocols.
    const CollectorResponder* responder() const {
        return dynamic_cast<const CollectorResponder*>(m_responder.get());
    }
    CollectorResponder* responder() { return dynamic_cast<CollectorResponder*>(m_responder.get()); }
    const ZbexResponder* zbex() const { return dynamic_cast<const ZbexResponder*>(m_responder.get()); }
    // The sentences of an epoch, as they go out.
    std::string epoch_text(int index) const;

private:
    Scenario m_scenario;
    int m_master = -1;
    std::string m_slave;
    int m_next = 0;
    int m_sent = 0;
    std::unique_ptr<Responder> m_responder;
    std::atomic<bool> m_answering{false};
    std::atomic<uint64_t> m_bytes_read{0}, m_bytes_written{0};
};

} // namespace gnsssim
