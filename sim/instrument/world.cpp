/*
 * Turns the text description of a simulated survey site into a World, and supplies a built-in one.
 * LoadWorldFile passes a file's text to ParseWorld, which cuts it into lines, has split make words
 * of each, and lets one Parser write them into the World being built. The first word picks the
 * directive, and a non-empty message from the Parser ends the parse. A refused text gives no World
 * at all, which is why a directive may write some fields before its line is fully checked.
 */
#include "sim/instrument/world.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tssim {

// A linear search by the target's own number, not its index. The pointer leads into this World's
// targets, so it must not outlive the World or be kept while targets are added.
const Target* World::target(int number) const {
    for (const Target& t : targets)
        if (t.number == number)
            return &t;
    return nullptr;
}

// Fields not set here keep the defaults of World. The tests compare this world with site.world, so
// a change to the station or the targets has to be made in both.
World DefaultWorld() {
    World w;
    w.station_x = 1000.0;
    w.station_y = 2000.0;
    w.station_z = 50.0;
    w.instrument_height = 1.5;
    auto add = [&](int n, const char* name, double x, double y, double z, Target::Surface s, double c,
                   int id) {
        Target t;
        t.number = n;
        t.name = name;
        t.x = x;
        t.y = y;
        t.z = z;
        t.surface = s;
        t.constant_mm = c;
        t.id = id;
        w.targets.push_back(t);
    };
    add(1, "P1", 1100.0, 2050.0, 51.2, Target::Prism, 0.0, 0);
    add(2, "P2", 950.0, 2180.0, 49.0, Target::Prism, -30.0, 0);
    add(3, "W3", 1020.0, 1985.0, 52.0, Target::Reflectorless, 0.0, 0);
    add(4, "P4", 1600.0, 2500.0, 60.0, Target::Prism, 0.0, 3);
    add(5, "W5", 800.0, 1900.0, 48.0, Target::Reflectorless, 0.0, 0);
    w.aim = 1;
    return w;
}

namespace {

// Splits a line into words; "double quoted" words may hold blanks. '#' outside quotes ends it.
bool split(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // The line ends before its newline, so a quoted word cannot run on into the next line.
            const size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos)
                return false;
            // The quotes are dropped, and "" gives an empty word. Text right after the closing
            // quote starts a new word.
            words.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            // A bare word ends only at a blank, so a '#' or a quote inside it belongs to it: A#1
            // is one word.
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
                ++end;
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// The whole word, a NUL in it included, must be the number; an infinity or NaN is none: no
// distance, angle or speed of the simulation could be taken from it.
bool number(const std::string& s, double& v) {
    char* end = nullptr;
    // strtod stops at a NUL, which leaves end short of the word's size, and gives an infinity for
    // an overflow such as 1e999; the check below refuses both.
    const double read = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(read))
        return false;
    // Written only on success, so a refused word leaves the caller's value as it was.
    v = read;
    return true;
}

// Unlike number, this writes v even when it fails, and strtoll clamps an overflow to the limits of
// long long without failing here. Callers must therefore limit the range, or the count of digits,
// themselves.
bool integer(const std::string& s, long long& v, int base = 10) {
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, base);
    return !s.empty() && end == s.c_str() + s.size();
}

// Applies one line at a time to the World it refers to, which must outlive it. A repeated
// directive overwrites the earlier values, except that target and face lines add to their lists.
class Parser {
public:
    explicit Parser(World& w) : m_w(w) {}

