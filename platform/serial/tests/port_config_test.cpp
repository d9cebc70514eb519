// Port names and ports.conf entries.

#include "platform/serial/port_config.h"

#include <gtest/gtest.h>

namespace {

using olza::serial_detail::device_in_ports_conf;
using olza::serial_detail::port_number;
using namespace std::string_view_literals;

// A name counts when it is COM in either case, one digit from 1 to 9 and a single colon at the
// end; "COM10:" and "COM1" without the colon do not.
TEST(PortConfig, PortNames) {
    struct Case {
        const char16_t* name;
        int number; // 0: not a port name
    };
    static const Case cases[] = {
        {u"COM1:", 1}, {u"com4:", 4}, {u"Com9:", 9}, {u"COM0:", 0},  {u"COM10:", 0},
        {u"COM1", 0},  {u"LPT1:", 0}, {u"COMA:", 0}, {u"COM1::", 0}, {u"", 0},
    };
    for (const Case& c : cases) {
        // Narrows each char16_t to a char for the trace; the names are ASCII, so nothing is lost.
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        // An empty optional becomes 0, the table's mark for a name that is no port.
        EXPECT_EQ(port_number(c.name).value_or(0), c.number);
    }
}

TEST(PortConfig, PortsConfEntries) {
    struct Case {
        const char* what;
        // A string_view, so the row with a NUL can carry its full length through the sv suffix; a
        // plain literal would be cut at the NUL and look like a good entry for /dev/ttyS0.
        std::string_view text;
        int port;
        const char* device; // null: not configured
    };
    static const Case cases[] = {
        {"plain line", "COM1=/dev/ttyUSB0\n", 1, "/dev/ttyUSB0"},
        {"other port", "COM1=/dev/ttyUSB0\nCOM2=/dev/ttyS1\n", 2, "/dev/ttyS1"},
        {"absent port", "COM1=/dev/ttyUSB0\n", 3, nullptr},
        {"blanks and CRLF", "  com2 =  /dev/ttyS1  \r\n", 2, "/dev/ttyS1"},
        {"key with colon", "COM4:=/dev/rfcomm0", 4, "/dev/rfcomm0"},
        {"comment line", "# COM1=/dev/ttyS0\n", 1, nullptr},
        {"trailing comment", "COM1=/dev/ttyS0 # the cable\n", 1, "/dev/ttyS0"},
        {"relative path refused", "COM1=ttyS0\n", 1, nullptr},
        {"last line wins", "COM1=/dev/ttyS0\nCOM1=/dev/ttyS1\n", 1, "/dev/ttyS1"},
        {"empty entry removes", "COM1=/dev/ttyS0\nCOM1=\n", 1, nullptr},
        {"COM10 is not COM1", "COM10=/dev/ttyS0\n", 1, nullptr},
        {"no newline at end", "COM3=/dev/pts/7", 3, "/dev/pts/7"},
        {"empty file", "", 1, nullptr},
        // A control character makes no path: a NUL would leave the opener the part before it.
        {"a NUL inside the path", "COM1=/dev/ttyS0\0/dev/ttyUSB0\n"sv, 1, nullptr},
        {"a control character inside the path", "COM2=/dev/tty\x01S1\n", 2, nullptr},
        {"a bad entry removes the good one", "COM1=/dev/ttyS0\nCOM1=/dev/tty\x7fS1\n", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto found = device_in_ports_conf(c.text, c.port);
        // The ASSERT stops the test before an empty optional is dereferenced. In the other branch
        // *found is evaluated only when the check fails, which is when it holds a value.
        if (c.device) {
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, c.device);
        } else {
            EXPECT_FALSE(found) << *found;
        }
    }
}

} // namespace
