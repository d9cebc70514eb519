#pragma once
// 351/352: the six function buttons of the projection-point observation screen (1000-1005) on
// their two pages: each one's label and whether it is enabled, and the command a press runs.
// A button whose label is blank runs nothing, so 352's blank second-page 1001 cannot start an
// automatic set that its face rule (no reversed-face readings) could never complete.

#include <array>
#include <string>

namespace olza::setobs {

struct SpurButtonState {
    int program = 351;
    bool secondPage = false;
    bool placeholder = false;    // an inserted entry not yet observed
    bool existingRecord = false; // the entry has a stored record
    int tableEntries = 0;
    int kind = 0; // 1 backsight, 2 observed point
    int face = 0;
    bool nameBoxShown = false; // name field 1090
    bool autoNames = false;
};

struct SpurButton {
    std::u16string label;
    bool enabled = false;
};

inline constexpr int kSpurFirstButton = 1000;

// Index 0..5 for buttons 1000..1005.
std::array<SpurButton, 6> SpurButtons(const SpurButtonState& s);

enum class SpurCommand {
    None,
    SwitchPage,
    End,
    Drawing,
    MakeName,
    Previous,
    Record,
    Automatic,
    BacksightCheck,
    Search,
    Insert,
    Release,
    Delete,
};

// The command of a pressed button (1000..1005) on the page, from the label it shows.
SpurCommand SpurCommandOf(int button, bool secondPage, const std::u16string& label);

} // namespace olza::setobs