    // An empty message when the line was understood.
    std::string line(const std::vector<std::string>& a) {
        // Needs at least one word; ParseWorld skips empty lines. n counts the arguments after the
        // key, and the conditions below test it first, so that short-circuiting keeps a[1] and
        // later words in bounds.
        const std::string& key = a[0];
        const size_t n = a.size() - 1;
        if (key == "instrument") {
            long long serial = 0, model = 0;
            if (n != 3 || !integer(a[2], serial) || !integer(a[3], model) || serial < 0 ||
                serial > 0xFFFFFFFFll || model < 0 || model > 0xFFFF)
                return "instrument NAME SERIAL MODEL";
            m_w.instrument_name = a[1];
            // The casts lose nothing, because the condition above has limited both numbers to
            // their field's width.
            m_w.serial_number = static_cast<uint32_t>(serial);
            m_w.model_code = static_cast<uint16_t>(model);
        } else if (key == "station") {
            if ((n != 4 && n != 5) ||
                !numbers(a, 1, 4, {&m_w.station_x, &m_w.station_y, &m_w.station_z, &m_w.instrument_height}))
                return "station X Y Z HEIGHT [ZERO_AZIMUTH]";
            // Without the fifth argument the zero azimuth keeps the value it had.
            if (n == 5 && !number(a[5], m_w.zero_azimuth_deg))
                return "station X Y Z HEIGHT [ZERO_AZIMUTH]";
        } else if (key == "atmosphere") {
            if (n != 2 || !numbers(a, 1, 2, {&m_w.temperature_c, &m_w.pressure_hpa}) || m_w.pressure_hpa <= 0)
                return "atmosphere TEMPERATURE PRESSURE";
        } else if (key == "noise") {
            if (n != 3 ||
                !numbers(a, 1, 3, {&m_w.angle_noise_sec, &m_w.distance_noise_mm, &m_w.distance_noise_ppm}) ||
                m_w.angle_noise_sec < 0 || m_w.distance_noise_mm < 0 || m_w.distance_noise_ppm < 0)
                return "noise ANGLE_SECONDS DISTANCE_MM DISTANCE_PPM";
        } else if (key == "tilt") {
            if (n != 2 || !numbers(a, 1, 2, {&m_w.tilt_x_sec, &m_w.tilt_y_sec}))
                return "tilt X_SECONDS Y_SECONDS";
        } else if (key == "battery") {
            long long p = 0;
            if (n < 1 || n > 2 || !integer(a[1], p) || p < 0 || p > 100 || (n == 2 && a[2] != "external"))
                return "battery PERCENT [external]";
            m_w.battery_percent = static_cast<int>(p);
            // Set on each battery line, so a later one without "external" turns external power off
            // again.
            m_w.external_power = n == 2;
        } else if (key == "seed") {
            long long s = 0;
            if (n != 1 || !integer(a[1], s) || s < 0 || s > 0xFFFFFFFFll)
                return "seed NUMBER";
            m_w.seed = static_cast<uint32_t>(s);
        } else if (key == "auth") {
            if (n != 1 || !auth(a[1]))
                return "auth MIX:MULTIPLIER:ADDEND (hexadecimal)";
        } else if (key == "serial") {
            if (n != 1)
                return "serial loopback|pty|none";
            if (a[1] == "loopback")
                m_w.serial = SerialPeerKind::Loopback;
            else if (a[1] == "pty")
                m_w.serial = SerialPeerKind::Pty;
            else if (a[1] == "none")
                m_w.serial = SerialPeerKind::None;
            else
                return "serial loopback|pty|none";
        } else if (key == "camera") {
            // The field of view must lie strictly between 0 and 120 degrees, while the camera's
            // offset may be exactly 0 or 1 metre. Both are optional and keep their values when
            // left out, even for "camera off".
            if (n < 1 || n > 3 || (a[1] != "on" && a[1] != "off") ||
                (n >= 2 && (!number(a[2], m_w.camera_fov_deg) || m_w.camera_fov_deg <= 0 ||
                            m_w.camera_fov_deg >= 120)) ||
                (n == 3 &&
                 (!number(a[3], m_w.camera_below_m) || m_w.camera_below_m < 0 || m_w.camera_below_m > 1)))
                return "camera on|off [FIELD_DEGREES [BELOW_METRES]]";
            m_w.camera = a[1] == "on";
        } else if (key == "speed") {
            if (n != 1 || !number(a[1], m_w.turn_speed_deg_s) || m_w.turn_speed_deg_s <= 0)
                return "speed DEGREES_PER_SECOND";
        } else if (key == "range") {
            if (n != 2 || !numbers(a, 1, 2, {&m_w.prism_range_m, &m_w.reflectorless_range_m}) ||
                m_w.prism_range_m < 0 || m_w.reflectorless_range_m < 0)
                return "range PRISM_METRES REFLECTORLESS_METRES";
        } else if (key == "capabilities") {
            if (n != 4)
                return "capabilities WORD1 WORD2 WORD3 WORD4 (hexadecimal)";
            for (int i = 0; i < 4; ++i) {
                long long v = 0;
                // Base 16, so a word written 10 means 16. The upper limit also catches a clamped
                // overflow.
                if (!integer(a[static_cast<size_t>(i) + 1], v, 16) || v < 0 || v > 0xFFFFFFFFll)
                    return "capabilities WORD1 WORD2 WORD3 WORD4 (hexadecimal)";
                m_w.capability_words[i] = static_cast<uint32_t>(v);
            }
        } else if (key == "guide") {
            long long modes = 0;
            if (n != 1 || !integer(a[1], modes) || modes < 2 || modes > 3)
                return "guide 2|3";
            m_w.guide_blinks = static_cast<int>(modes);
        } else if (key == "target") {
            return target(a);
        } else if (key == "face") {
            Face f;
            if (n != 9 ||
                !numbers(a, 1, 9,
                         {&f.a[0], &f.a[1], &f.a[2], &f.b[0], &f.b[1], &f.b[2], &f.c[0], &f.c[1], &f.c[2]}))
                return "face X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3";
            m_w.faces.push_back(f);
        } else if (key == "aim") {
            long long t = 0;
            if (n != 1 || !integer(a[1], t) || t < INT_MIN || t > INT_MAX)
                return "aim NUMBER";
            // Whether the target exists is not checked here but at the end of ParseWorld, so an
            // aim line may come before its target.
            m_w.aim = static_cast<int>(t);
        } else {
            return "unknown word '" + key + "'";
        }
        return {};
    }

private:
    // Reads words from a[from] on into the pointers of out, in order. The caller has already
    // checked that these words exist. On failure the numbers before the bad word are already
    // stored.
    bool numbers(const std::vector<std::string>& a, size_t from, size_t count,
                 std::initializer_list<double*> out) {
        size_t i = from;
        for (double* p : out) {
            if (i >= from + count || !number(a[i], *p))
                return false;
            ++i;
        }
        return true;
    }

