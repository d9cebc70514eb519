/*
 * Puts the serial library's handle-free calls behind SerialPort. m_open remembers a successful
 * Open(), so Close() releases the port once and the destructor may repeat it. Send(), Receive()
 * and WaitForByte() do not look at m_open: callers open first.
 */
#include "utilities/filexfer/seriallink_port.h"

#include "utilities/filexfer/xfer_settings.h"

#include "libs/prefstore/prefstore.h"
#include "outside/seriallink/seriallink.h"

namespace olza::filexfer {

std::u16string StoredLine() {
    WCHAR text[260] = {};
    GetRsParaSt(text);
    return text;
}

SeriallinkPort::~SeriallinkPort() {
    Close();
}

bool SeriallinkPort::Open(const std::u16string& line, bool openX) {
    const std::u16string name = ReadComName();
    // Both open calls report success as 0.
    m_open = (openX ? Rs_OpenX(name.c_str(), line.c_str()) : Rs_Open(name.c_str(), line.c_str())) == 0;
    return m_open;
}

void SeriallinkPort::Close() {
    if (m_open)
        Rs_Close();
    m_open = false;
}

int SeriallinkPort::Send(const uint8_t* bytes, int count) {
    return Rs_Send(bytes, count);
}

bool SeriallinkPort::Receive(uint8_t* byte) {
    return Rs_Recv(byte, 1) == 1;
}

void SeriallinkPort::WaitForByte(int ms) {
    Rs_WaitRecv(ms);
}

} // namespace olza::filexfer
