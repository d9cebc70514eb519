#pragma once
// The engine's control of the receiver port: open state, reopening the port it was opened as
// (number and Bluetooth address), line break and line settings.

#include "libs/gnsslink/engine/collector_receiver.h"
#include "libs/gnsslink/protocol/receiver_port.h"

namespace olza::gnss {

class PortLine : public LineControl {
public:
    explicit PortLine(ReceiverPort& port) : m_port(&port) {}
    bool port_open() const override { return m_port->is_open(); }
    bool reopen() override;
    bool set_break(bool on) override { return m_port->set_break(on); }
    bool set_line(const LineSetting& line) override {
        return m_port->set_line(line.baud, line.parity, line.data_bits, line.stop_bits);
    }

private:
    ReceiverPort* m_port;
};

} // namespace olza::gnss
