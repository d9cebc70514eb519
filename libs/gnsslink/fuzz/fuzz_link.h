#pragma once
// What the receiver-link harnesses share: the tests' port (its bytes from the input) and host,
// with the line control the collector steps need, and a run's device with the settings loaded
// (some steps read and write them).

#include "libs/gnsslink/engine/collector_receiver.h"
#include "libs/gnsslink/tests/fake_link.h"

#include <span>

namespace gnsslink_fuzz {

struct Port : olza::gnss::test::FakePort, olza::gnss::LineControl {
    void arrive(std::span<const uint8_t> bytes) { incoming.insert(incoming.end(), bytes.begin(), bytes.end()); }
    bool port_open() const override { return true; }
    bool reopen() override { return true; }
    bool set_break(bool) override { return true; }
    bool set_line(const olza::gnss::LineSetting&) override { return true; }
};

using Host = olza::gnss::test::FakeHost;

// Makes the run's device and loads the settings, once.
void prepare_device();

} // namespace gnsslink_fuzz
