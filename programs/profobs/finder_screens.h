#pragma once
// The pickers of the observation: the distance search (146) finds the observed point nearest an
// added distance or a station; the observation point search (137) picks a position of the TP.

#include "programs/profobs/finders.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::profobs {

class DistanceFindDialog : public TDialog {
public:
    // stationForm: the station and plus start selected, else the added distance.
    explicit DistanceFindDialog(bool stationForm);
    BOOL OnInitDialog() override;
    void OnOK() override;
    const ProfFound& Found() const { return m_found; }

protected:
    void OnForm();
    DECLARE_MESSAGE_MAP()

private:
    bool m_stationForm;
    TEditDbl m_added, m_plus;
    TEditInt m_station;
    ProfFound m_found;
};

class ObservationFindDialog : public TDialog {
public:
    // position: the current observation position (1-based), its row selected at the start.
    explicit ObservationFindDialog(int position);
    BOOL OnInitDialog() override;
    void OnOK() override;
    int Position() const { return m_position; }

protected:
    void OnTapRow(NMHDR*, LRESULT* result);
    void OnDoubleTap(NMHDR*, LRESULT* result);
    void OnNew();
    DECLARE_MESSAGE_MAP()

private:
    void WriteCounter();
    int m_position;
    CListCtrl m_list;
};

} // namespace olza::profobs
