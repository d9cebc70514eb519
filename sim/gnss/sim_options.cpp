#include "sim/gnss/sim_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace gnsssim {

const char* const kUsage =
    "usage: olza-gnsssim --pty [--collector [--model-byte N] | --zbex] [--baud N] [--parity P]\n"
    "  --model-byte N  the model byte of the options answer (0 to 255; 114 by\n"
    "                  default, a model of the receiver table with a built-in\n"
    "                  antenna; 31 a model the table does not name)\n"
    "  --baud N        the line it starts at: 2400, 4800, 9600 (default), 19200,\n"
    "                  38400, 57600 or 115200 baud\n"
    "  --parity P      none (default), odd or even\n";

// The process answers as a model the receiver and antenna tables hold, so that a surveyor's run
// against it finds its receiver in the lists.
constexpr uint8_t kProcessModelByte = 114;

std::string parse_options(const std::vector<std::string>& args, Scenario& scenario) {
    scenario = default_scenario();
    scenario.collector_scenario.model_byte = kProcessModelByte;
    bool pty = false, model = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--pty") {
            pty = true;
        } else if (a == "--collector") {
            scenario.collector = true;
        } else if (a == "--zbex") {
            scenario.zbex = true;
        } else if (a == "--model-byte") {
            if (i + 1 >= args.size())
                return "--model-byte needs a value";
            const std::string& v = args[++i];
            int value = -1;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
            if (ec != std::errc() || end != v.data() + v.size() || value < 0 || value > 255)
                return "bad model byte \"" + v + "\"";
            scenario.collector_scenario.model_byte = static_cast<uint8_t>(value);
            model = true;
        } else if (a == "--baud") {
            if (i + 1 >= args.size())
                return "--baud needs a value";
            const std::string& v = args[++i];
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
    return {};
}

} // namespace gnsssim
