#pragma once
// What the receiver-link harnesses share: the tests' port (its bytes from the input) and host,
// with the line control the collector steps need, and a run's device with the settings loaded
// (some steps read and write them).

#include "libs/gnsslink/engine/collector_receiver.h"
#include "libs/gnsslink/tests/fake_link.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace gnsslink_fuzz {

// The link's port. With a receiver line set it honours the line the link sets: bytes the receiver
// sends on another line arrive as a serial port would hear them (see heard), else they arrive as
// given.
struct Port : olza::gnss::test::FakePort, olza::gnss::LineControl {
    void arrive(std::span<const uint8_t> bytes);
    bool port_open() const override { return true; }
    bool reopen() override { return true; }
    bool set_break(bool) override { return true; }
    bool set_line(const olza::gnss::LineSetting& line) override {
        current = line;
        return true;
    }

    std::optional<olza::gnss::LineSetting> receiver;
    olza::gnss::LineSetting current;
};

// A byte the receiver sent on its line as the port on the link's line hears it; nullopt when the
// port throws it away (a framing or parity error). Another speed turns bytes into noise, a parity
// the link checks drops those that break it, seven data bits lose the eighth.
std::optional<uint8_t> heard(const olza::gnss::LineSetting& link, const olza::gnss::LineSetting& receiver,
                             uint8_t byte);

using Host = olza::gnss::test::FakeHost;

// Makes the run's device and loads the settings, once.
void prepare_device();

// The settings of a run by the job byte: mode (rover, base, link only), positioning (RTK, DGPS),
// virtual point and phone mode, with modem texts.
olza::gnss::CollectorSettings job_settings(uint8_t job);

// Runs a data-collector receiver with the settings on the port through pieces of the input: each
// a step number, a count and that many bytes that arrive before the step runs.
void run_collector(Port& port, const olza::gnss::CollectorSettings& settings,
                   std::span<const uint8_t> pieces);

} // namespace gnsslink_fuzz
