/*
 * Keeps the receiver's serial line as four integers in the settings store and words its speed for
 * display. Loading returns the four only if together they form an accepted line, else a default
 * one with baud 0, which receiver_line_text shows as not detected.
 */
#include "libs/gnssprefs/receiver_line.h"

#include "libs/prefstore/prefstore.h"

#include <algorithm>
#include <iterator>

namespace olza::gnssprefs {

namespace {

constexpr const char16_t* kBaud = u"GpsLineBaud";
constexpr const char16_t* kParity = u"GpsLineParity";
constexpr const char16_t* kBits = u"GpsLineBits";
constexpr const char16_t* kStop = u"GpsLineStop";

// The line is judged as a whole: 38400, 0, 8, 0 passes, while parity 3 rejects the speed with it.
// Baud 0 is not in the table and fails too.
bool usable(const ReceiverLine& l) {
    static constexpr int kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    return std::find(std::begin(kBauds), std::end(kBauds), l.baud) != std::end(kBauds) && l.parity >= 0 &&
           l.parity <= 2 && (l.data_bits == 7 || l.data_bits == 8) && (l.stop_bits == 0 || l.stop_bits == 2);
}

} // namespace

ReceiverLine load_receiver_line() {
    // The reads must follow the field order of ReceiverLine.
    ReceiverLine l{GetIntJkn(kBaud), GetIntJkn(kParity), GetIntJkn(kBits), GetIntJkn(kStop)};
    return usable(l) ? l : ReceiverLine{};
}

void store_receiver_line(const ReceiverLine& line) {
    SetIntJkn(kBaud, line.baud);
    SetIntJkn(kParity, line.parity);
    SetIntJkn(kBits, line.data_bits);
    SetIntJkn(kStop, line.stop_bits);
    // olza restores the settings from the site's backup as it starts: a program killed after
    // this would otherwise lose the line.
    BackupJkn(2);
}

std::u16string receiver_line_text(const ReceiverLine& line) {
    if (line.baud == 0)
        return u"未検出";
    // to_string yields ASCII digits here, so each char widens to the same char16_t digit.
    const std::string digits = std::to_string(line.baud);
    return std::u16string(digits.begin(), digits.end()) + u" bps";
}

} // namespace olza::gnssprefs
