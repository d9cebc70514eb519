// DCB line settings to termios: checked here in full, because a pty keeps neither parity nor
// character size and so cannot show them.

#include "platform/serial/termios_map.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using olza::serial_detail::dcb_from_termios;
using olza::serial_detail::termios_from_dcb;

// Starts from the DCB that dcb_from_termios() makes of an all-zero termios, so every field not set
// here holds what that conversion gives. The values go in unchecked, which lets the refusal test
// pass 9 data bits or stop-bit code 3 through it. fParity follows the parity code, 1 for anything
// but NOPARITY.
DCB line(DWORD baud, BYTE size, BYTE parity, BYTE stop) {
    termios t{};
    DCB dcb = dcb_from_termios(t);
    dcb.BaudRate = baud;
    dcb.ByteSize = size;
    dcb.Parity = parity;
    dcb.StopBits = stop;
    dcb.fParity = parity != NOPARITY;
    return dcb;
}

TEST(TermiosMap, LineSettings) {
    struct Case {
        DWORD baud;
        BYTE size, parity, stop;
        speed_t speed;
        // Mark and space parity both need CMSPAR; PARODD then picks mark, and its absence space.
        tcflag_t csize, parity_flags;
        // CSTOPB is a single bit, so ONE5STOPBITS has no flag of its own: the row with 5 data bits
        // expects CSTOPB just as TWOSTOPBITS does.
        bool two_stop;
    };
    static const Case cases[] = {
        {1200, 8, NOPARITY, ONESTOPBIT, B1200, CS8, 0, false},
        {2400, 7, EVENPARITY, ONESTOPBIT, B2400, CS7, PARENB, false},
        {4800, 7, ODDPARITY, TWOSTOPBITS, B4800, CS7, PARENB | PARODD, true},
        {9600, 8, NOPARITY, ONESTOPBIT, B9600, CS8, 0, false},
        {19200, 8, EVENPARITY, TWOSTOPBITS, B19200, CS8, PARENB, true},
        {38400, 8, ODDPARITY, ONESTOPBIT, B38400, CS8, PARENB | PARODD, false},
        {57600, 7, MARKPARITY, ONESTOPBIT, B57600, CS7, PARENB | PARODD | CMSPAR, false},
        {115200, 7, SPACEPARITY, ONESTOPBIT, B115200, CS7, PARENB | CMSPAR, false},
        {9600, 5, NOPARITY, ONE5STOPBITS, B9600, CS5, 0, true},
        {9600, 6, NOPARITY, ONESTOPBIT, B9600, CS6, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.baud << " " << int(c.size) << " " << int(c.parity) << " " << int(c.stop));
        // Start from a cooked terminal: everything that would alter bytes must go.
        termios t{};
        t.c_iflag = ICRNL | IXON | ISTRIP | BRKINT;
        t.c_oflag = OPOST | ONLCR;
        t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
        // Parity and a second stop bit start out on, so the 8, NOPARITY, ONESTOPBIT rows pass only
        // if the conversion clears old flags as well as setting new ones.
        t.c_cflag = CS8 | PARENB | CSTOPB;
        ASSERT_TRUE(termios_from_dcb(line(c.baud, c.size, c.parity, c.stop), t));
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & CSIZE, c.csize);
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parity_flags);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.two_stop);
        EXPECT_EQ((t.c_iflag & INPCK) != 0, c.parity != NOPARITY);
        EXPECT_TRUE(t.c_cflag & CREAD);
        EXPECT_TRUE(t.c_cflag & CLOCAL);
        EXPECT_FALSE(t.c_cflag & CRTSCTS);
        EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF | ISTRIP | BRKINT), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        // With ICANON off, zero in both makes a read return at once with whatever has arrived,
        // even nothing.
        EXPECT_EQ(t.c_cc[VMIN], 0);
        EXPECT_EQ(t.c_cc[VTIME], 0);
    }
}

TEST(TermiosMap, FlowControl) {
    DCB dcb = line(9600, 8, NOPARITY, ONESTOPBIT);
    termios t{};
    dcb.fOutxCtsFlow = 1;
    ASSERT_TRUE(termios_from_dcb(dcb, t));
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    dcb.fOutxCtsFlow = 0;
    dcb.fOutX = 1;
    dcb.fInX = 1;
    // Reuses the termios that the first conversion left with CRTSCTS set, so turning hardware flow
    // control off has to clear the flag.
    ASSERT_TRUE(termios_from_dcb(dcb, t));
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_TRUE(t.c_iflag & IXON);
    EXPECT_TRUE(t.c_iflag & IXOFF);
    // XON and XOFF; t began all zero, so the conversion must have filled these in.
    EXPECT_EQ(t.c_cc[VSTART], 0x11);
    EXPECT_EQ(t.c_cc[VSTOP], 0x13);
}

TEST(TermiosMap, RefusedValuesLeaveTermiosAlone) {
    struct Case {
        const char* what;
        DCB dcb;
    };
    // Each row spoils one setting and keeps the others valid, so a refusal can only come from that
    // one.
    const Case cases[] = {
        {"baud 14400 has no termios speed", line(14400, 8, NOPARITY, ONESTOPBIT)},
        {"baud 0", line(0, 8, NOPARITY, ONESTOPBIT)},
        {"baud 12345", line(12345, 8, NOPARITY, ONESTOPBIT)},
        {"9 data bits", line(9600, 9, NOPARITY, ONESTOPBIT)},
        {"4 data bits", line(9600, 4, NOPARITY, ONESTOPBIT)},
        {"parity code 5", line(9600, 8, 5, ONESTOPBIT)},
        {"stop-bit code 3", line(9600, 8, NOPARITY, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        termios t{};
        // A speed other than the 9600 of the last four rows: storing the valid speed before
        // refusing the size, parity or stop bits would show up in the memcmp.
        t.c_cflag = CS8 | B4800;
        termios before = t;
        EXPECT_FALSE(termios_from_dcb(c.dcb, t));
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
    }
}

TEST(TermiosMap, DcbFromTermiosRoundTrip) {
    termios t{};
    ASSERT_TRUE(termios_from_dcb(line(38400, 7, ODDPARITY, TWOSTOPBITS), t));
    DCB back = dcb_from_termios(t);
    EXPECT_EQ(back.DCBlength, sizeof(DCB));
    EXPECT_EQ(back.BaudRate, 38400u);
    EXPECT_EQ(back.ByteSize, 7);
    EXPECT_EQ(back.Parity, ODDPARITY);
    EXPECT_EQ(back.StopBits, TWOSTOPBITS);
    EXPECT_EQ(back.fParity, 1u);
    EXPECT_EQ(back.fBinary, 1u);
    // termios has no flag for the DTR line, so this value comes from dcb_from_termios() itself and
    // not from the settings converted above.
    EXPECT_EQ(back.fDtrControl, static_cast<DWORD>(DTR_CONTROL_ENABLE));
    EXPECT_EQ(back.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
    EXPECT_EQ(back.fOutX, 0u);
    EXPECT_EQ(back.fInX, 0u);
    EXPECT_EQ(back.fOutxCtsFlow, 0u);
}

} // namespace
