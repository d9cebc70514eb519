#pragma once
// DistCorrDialog: the distance-correction screen (710, TSLINKDlgExecute 0). Edits record bytes
// 0-71: temperature, pressure, scale factor and mean elevation with their switches, the
// curvature-and-refraction constant and the switch that shows the screen at the first
// connection. A typed value is taken when its field loses the focus (and at OK), rounded to the
// field's decimals and kept only inside the field's range; the field then shows the kept value.

#include "libs/tslinkT/screens/settings_dialog.h"
#include "libs/tslinkT/screens/ts_input_edit.h"

#include <array>

class DistCorrDialog : public TsSettingsDialog {
public:
    DistCorrDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void take_field(int id);
    void show_field(int id);
    void show_ppm();
    void enable();
    void fill_refraction();
    void take_pressure();

    std::array<TsInputEdit, 4> m_fields;
};

// The fields' rules: decimals and the accepted range.
struct DistCorrField {
    int id, chars, decimals;
    double low, high;
    double TsCnfRecord::*value;
};
const std::array<DistCorrField, 4>& DistCorrFields();
