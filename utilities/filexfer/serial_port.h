#pragma once
// The serial port as the transfer runs use it; the run screens give the serial library's port,
// the tests a scripted computer.

#include <cstdint>

namespace olza::filexfer {

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // The number of bytes sent.
    virtual int Send(const uint8_t* bytes, int count) = 0;
    // True when a byte was waiting.
    virtual bool Receive(uint8_t* byte) = 0;
    // Sleeps until a byte arrives or ms milliseconds pass; a port that cannot wait returns at once.
    virtual void WaitForByte(int ms) { (void)ms; }
};

} // namespace olza::filexfer
