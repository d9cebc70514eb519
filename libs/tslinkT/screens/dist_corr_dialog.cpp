/*
 * Edits the distance corrections directly in the record: four number fields described by one
 * table, switches that turn each correction on, and a list of refraction constants. A field is
 * taken when it loses the focus and again at OK, passing through rounding and a range check before
 * it is stored. Temperature and pressure also feed the ppm value, which is recalculated whenever
 * either may have changed. After a correction switch changes, enable() brings the dependent
 * controls back in line with the record.
 */
#include "libs/tslinkT/screens/dist_corr_dialog.h"

#include "libs/tslinkT/core/model_table.h"
#include "libs/tslinkT/core/ts_arith.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/edit.h"
#include "platform/user/user.h"

extern "C" double TSLINKGetDistData(int item);
extern "C" int TSLINKGetStatus(int item);

namespace {

// The refraction constants offered, with the record's value for each.
struct Refraction {
    const char16_t* text;
    int data;
};
// The data values don't follow the list positions, so a choice has to be stored through its item
// data: position 0 means 3, not 0. No entry uses 0, because a curvature of 0 in the record means
// the correction is off.
constexpr Refraction kRefraction[] = {{u" 0.133", 3}, {u" 0.142", 1}, {u" 0.2  ", 2}};

// The instrument's own pressure is taken only inside the field's range: before its first status
// report it reads as a tiny placeholder, which would shift the correction by hundreds of ppm.
constexpr double kPressureLow = 500.0, kPressureHigh = 1200.0;

bool connected() {
    return ConnectedModel(nullptr);
}

} // namespace

// Each row gives the control id, the most characters that can be typed, the decimals, the lowest
// and highest value, and the record member. The character limit has to leave room for the longest
// value at those decimals: -9999.999 needs all 9, and 0.800000 all 8.
const std::array<DistCorrField, 4>& DistCorrFields() {
    static const std::array<DistCorrField, 4> fields = {{
        {IDC_DC_TEMPERATURE, 5, 1, -70.0, 70.0, &TsCnfRecord::temperature},
        {IDC_DC_PRESSURE, 8, 2, kPressureLow, kPressureHigh, &TsCnfRecord::pressure},
        {IDC_DC_SCALE_FACTOR, 8, 6, 0.8, 1.2, &TsCnfRecord::scale_factor},
        {IDC_DC_ELEVATION, 9, 3, -9999.999, 9999.999, &TsCnfRecord::elevation},
    }};
    return fields;
}

DistCorrDialog::DistCorrDialog() : TsSettingsDialog(IDD_DIST_CORR, 0) {}

BOOL DistCorrDialog::OnInitDialog() {
    TsSettingsDialog::OnInitDialog();
    // m_fields and the table share the index, so row i of the table describes edit control i.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const DistCorrField& f = DistCorrFields()[i];
        m_fields[i].SubclassDlgItem(f.id, this);
        ::SendDlgItemMessage(m_hWnd, f.id, EM_LIMITTEXT, static_cast<WPARAM>(f.chars), 0);
        show_field(f.id);
    }
    CheckDlgButton(IDC_DC_ATMOSPHERIC, record.atmospheric_on > 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DC_SCALE, record.scale_on > 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DC_PROJECTION, record.projection_on > 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DC_CURVATURE, record.curvature > 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DC_AT_START, record.correction_screen_at_start > 0 ? BST_CHECKED : BST_UNCHECKED);
    fill_refraction();
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DC_TAKE_PRESSURE),
                 (TSLINKGetStatus(2) & 0x1000) ? SW_SHOW : SW_HIDE);
    show_ppm();
    enable();
    FinishInit(true);
    return TRUE;
}

// Rebuilds the list and selects the entry matching the record. With curvature 0 nothing matches
// and the first entry, 0.133, is selected.
void DistCorrDialog::fill_refraction() {
    const HWND combo = ::GetDlgItem(m_hWnd, IDC_DC_REFRACTION);
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    int selected = 0;
    for (int i = 0; i < 3; ++i) {
        ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kRefraction[i].text));
        ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), kRefraction[i].data);
        if (kRefraction[i].data == record.curvature)
            selected = i;
    }
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void DistCorrDialog::show_field(int id) {
    for (const DistCorrField& f : DistCorrFields())
        if (f.id == id)
            SetDlgItemText(id, olza::format(u"%.*f", f.decimals, record.*f.value).c_str());
}

// Rounds before checking the range, then rewrites the field from the record, so a refused entry
// turns back into the last good value. For pressure, 1013.256 is stored as 1013.26, while 1300 is
// dropped. Empty text reads as 0, which temperature and elevation accept but pressure and scale
// factor refuse.
void DistCorrDialog::take_field(int id) {
    for (const DistCorrField& f : DistCorrFields()) {
        if (f.id != id)
            continue;
        WCHAR text[32] = {};
        GetDlgItemText(id, text, 32);
        const double v = RoundDecimal(wcstod(text, nullptr), f.decimals);
        if (v >= f.low && v <= f.high)
            record.*f.value = v;
        show_field(id);
        if (id == IDC_DC_TEMPERATURE || id == IDC_DC_PRESSURE)
            show_ppm();
    }
}

