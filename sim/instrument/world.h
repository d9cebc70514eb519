#pragma once
// The simulated instrument's world: who it is, where it stands, what it sees. Loaded from a
// small text file (format in README.md) or built in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tssim {

struct Target {
    enum Surface { Prism, Reflectorless };
    int number = 0;
    std::string name;
    double x = 0, y = 0, z = 0; // the reflector's centre
    Surface surface = Prism;
    double constant_mm = 0; // how much longer than the true distance the raw reading is
    int id = 0;             // target identity a prism carries, 0 none
};

// A plane parallelogram measured reflectorless wherever the line of sight meets it: corner a and
// the two corners b and c next to it (the fourth is b + c - a).
struct Face {
    double a[3]{}, b[3]{}, c[3]{};
};

enum class SerialPeerKind { Loopback, Pty, None };

struct World {
    std::string instrument_name = "QRN-SIM 1";
    uint32_t serial_number = 1234567;
    uint16_t model_code = 3;

    double station_x = 0, station_y = 0, station_z = 0, instrument_height = 0;
    double zero_azimuth_deg = 0; // the azimuth at which the horizontal circle reads 0

    double temperature_c = 15.0;
    double pressure_hpa = 1013.25;
    double angle_noise_sec = 1.0;
    double distance_noise_mm = 2.0;
    double distance_noise_ppm = 2.0;
    double tilt_x_sec = 0, tilt_y_sec = 0;
    int battery_percent = 85;
    bool external_power = false;
    uint32_t seed = 1;
    uint32_t auth[3] = {0x5A17C3E9u, 0x0019660Du, 0x3C6EF35Fu};
    SerialPeerKind serial = SerialPeerKind::Loopback;
    bool camera = true;
    double camera_fov_deg = 16.0; // horizontal field of the full picture
    double camera_below_m = 0.0;  // the camera's lens below the line of sight (0: on it)
    double turn_speed_deg_s = 90.0;
    double prism_range_m = 3000.0;
    double reflectorless_range_m = 500.0;
    uint32_t capability_words[4] = {0x8402296Du, 0x00101E00u, 0x0000000Fu, 0};
    int guide_blinks = 3; // the guide light's blink modes: slow, fast and automatic, or the first two
    std::vector<Target> targets;
    std::vector<Face> faces;
    int aim = 0; // the target the telescope points at when the simulator starts, 0 none

    const Target* target(int number) const;
};

struct WorldError {
    int line = 0;
    std::string message;
};

// A few targets around a station: prisms at 112 m, 187 m and 781 m (the last with identity 3),
// reflectorless walls at 25 m and 223 m; the telescope starts on target 1.
World DefaultWorld();
std::optional<World> ParseWorld(std::string_view text, WorldError* error);
std::optional<World> LoadWorldFile(const std::string& path, WorldError* error);

} // namespace tssim
