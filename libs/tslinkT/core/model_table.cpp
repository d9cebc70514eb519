/*
 * Chooses the coefficients for an instrument model and computes the atmospheric ppm from them.
 * Lookups parse the resource text, which is loaded on first use and then kept; the pair found for
 * the connected model is stored with a flag behind one mutex. CalcPPM copies that pair out under
 * the lock and calculates after releasing it.
 */
#include "libs/tslinkT/core/model_table.h"

#include "libs/tslinkT/core/ts_arith.h"

#include "libs/tslinkT/core/library_module.h"

#include "platform/user/resource.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>

namespace {

constexpr TsModelCoefficients k_pairs[3] = {
    {273.13, 79.17, true}, {278.27, 80.66, true}, {273.61, 79.31, false}};

std::string_view resource_text() {
    // If the resource cannot be found or loaded, the text stays empty for the rest of the run and
    // lookups fall back to the third pair.
    static const std::string text = [] {
        HMODULE self = LibraryModule();
        HRSRC found = FindResource(self, MAKEINTRESOURCE(kModelTableResource), RT_RCDATA);
        if (!found)
            return std::string();
        const auto* data = static_cast<const char*>(LockResource(LoadResource(self, found)));
        return data ? std::string(data, SizeofResource(self, found)) : std::string();
    }();
    return text;
}

struct Connected {
    std::mutex lock;
    bool connected = false;
    TsModelCoefficients model;
};

Connected& connected() {
    static Connected c;
    return c;
}

// Consumes the number it reads, so a second call gets the next column. On failure it returns -1,
// which is no valid pair, so blank and comment lines match nothing.
int read_int(std::string_view& line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc())
        return -1;
    line.remove_prefix(static_cast<size_t>(end - line.data()));
    return value;
}

} // namespace

TsModelCoefficients ModelCoefficients(std::string_view table, int model_code) {
    while (!table.empty()) {
        const size_t eol = table.find('\n');
        std::string_view line = table.substr(0, eol);
        table = eol == std::string_view::npos ? std::string_view() : table.substr(eol + 1);
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const int code = read_int(line);
        const int pair = read_int(line);
        if (code == model_code && (pair == 1 || pair == 2))
            return k_pairs[pair - 1];
    }
    return k_pairs[2];
}

TsModelCoefficients ModelCoefficients(int model_code) {
    return ModelCoefficients(resource_text(), model_code);
}

void SetConnectedModel(int model_code) {
    // Looked up before the lock is taken, so that loading and parsing the text do not hold up
    // readers.
    const TsModelCoefficients m = ModelCoefficients(model_code);
    Connected& c = connected();
    std::lock_guard g(c.lock);
    c.connected = true;
    c.model = m;
}

void ClearConnectedModel() {
    Connected& c = connected();
    std::lock_guard g(c.lock);
    c.connected = false;
    c.model = {};
}

bool ConnectedModel(TsModelCoefficients* out) {
    Connected& c = connected();
    std::lock_guard g(c.lock);
    if (out)
        *out = c.model;
    return c.connected;
}

double AtmosphericPpm(double t, double p, const TsModelCoefficients& m) {
    const double kelvin = t + 273.15;
    // Vapour pressure at 60 % humidity. With t 15, p 1013.25 and the first pair, e is about 10.23
    // and the result 273.13 - 278.39 + 0.40 = -4.86, rounded to -4.9.
    const double e = 60.0 * 0.01 * 6.1078 * std::exp(17.269 * t / (t + 237.3));
    return RoundDecimal(m.a - m.b * p / kelvin + 11.27 * e / kelvin, 1);
}

double CalcPPM(double t, double p) {
    TsModelCoefficients m;
    if (!ConnectedModel(&m) || !m.formula)
        return 0.0;
    return AtmosphericPpm(t, p, m);
}
