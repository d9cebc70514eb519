#pragma once
// The line (speed, parity, data bits, stop bits) the GNSS link last found the receiver at over the
// data-collector protocol: kept in the shared settings (Data\Joken\Common) and in the site's
// backup at once, tried first by the next search and shown in the port settings.

#include <string>

namespace olza::gnssprefs {

struct ReceiverLine {
    int baud = 0;      // 0: none found yet
    int parity = 0;    // 0 none, 1 odd, 2 even
    int data_bits = 8; // 7 or 8
    int stop_bits = 0; // 0 one, 2 two
    bool operator==(const ReceiverLine&) const = default;
};

// The stored line; baud 0 when none, or none the link could use, is stored.
ReceiverLine load_receiver_line();
void store_receiver_line(const ReceiverLine& line);
// "38400 bps", or "未検出" before a receiver was found.
std::u16string receiver_line_text(const ReceiverLine& line);

} // namespace olza::gnssprefs