// The record gets the rounded ppm even when no instrument is connected; only the display changes
// to dashes then.
void DistCorrDialog::show_ppm() {
    record.ppm = RoundDecimal(CalcPPM(record.temperature, record.pressure), 1);
    SetDlgItemText(IDC_DC_PPM, connected() ? olza::format(u"%.1f", record.ppm).c_str() : u"---");
}

void DistCorrDialog::enable() {
    const bool atmospheric = record.atmospheric_on > 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DC_TEMPERATURE), atmospheric);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DC_PRESSURE), atmospheric);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DC_TAKE_PRESSURE), atmospheric && connected());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DC_SCALE_FACTOR), record.scale_on > 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DC_ELEVATION), record.projection_on > 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DC_REFRACTION), record.curvature > 0);
}

// A reading outside the range leaves the stored pressure alone. The field is rewritten in both
// cases, which also discards anything typed there but not yet taken.
void DistCorrDialog::take_pressure() {
    const double p = TSLINKGetDistData(13);
    if (p >= kPressureLow && p <= kPressureHigh)
        record.pressure = p;
    show_field(IDC_DC_PRESSURE);
    show_ppm();
}

BOOL DistCorrDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    const bool checked = IsDlgButtonChecked(id) == BST_CHECKED;
    switch (id) {
    case IDC_DC_TEMPERATURE:
    case IDC_DC_PRESSURE:
    case IDC_DC_SCALE_FACTOR:
    case IDC_DC_ELEVATION:
        // Other notifications from the edit controls end here too, including those caused by
        // show_field setting the text, so reacting to them would take half-typed values.
        if (code == EN_KILLFOCUS)
            take_field(id);
        return TRUE;
    case IDC_DC_ATMOSPHERIC:
        record.atmospheric_on = checked ? 1 : 0;
        // Switching the correction off puts back 20 degrees and 1013.25, so switching it on again
        // starts from these and not from the earlier entries.
        if (!checked) {
            record.temperature = 20.0;
            record.pressure = 1013.25;
            show_field(IDC_DC_TEMPERATURE);
            show_field(IDC_DC_PRESSURE);
            show_ppm();
        }
        break;
    case IDC_DC_SCALE:
        record.scale_on = checked ? 1 : 0;
        if (!checked) {
            record.scale_factor = 1.0;
            show_field(IDC_DC_SCALE_FACTOR);
        }
        break;
    case IDC_DC_PROJECTION:
        record.projection_on = checked ? 1 : 0;
        if (!checked) {
            record.elevation = 0.0;
            show_field(IDC_DC_ELEVATION);
        }
        break;
    case IDC_DC_CURVATURE:
        // One record member serves as both switch and choice, so switching on stores the data of
        // the selected constant. With the first entry selected, curvature goes from 0 to 3.
        if (checked) {
            const LRESULT sel = SendDlgItemMessage(IDC_DC_REFRACTION, CB_GETCURSEL, 0, 0);
            record.curvature = static_cast<int32_t>(SendDlgItemMessage(
                IDC_DC_REFRACTION, CB_GETITEMDATA, static_cast<WPARAM>(sel < 0 ? 0 : sel), 0));
        } else {
            record.curvature = 0;
            // Curvature is now 0, so the rebuilt list returns to its first entry and the earlier
            // choice is forgotten.
            fill_refraction();
        }
        break;
    case IDC_DC_REFRACTION:
        if (code == CBN_SELCHANGE) {
            const LRESULT sel = SendDlgItemMessage(IDC_DC_REFRACTION, CB_GETCURSEL, 0, 0);
            if (sel >= 0)
                record.curvature = static_cast<int32_t>(
                    SendDlgItemMessage(IDC_DC_REFRACTION, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
        }
        return TRUE;
    case IDC_DC_AT_START:
        record.correction_screen_at_start = checked ? 1 : 0;
        // No other control depends on this switch, so it returns without going through enable().
        return TRUE;
    case IDC_DC_TAKE_PRESSURE:
        take_pressure();
        return TRUE;
    default:
        return TsSettingsDialog::OnCommand(wParam, lParam);
    }
    // Reached by the four correction switches, after the record holds their new state, which
    // enable() reads.
    enable();
    return TRUE;
}

void DistCorrDialog::OnOK() {
    // A value typed into the field that still has the focus counts as entered.
    for (const DistCorrField& f : DistCorrFields())
        take_field(f.id);
    // Comes last, so that the base class finds every field already checked and stored in the
    // record.
    TsSettingsDialog::OnOK();
}
