/*
 * Converts line settings between a DCB and a termios, with one table of baud rates serving both
 * directions. termios_from_dcb first checks the values it may refuse, then edits a copy and stores
 * it in one assignment, so a refusal leaves the caller's termios as it was. dcb_from_termios takes
 * speed, size, parity and stop bits back out, but not flow control. Nothing here touches a device
 * or keeps state between calls.
 */
#include "platform/serial/termios_map.h"

namespace olza::serial_detail {
namespace {

struct Speed {
    DWORD baud;
    speed_t speed;
};

// Each rate and each speed_t stands here once, so the two lookups undo each other; a new row must
// keep that.
const Speed k_speeds[] = {
    {50, B50},         {75, B75},         {110, B110},         {134, B134},         {150, B150},
    {200, B200},       {300, B300},       {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
};

} // namespace

// Exact match, no rounding: 14400 has no row and gives nullopt, not 9600 or 19200.
std::optional<speed_t> speed_for_baud(DWORD baud) {
    for (const Speed& s : k_speeds)
        if (s.baud == baud)
            return s.speed;
    return std::nullopt;
}

std::optional<DWORD> baud_for_speed(speed_t speed) {
    for (const Speed& s : k_speeds)
        if (s.speed == speed)
            return s.baud;
    return std::nullopt;
}

bool termios_from_dcb(const DCB& dcb, termios& out) {
    auto speed = speed_for_baud(dcb.BaudRate);
    if (!speed)
        return false;
    tcflag_t size;
    switch (dcb.ByteSize) {
    case 5:
        size = CS5;
        break;
    case 6:
        size = CS6;
        break;
    case 7:
        size = CS7;
        break;
    case 8:
        size = CS8;
        break;
    default:
        return false;
    }
    tcflag_t parity;
    switch (dcb.Parity) {
    case NOPARITY:
        parity = 0;
        break;
    case ODDPARITY:
        parity = PARENB | PARODD;
        break;
    case EVENPARITY:
        parity = PARENB;
        break;
    case MARKPARITY:
        parity = PARENB | PARODD | CMSPAR;
        break;
    case SPACEPARITY:
        parity = PARENB | CMSPAR;
        break;
    default:
        return false;
    }
    if (dcb.StopBits != ONESTOPBIT && dcb.StopBits != ONE5STOPBITS && dcb.StopBits != TWOSTOPBITS)
        return false;

    // Starts from the caller's settings, so flags and control characters not named below keep
    // their values.
    termios t = out;
    // Raw bytes both ways: no line editing, no echo, no translation, no signals.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK |
                   IGNPAR | IUCLC | IMAXBEL);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    // Fields are cleared before they are set: CSIZE is a bit field, and OR-ing CS7 into a leftover
    // CS8 would still read as CS8.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CREAD | CLOCAL | size | parity;
    if (dcb.StopBits != ONESTOPBIT)
        t.c_cflag |= CSTOPB;
    if (dcb.fParity && dcb.Parity != NOPARITY)
        t.c_iflag |= INPCK;
    // termios has one flag for both directions, so asking for either CTS or RTS handshake turns on
    // both.
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE)
        t.c_cflag |= CRTSCTS;
    if (dcb.fOutX)
        t.c_iflag |= IXON;
    if (dcb.fInX)
        t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    // Reads never block in the kernel; time-outs are ours (poll).
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, *speed);
    cfsetospeed(&t, *speed);
    out = t;
    return true;
}

DCB dcb_from_termios(const termios& t) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    // A speed without a row in the table, such as B0, is reported as 9600.
    dcb.BaudRate = baud_for_speed(cfgetospeed(&t)).value_or(CBR_9600);
    dcb.fBinary = 1;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    // No flow control, whatever the terminal had: a cooked tty's IXON would swallow XON and
    // XOFF bytes of binary data and could stop our output.
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fTXContinueOnXoff = 1;
    switch (t.c_cflag & CSIZE) {
    case CS5:
        dcb.ByteSize = 5;
        break;
    case CS6:
        dcb.ByteSize = 6;
        break;
    case CS7:
        dcb.ByteSize = 7;
        break;
    default:
        dcb.ByteSize = 8;
        break;
    }
    // CMSPAR changes what PARODD means, so it is looked at first: PARENB, PARODD and CMSPAR
    // together are mark parity, not odd.
    if (!(t.c_cflag & PARENB))
        dcb.Parity = NOPARITY;
    else if (t.c_cflag & CMSPAR)
        dcb.Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    else
        dcb.Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    dcb.fParity = (t.c_iflag & INPCK) ? 1 : 0;
    // A line set up with 1.5 stop bits comes back as 2, since CSTOPB cannot tell them apart.
    dcb.StopBits = (t.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    dcb.XonLim = 2048;
    dcb.XoffLim = 512;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return dcb;
}

} // namespace olza::serial_detail
