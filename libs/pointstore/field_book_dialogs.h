#pragma once
// The field-book screens, both "野帳入力": the angles and distance of one given set (JYaInput),
// and the entry of set after set with station, backsight and sighted point (JYaTrvInput).
// Angles are typed as ddd.mmss, the slope distance in metres.

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::pointstore {

// The three observed values of a set; kNoValue where there is none.
struct SetValues {
    double horizontal;
    double vertical;
    double slope;
};

class YaInputDialog : public TDialog {
public:
    YaInputDialog(int station, int backsight, int sighted);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnSlopeKillFocus();

    DECLARE_MESSAGE_MAP()

private:
    int m_station;
    int m_backsight;
    int m_sighted;
    TEditDms m_horizontal;
    TEditDms m_vertical;
    TEditDbl m_slope;
};

class YaTrvInputDialog : public TDialog {
public:
    YaTrvInputDialog();

    BOOL OnInitDialog() override;

protected:
    void OnPointKillFocus();
    void OnStationFixedClicked();
    void OnBacksightFixedClicked();
    void OnCommit();

    DECLARE_MESSAGE_MAP()

private:
    bool ticked(int id) const;
    void show_values(const SetValues& values);
    // The stored values of the set the three numbers name, empty when there are none.
    void show_stored_values();
    void next_sighted_point(int sighted);
    void clear_for_next_set();

    TEditPno m_station_no;
    TEditPnm m_station_name;
    TEditPno m_backsight_no;
    TEditPnm m_backsight_name;
    TEditPno m_sighted_no;
    TEditPnm m_sighted_name;
    TEditDms m_horizontal;
    TEditDms m_vertical;
    TEditDbl m_slope;
};

} // namespace olza::pointstore
