#pragma once
// The two searches: the stored stations of the work record (132) and the current station's
// observations by face step (143). Both sort on a header tap and answer the stored position of
// the chosen row, whatever the order shown.

#include "programs/planeobs/work_record.h"

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

#include <array>

namespace olza::planeobs {

class StationSearchDialog : public TDialog {
public:
    // stationIndex in: the current station; out: the chosen one, or the station count for a new one.
    StationSearchDialog(const WorkRecord& work, int* stationIndex);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnNew();
    void OnColumn(NMHDR* header, LRESULT* result);
    void OnTapRow(NMHDR*, LRESULT* result);
    void OnDoubleTap(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    WorkRecord m_work; // a copy: reading each station leaves the screens' state alone
    int* m_index;
    CListCtrl m_list;
    unsigned m_directions = 0;
};

class ObsSearchDialog : public TDialog {
public:
    // entryIndex in: the current entry; out: the chosen one, or the entry count for a new
    // observation (the current set then becomes the shown tab's set).
    ObsSearchDialog(WorkRecord& work, int* entryIndex);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnNew();
    void OnTab(NMHDR*, LRESULT* result);
    void OnColumn(UINT id, NMHDR* header, LRESULT* result);
    void OnDoubleTap(UINT id, NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ShowTab(int faceStep);

    WorkRecord& m_work;
    int* m_index;
    formkit::BgTabCtrl m_tab;
    std::array<CListCtrl, 6> m_lists;
    std::array<unsigned, 6> m_directions{};
    int m_shown = 0;
};

} // namespace olza::planeobs
