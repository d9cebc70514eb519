#pragma once
// The registration mode list (1002) with its three parameter fields (1003 seconds before a
// single registration, 1004 seconds between registrations, 1007 metres between registrations),
// their spins (1005, 1006) and the label behind them (1017). Both condition screens have them;
// only the fields of the selected mode are shown.

#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_number.h"
#include "libs/gnssprefs/conditions.h"

class TDialog;

namespace olza::gnssprefs {

class ModeFields {
public:
    // Binds the list and the fields to the stored mode and parameter (OnInitDialog).
    void link(TDialog& dialog, int mode, int parameter);
    // Shows the fields and the label of the selected mode.
    void lay_out();
    // The selected item of the list, -1 when none.
    int mode() const;
    void select(int mode);
    ParameterFields fields();
    TEditInt& delay() { return m_delay; }
    // The field a spin steps, or nullptr when the id is none of the list's spins.
    TEditInt* field_of_spin(UINT spin);

private:
    TDialog* m_dialog = nullptr;
    TComboStr m_mode;
    TEditInt m_delay;
    TEditInt m_interval;
    TEditDbl m_distance;
};

// An empty integer field holds this; an empty double field shows empty from 999999999.0 on.
inline constexpr int kNoInt = 999999999;
inline constexpr double kNoDouble = 999999999.0;

std::optional<int> value_of(TEditInt& field);
std::optional<double> value_of(TEditDbl& field);

// A spin's step on its field: the field's value moves by the step within its limits; an empty
// field stays empty. The spin's own position is kept beside it.
void step_field(TEditInt& field, HWND spin, int delta);

// Sets up a spin: base 10, its range, its position at the field's value.
void init_spin(CWnd& dialog, UINT spin, TEditInt& field, int lower, int upper);

} // namespace olza::gnssprefs
