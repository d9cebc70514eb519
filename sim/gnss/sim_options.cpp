/*
 * Turns the argument list into a Scenario in one pass, then checks that the options given fit
 * together. The first problem found ends the work and comes back as text; an empty string means
 * success. Each value is checked as it is read, but combinations wait until the loop is over, so
 * the options may come in any order.
 */
#include "sim/gnss/sim_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace gnsssim {

// The limits and defaults quoted here are written out by hand: the ranges repeat those passed to
// int_value and the rates repeat kBauds, so change them together. The 20 second time-out isn't set
// in parse_options; it is the collector scenario's own default.
const char* const kUsage = "usage: olza-gnsssim --pty [--collector [--model-byte N] [--fix-after-frames N\n"
                           "                    [--correction-timeout S]] | --zbex] [--baud N] [--parity P]\n"
                           "  --model-byte N  the model byte of the options answer (0 to 255; 114 by\n"
                           "                  default, a model of the receiver table with a built-in\n"
                           "                  antenna; 31 a model the table does not name)\n"
                           "  --fix-after-frames N  float until N good correction frames (RTCM 3)\n"
                           "                  arrived, then fixed (1 to 100000; without it the epochs\n"
                           "                  alone decide)\n"
                           "  --correction-timeout S  with --fix-after-frames: without a good frame for\n"
                           "                  S seconds the corrections are lost, the position\n"
                           "                  autonomous and the link down (1 to 3600; 20 by default)\n"
                           "  --baud N        the line it starts at: 2400, 4800, 9600 (default), 19200,\n"
                           "                  38400, 57600 or 115200 baud\n"
                           "  --parity P      none (default), odd or even\n";

// The process answers as a model the receiver and antenna tables hold, so that a surveyor's run
// against it finds its receiver in the lists.
constexpr uint8_t kProcessModelByte = 114;

namespace {

// The whole number after the option args[i], from lowest to highest (i moves on to it); else what
// is wrong: the value missing, or `bad` and the value quoted.
std::string int_value(const std::vector<std::string>& args, size_t& i, const char* bad, int lowest,
                      int highest, int& out) {
    // Only the end of the list counts as a missing value. In "--model-byte --pty" the second word
    // is taken as the value and refused as a bad model byte.
    if (i + 1 >= args.size())
        return args[i] + " needs a value";
    // i is the caller's loop index, so moving it here keeps the loop from reading the value as an
    // option.
    const std::string& v = args[++i];
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // from_chars stops at the first character that doesn't fit, so the end must be checked too:
    // "0x72" parses as 0 and stops at the x. A number too big for an int is caught by ec, and 256
    // for a model byte by the range.
    if (ec != std::errc() || end != v.data() + v.size() || out < lowest || out > highest)
        return std::string(bad) + " \"" + v + "\"";
    return {};
}

} // namespace

// Whatever the caller had in scenario is overwritten. After an error it holds the settings read up
// to that point, so use it only when the result is empty.
std::string parse_options(const std::vector<std::string>& args, Scenario& scenario) {
    scenario = default_scenario();
    // Set before the loop so that --model-byte can replace it.
    scenario.collector_scenario.model_byte = kProcessModelByte;
    // One receiver stands for the base a surveyor sets up and the rover that works from it.
    scenario.collector_scenario.base_from_record = true;
    // These record that an option was given, which the scenario can't show: "--model-byte 114"
    // leaves the default value in place, yet is still refused without --collector.
    bool pty = false, model = false, frames = false, timeout = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--pty") {
            pty = true;
        } else if (a == "--collector") {
            scenario.collector = true;
        } else if (a == "--zbex") {
            scenario.zbex = true;
        } else if (a == "--model-byte") {
            int value = 0;
            if (std::string error = int_value(args, i, "bad model byte", 0, 255, value); !error.empty())
                return error;
            scenario.collector_scenario.model_byte = static_cast<uint8_t>(value);
            model = true;
        } else if (a == "--fix-after-frames") {
            int value = 0;
            if (std::string error = int_value(args, i, "bad frame count", 1, 100000, value); !error.empty())
                return error;
            scenario.collector_scenario.fix_after_frames = value;
            frames = true;
        } else if (a == "--correction-timeout") {
            int value = 0;
            if (std::string error = int_value(args, i, "bad correction time-out", 1, 3600, value);
                !error.empty())
                return error;
            // Seconds to milliseconds; the largest, 3600, gives 3600000, well within 32 bits.
            scenario.collector_scenario.correction_timeout_ms = static_cast<uint32_t>(value) * 1000u;
            timeout = true;
        } else if (a == "--baud") {
            if (i + 1 >= args.size())
                return "--baud needs a value";
            const std::string& v = args[++i];
            // The same rates as the cases of speed_of in gnss_sim.cpp, which treats any other as
            // 9600. A new rate has to go into both.
            static constexpr int kBauds[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200};
            int value = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
            if (ec != std::errc() || end != v.data() + v.size() ||
                std::ranges::find(kBauds, value) == std::end(kBauds))
                return "bad baud rate \"" + v + "\"";
            scenario.baud = value;
        } else if (a == "--parity") {
            if (i + 1 >= args.size())
                return "--parity needs a value";
            const std::string& v = args[++i];
            if (v == "none")
                scenario.parity = 'N';
            else if (v == "odd")
                scenario.parity = 'O';
            else if (v == "even")
                scenario.parity = 'E';
            else
                return "bad parity \"" + v + "\"";
        } else {
            return "unknown option \"" + a + "\"";
        }
    }
    if (!pty)
        return "--pty is needed";
    if (scenario.collector && scenario.zbex)
        return "--collector and --zbex exclude each other";
    if (model && !scenario.collector)
        return "--model-byte needs --collector";
    if (frames && !scenario.collector)
        return "--fix-after-frames needs --collector";
    // No separate check for --collector is needed: frames without it was refused just above.
    if (timeout && !frames)
        return "--correction-timeout needs --fix-after-frames";
    return {};
}

} // namespace gnsssim
