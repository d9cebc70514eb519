// The registration mode list and its parameter fields.

#include "libs/gnssprefs/mode_fields.h"

#include "libs/formkit/tdialog.h"
#include "libs/gnssprefs/gnssprefs_resource.h"
#include "platform/user/commctrl/updown.h"

#include <array>

namespace olza::gnssprefs {
namespace {

// Indexed by mode number, like kModeLabels below: the list position is what mode() returns, so
// both arrays must keep the same order.
constexpr std::array<const char16_t*, 3> kModeItems = {u"指定時間後に単独登録", u"一定時間間隔で連続登録",
                                                       u"一定距離間隔で連続登録"};
constexpr std::array<const char16_t*, 3> kModeLabels = {u"秒後に登録", u"秒間隔で登録", u"ｍ移動毎に登録"};

} // namespace

std::optional<int> value_of(TEditInt& field) {
    int value = field.GetVal();
    return value == kNoInt ? std::nullopt : std::optional<int>(value);
}

std::optional<double> value_of(TEditDbl& field) {
    double value = field.GetVal();
    return value >= kNoDouble ? std::nullopt : std::optional<double>(value);
}

// The empty check comes first, as kNoInt plus a step would turn into an ordinary number. The
// position is read back from the field after SetVal, so the spin follows the value the field kept.
void step_field(TEditInt& field, HWND spin, int delta) {
    std::optional<int> value = value_of(field);
    if (!value)
        return;
    field.SetVal(*value + delta);
    ::SendMessage(spin, UDM_SETPOS32, 0, field.GetVal());
}

// Call this after LinkEdit, because the position comes from the field. The range goes before the
// position, which the control clamps to the range in force.
void init_spin(CWnd& dialog, UINT spin, TEditInt& field, int lower, int upper) {
    dialog.SendDlgItemMessage(static_cast<int>(spin), UDM_SETBASE, 10, 0);
    dialog.SendDlgItemMessage(static_cast<int>(spin), UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    dialog.SendDlgItemMessage(static_cast<int>(spin), UDM_SETPOS32, 0, field.GetVal());
}

void ModeFields::link(TDialog& dialog, int mode, int parameter) {
    m_dialog = &dialog;
    dialog.LinkCombo(m_mode, IDC_MODE, u"", 0);
    m_mode.ResetContent();
    for (const char16_t* item : kModeItems)
        m_mode.AddString(item);
    m_mode.SetCurSel(mode);
    // Splits the one stored parameter by mode; a field without a value gets the empty marker and
    // starts blank.
    ParameterFields initial = parameter_fields(mode, parameter);
    dialog.LinkEdit(m_delay, IDC_DELAY, initial.delay.value_or(kNoInt), 0, 999, 3);
    dialog.LinkEdit(m_interval, IDC_INTERVAL, initial.interval.value_or(kNoInt), 1, 999, 3);
    dialog.LinkEdit(m_distance, IDC_DISTANCE, initial.distance.value_or(kNoDouble), 0.01, 9999.99, 2, 4);
    init_spin(dialog, IDC_DELAY_SPIN, m_delay, 0, 999);
    init_spin(dialog, IDC_INTERVAL_SPIN, m_interval, 1, 999);
}

// Needs link() first, which sets m_dialog. With no selection (mode -1) the three fields and both
// spins are hidden and the label keeps its old text.
void ModeFields::lay_out() {
    int mode = this->mode();
    auto show = [this](int id, bool on) { m_dialog->GetDlgItem(id)->ShowWindow(on ? SW_SHOW : SW_HIDE); };
    show(IDC_DELAY, mode == kSingleAfterDelay);
    show(IDC_DELAY_SPIN, mode == kSingleAfterDelay);
    show(IDC_INTERVAL, mode == kEveryInterval);
    show(IDC_INTERVAL_SPIN, mode == kEveryInterval);
    show(IDC_DISTANCE, mode == kEveryDistance);
    if (mode >= 0 && mode < static_cast<int>(kModeLabels.size()))
        m_dialog->SetDlgItemText(IDC_PARAMETER_LABEL, kModeLabels[static_cast<size_t>(mode)]);
}

int ModeFields::mode() const {
    return m_mode.GetCurSel();
}

void ModeFields::select(int mode) {
    m_mode.SetCurSel(mode);
}

// Reads hidden fields too, so a value typed under one mode is still returned after switching to
// another.
ParameterFields ModeFields::fields() {
    return {value_of(m_delay), value_of(m_interval), value_of(m_distance)};
}

// The distance field has no spin, so two ids match; others, such as IDC_EPOCHS_SPIN, give nullptr.
TEditInt* ModeFields::field_of_spin(UINT spin) {
    if (spin == IDC_DELAY_SPIN)
        return &m_delay;
    if (spin == IDC_INTERVAL_SPIN)
        return &m_interval;
    return nullptr;
}

} // namespace olza::gnssprefs
