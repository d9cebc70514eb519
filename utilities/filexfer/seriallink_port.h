#pragma once
// The serial library's one port as the transfer runs use it; closed when its owner goes.

#include "utilities/filexfer/serial_port.h"

#include <string>

namespace olza::filexfer {

// The block protocol's line, whatever the stored settings.
inline constexpr char16_t kBlockLine[] = u"1200,N,8,2";

// The stored serial settings as the open calls take them ("9600,N,8,1").
std::u16string StoredLine();

class SeriallinkPort : public SerialPort {
public:
    SeriallinkPort() = default;
    ~SeriallinkPort() override;
    SeriallinkPort(const SeriallinkPort&) = delete;
    SeriallinkPort& operator=(const SeriallinkPort&) = delete;
    // The stored port name with that line, through Rs_OpenX when openX: false when it does not
    // open.
    bool Open(const std::u16string& line, bool openX = false);
    void Close();
    int Send(const uint8_t* bytes, int count) override;
    bool Receive(uint8_t* byte) override;
    void WaitForByte(int ms) override;

private:
    bool m_open = false;
};

} // namespace olza::filexfer
