// libFuzzer harness for the simulator's world file: the input is the file. Read from the file or
// from the text, it gives the same world or the same refusal (a line of the text and a reason).
// A world it gives holds only finite numbers, each within what its directive allows, distinct
// target numbers, and an aim at one of them or none.

#include "sim/instrument/world.h"

#include "platform/testkit/fuzz_check.h"
#include "platform/testkit/fuzz_folder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace {

using olza::testkit::fuzz_check;
using tssim::World;

// False as soon as one value is NaN or infinite.
bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Compares the numbers exactly, without a tolerance, because both targets come from the same bytes
// and must not differ by even a rounding.
bool same_target(const tssim::Target& a, const tssim::Target& b) {
    return a.number == b.number && a.name == b.name && a.x == b.x && a.y == b.y && a.z == b.z &&
           a.surface == b.surface && a.constant_mm == b.constant_mm && a.id == b.id;
}

bool same_world(const World& a, const World& b) {
    // The sizes come first because the loops below index both worlds by the length of the first.
    if (a.targets.size() != b.targets.size() || a.faces.size() != b.faces.size())
        return false;
    for (size_t i = 0; i < a.targets.size(); ++i)
        if (!same_target(a.targets[i], b.targets[i]))
            return false;
    // Faces are compared byte by byte, which is stricter than ==: 0.0 and -0.0 count as different
    // here.
    for (size_t i = 0; i < a.faces.size(); ++i)
        if (std::memcmp(&a.faces[i], &b.faces[i], sizeof a.faces[i]) != 0)
            return false;
    // Fields are listed one by one, so a new field of World is compared only once it is added
    // here.
    return a.instrument_name == b.instrument_name && a.serial_number == b.serial_number &&
           a.model_code == b.model_code && a.station_x == b.station_x && a.station_y == b.station_y &&
           a.station_z == b.station_z && a.instrument_height == b.instrument_height &&
           a.zero_azimuth_deg == b.zero_azimuth_deg && a.temperature_c == b.temperature_c &&
           a.pressure_hpa == b.pressure_hpa && a.angle_noise_sec == b.angle_noise_sec &&
           a.distance_noise_mm == b.distance_noise_mm && a.distance_noise_ppm == b.distance_noise_ppm &&
           a.tilt_x_sec == b.tilt_x_sec && a.tilt_y_sec == b.tilt_y_sec &&
           a.battery_percent == b.battery_percent && a.external_power == b.external_power &&
           a.seed == b.seed && std::equal(std::begin(a.auth), std::end(a.auth), std::begin(b.auth)) &&
           a.serial == b.serial && a.camera == b.camera && a.camera_fov_deg == b.camera_fov_deg &&
           a.camera_below_m == b.camera_below_m && a.turn_speed_deg_s == b.turn_speed_deg_s &&
           a.prism_range_m == b.prism_range_m && a.reflectorless_range_m == b.reflectorless_range_m &&
           std::equal(std::begin(a.capability_words), std::end(a.capability_words),
                      std::begin(b.capability_words)) &&
           a.aim == b.aim;
}

// Holds the limits a parsed world must keep, whatever the input was. A limit changed in the parser
// has to be changed here too, or the harness stops on a world that the parser rightly gives.
void check_world(const World& w) {
    fuzz_check(finite({w.station_x, w.station_y, w.station_z, w.instrument_height, w.zero_azimuth_deg,
                       w.temperature_c, w.pressure_hpa, w.angle_noise_sec, w.distance_noise_mm,
                       w.distance_noise_ppm, w.tilt_x_sec, w.tilt_y_sec, w.camera_fov_deg, w.turn_speed_deg_s,
                       w.prism_range_m, w.reflectorless_range_m}));
    // Zero is refused for these three, while the noises and ranges below may be zero.
    fuzz_check(w.pressure_hpa > 0 && w.turn_speed_deg_s > 0 && w.camera_fov_deg > 0 &&
               w.camera_fov_deg < 120);
    // This one is not in the finite list above, but the two bounds already refuse NaN and
    // infinity, as a comparison with NaN is false.
    fuzz_check(w.camera_below_m >= 0 && w.camera_below_m <= 1);
    fuzz_check(w.angle_noise_sec >= 0 && w.distance_noise_mm >= 0 && w.distance_noise_ppm >= 0);
    fuzz_check(w.prism_range_m >= 0 && w.reflectorless_range_m >= 0);
    fuzz_check(w.battery_percent >= 0 && w.battery_percent <= 100);
    std::set<int> numbers;
    for (const tssim::Target& t : w.targets) {
        // The insertion reports false for a number already in the set, so targets 1, 2, 1 fail at
        // the third.
        fuzz_check(t.number >= 1 && numbers.insert(t.number).second);
        fuzz_check(finite({t.x, t.y, t.z, t.constant_mm}) && t.id >= 0 && t.id <= 255);
    }
    for (const tssim::Face& f : w.faces)
        for (const double* corner : {f.a, f.b, f.c})
            fuzz_check(finite({corner[0], corner[1], corner[2]}));
    // Target numbers start at 1, which leaves 0 free to mean no aim; another value must be found
    // among the targets.
    fuzz_check(w.aim == 0 || w.target(w.aim) != nullptr);
}

// The path is made on the first call and kept for the life of the process, so the runs overwrite
// one file instead of leaving one each.
const std::string& input_file() {
    static const std::string path =
        (olza::testkit::fuzz_folder("olza-tssim-world-fuzz") / "world.txt").string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The stream is a temporary, closed and flushed at the end of this statement, so the whole
    // input is on disk before it is loaded below. Binary mode keeps line ends as they are, and
    // truncating removes the rest of a longer earlier input.
    std::ofstream(input_file(), std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    tssim::WorldError from_text, from_file;
    const auto parsed = tssim::ParseWorld(text, &from_text);
    const auto loaded = tssim::LoadWorldFile(input_file(), &from_file);
    // Both ways must agree on acceptance first; after this, testing one result is enough to know
    // about both.
    fuzz_check(parsed.has_value() == loaded.has_value());
    if (!parsed) {
        const long lines = std::count(text.begin(), text.end(), '\n') + 1;
        fuzz_check(from_text.line >= 0 && from_text.line <= lines && !from_text.message.empty());
        fuzz_check(from_text.line == from_file.line && from_text.message == from_file.message);
        return 0;
    }
    // With both worlds equal, checking the limits of the parsed one covers the loaded one too.
    fuzz_check(same_world(*parsed, *loaded));
    check_world(*parsed);
    return 0;
}
