#pragma once
// The control lines of a simulator process over TCP (olza-tssim --control HOST:PORT), for a
// front end that steers the instrument from another process, as a test or the main program's
// script does: each line sent is one control command (README "Control commands"); its answer
// comes back as its lines followed by an empty line. Several connections, one after the other.

#include "sim/instrument/instrument.h"
#include "sim/instrument/tcp_server.h"

#include <string>

namespace tssim {

class ControlServer final : public TcpListener {
public:
    explicit ControlServer(Instrument& instrument) : m_instrument(instrument) {}
    ~ControlServer() override { stop(); }

private:
    void serve(int fd) override;

    Instrument& m_instrument;
};

// The answer as it goes over the control connection: its lines, then an empty line.
std::string control_answer_text(const std::string& answer);

} // namespace tssim
