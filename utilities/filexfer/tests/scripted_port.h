#pragma once
// The computer's side of a serial run in the tests: bytes it has sent wait at the port, and what
// the run sends is kept.

#include "utilities/filexfer/serial_port.h"

#include <deque>
#include <initializer_list>
#include <vector>

namespace olza::filexfer {

using Wire = std::vector<uint8_t>;

// The parts one after the other.
inline Wire Joined(std::initializer_list<Wire> parts) {
    Wire all;
    for (const Wire& w : parts)
        all.insert(all.end(), w.begin(), w.end());
    return all;
}

class ScriptedPort : public SerialPort {
public:
    int Send(const uint8_t* bytes, int count) override {
        sent.insert(sent.end(), bytes, bytes + count);
        writes.emplace_back(bytes, bytes + count);
        return count;
    }
    bool Receive(uint8_t* byte) override {
        if (waiting.empty())
            return false;
        *byte = waiting.front();
        waiting.pop_front();
        return true;
    }
    void WaitForByte(int ms) override { waits.push_back(ms); }
    void Put(const Wire& b) { waiting.insert(waiting.end(), b.begin(), b.end()); }
    std::deque<uint8_t> waiting;
    Wire sent;
    std::vector<Wire> writes; // each sending by itself
    std::vector<int> waits;   // the time-out of each wait at the port
};

} // namespace olza::filexfer
