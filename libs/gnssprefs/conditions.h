#pragma once
// The stored values of the GNSS registration condition screens (shared settings in
// Data\Joken\Common) and the rules that turn the screens' fields into them.

#include <optional>
#include <string>

namespace olza::gnssprefs {

// Registration modes, in the order of the mode list.
enum RegistrationMode : int { kSingleAfterDelay = 0, kEveryInterval = 1, kEveryDistance = 2 };

// The three parameter fields of the mode list; an empty field is nullopt.
struct ParameterFields {
    std::optional<int> delay;       // seconds before a single registration (mode 0)
    std::optional<int> interval;    // seconds between registrations (mode 1)
    std::optional<double> distance; // metres between registrations (mode 2)
    bool operator==(const ParameterFields&) const = default;
};

// What the fields show for a stored mode and parameter (the parameter of mode 2 is in
// hundredths of a metre).
ParameterFields parameter_fields(int mode, int parameter);
// The parameter stored for the mode: the mode's field, or its fallback when it is empty (0, 5
// seconds, 5.00 m); the distance rounded to the nearest centimetre; 0 for any other mode.
int stored_parameter(int mode, const ParameterFields& fields);

// VRS/RTK conditions: SaveMode to SaveFloat.
struct RtkConditions {
    int mode = 0;
    int parameter = 0;
    int epoch_check = 1;
    int epochs = 10;
    int deviation_check = 0;
    int deviation_h = 10;
    int deviation_v = 15;
    int timer_on = 0;
    int timer_h = 0;
    int timer_m = 0;
    int timer_s = 0;
    int save_float = 0;
    bool operator==(const RtkConditions&) const = default;
};

// The VRS/RTK screen's state at confirmation.
struct RtkScreenValues {
    int mode = 0; // the selected item of the mode list
    ParameterFields parameter;
    bool epoch_check = false;
    std::optional<int> epochs;
    bool deviation_check = false;
    std::optional<int> deviation_h;
    std::optional<int> deviation_v;
    bool timer_on = false;
    std::optional<int> timer_h;
    std::optional<int> timer_m;
    std::optional<int> timer_s;
    bool save_float = false;
};

// Fields are kept whether or not their check box is on; empty ones get their fallbacks.
RtkConditions rtk_conditions(const RtkScreenValues& screen);
RtkConditions load_rtk_conditions();
void store_rtk_conditions(const RtkConditions& conditions);

// DGPS conditions: DgpsSaveMode to DgpsTandoku.
struct DgpsConditions {
    int mode = 0;
    int parameter = 0;
    int fix_mode = 1; // 0 2D, 1 3D
    int standalone = 0;
    bool operator==(const DgpsConditions&) const = default;
};

DgpsConditions load_dgps_conditions();
void store_dgps_conditions(const DgpsConditions& conditions);

// Plane rectangular coordinate systems 1 to 19; 0 is none chosen.
inline constexpr int kCoordinateSystems = 19;
int load_coordinate_system();
// Stored, and kept in the site's backup at once.
void store_coordinate_system(int system);
// The list text of a system: "　１系" to "　９系", "１０系" to "１９系".
std::u16string coordinate_system_text(int system);

} // namespace olza::gnssprefs