    // Takes three hexadecimal fields separated by colons. In 11111111:00000003:0000000A they start
    // at 0, 9 and 18 and end at 8, 17 and 26, which gives 0x11111111, 3 and 10.
    bool auth(const std::string& s) {
        uint32_t k[3];
        size_t at = 0;
        for (int i = 0; i < 3; ++i) {
            // The last field runs to the end of the word, so a third colon lands inside it and
            // integer refuses it.
            const size_t end = i < 2 ? s.find(':', at) : s.size();
            // At most 8 characters, so the value fits in 32 bits and the cast below cuts nothing
            // off. An empty field, as in "1::2", is refused too.
            if (end == std::string::npos || end == at || end - at > 8)
                return false;
            long long v = 0;
            if (!integer(s.substr(at, end - at), v, 16) || v < 0)
                return false;
            k[i] = static_cast<uint32_t>(v);
            at = end + 1;
        }
        // Copied only once all three fields are read, so a bad word leaves auth untouched.
        for (int i = 0; i < 3; ++i)
            m_w.auth[i] = k[i];
        return true;
    }

    std::string target(const std::vector<std::string>& a) {
        const char* usage =
            "target NUMBER NAME X Y Z prism CONSTANT_MM [id N] | target NUMBER NAME X Y Z surface";
        Target t;
        long long number_ = 0;
        // Seven words is the shortest form, a surface target: the key, number, name, three
        // coordinates in a[3] to a[5], and the kind in a[6].
        if (a.size() < 7 || !integer(a[1], number_) || number_ < 1 || number_ > INT_MAX ||
            !numbers(a, 3, 3, {&t.x, &t.y, &t.z}))
            return usage;
        t.number = static_cast<int>(number_);
        t.name = a[2];
        if (a[6] == "prism") {
            // Eight words end with the prism constant and ten add "id N". Nine would be an id
            // without its number. The surface field is left at Target's default here.
            if (a.size() != 8 && a.size() != 10)
                return usage;
            if (!number(a[7], t.constant_mm))
                return usage;
            if (a.size() == 10) {
                long long id = 0;
                if (a[8] != "id" || !integer(a[9], id) || id < 0 || id > 255)
                    return usage;
                t.id = static_cast<int>(id);
            }
        } else if (a[6] == "surface") {
            if (a.size() != 7)
                return usage;
            t.surface = Target::Reflectorless;
        } else {
            return usage;
        }
        // Numbers must be unique, since World::target returns the first match and a second target
        // would never be found.
        if (m_w.target(t.number))
            return "target " + std::to_string(t.number) + " is there already";
        m_w.targets.push_back(t);
        return {};
    }

    World& m_w;
};

} // namespace

std::optional<World> ParseWorld(std::string_view text, WorldError* error) {
    World w;
    Parser parser(w);
    std::vector<std::string> words;
    int number = 0;
    size_t at = 0;
    // With <= a text that ends in a newline gets one more, empty line, which does nothing. The
    // last line sets at to size + 1, and that ends the loop.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        // Counted before the line is looked at, so numbers start at 1 and include blank and
        // comment lines.
        ++number;
        std::string message;
        if (!split(text.substr(at, end - at), words))
            message = "unclosed quote";
        else if (!words.empty())
            message = parser.line(words);
        if (!message.empty()) {
            if (error)
                *error = {number, message};
            return std::nullopt;
        }
        at = end + 1;
    }
    if (w.aim != 0 && !w.target(w.aim)) {
        if (error)
            *error = {0, "aim names no target"};
        return std::nullopt;
    }
    return w;
}

std::optional<World> LoadWorldFile(const std::string& path, WorldError* error) {
    // Binary mode leaves the bytes as they are; split treats the carriage return of a CR LF line
    // end as a blank.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = {0, "cannot read " + path};
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseWorld(text.str(), error);
}

} // namespace tssim
