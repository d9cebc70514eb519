#pragma once
// The antenna information dialog (463): the antenna type from the settings' antenna table and
// the height to its phase centre, entered directly or as the height to the antenna's bottom
// plus the type's offset.

#include "libs/gnsslink/face/child_dialog.h"
#include "libs/gnsslink/face/input_edit.h"
#include "platform/mfc/combo_box.h"

namespace olza::gnss {

class AntennaDialog : public ChildDialog {
public:
    AntennaDialog();
    ~AntennaDialog() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Before showing: the engine's type and height; fixed hides the type list (built-in antenna).
    void SetAntenna(int type, float height, bool fixed);
    int Type() const { return m_type; }
    float Height() const { return m_height; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void select_type(int code);
    void type_chosen();
    void show_phase(double h);
    void update();
    double offset_of_row() const;
    GnssInputEdit m_phase, m_bottom;
    CComboBox m_types;
    HIMAGELIST m_picture = nullptr;
    int m_type = 0;
    float m_height = 0.0f;
};

} // namespace olza::gnss
