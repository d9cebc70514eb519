#pragma once
// The field-book calculation (135), which reduces the ticked stations target by target on a
// timer so that the screen stays live, and the station selection (144) that starts it and lists
// what each target gave.

#include "programs/planeobs/field_book_run.h"
#include "programs/planeobs/work_record.h"

#include "libs/formkit/tdialog.h"
#include "libs/pointstore/field_book_hold.h"
#include "platform/mfc/list_ctrl.h"

#include <functional>
#include <optional>
#include <vector>

namespace olza::planeobs {

class FieldBookCalcDialog : public TDialog {
public:
    // mode 0: every stored station, silently (the host's recalculation); 1: the stations ticked
    // on the selection, each target's row reported.
    FieldBookCalcDialog(WorkRecord& work, int mode, std::function<void(const FieldBookRow&)> report = {},
                        FieldBookStore store = SurveyFieldBook());
    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void LoadStation();
    void CalculateEntry();
    void NextStation();
    void ClearTargetTexts();

    WorkRecord& m_work;
    int m_mode;
    std::function<void(const FieldBookRow&)> m_report;
    FieldBookStore m_store;
    int m_station = 0;
    size_t m_entry = 0;
    int m_phase = 0;
    bool m_busy = false;
    StationRecord m_record{};
    FieldBookInput m_input;
    std::vector<CheckEntry> m_entries;
    // The field book's files stay open from the first tick to the end of the run.
    std::optional<pointstore::FieldBookHold> m_bookHeld;
};

class CalcStationDialog : public TDialog {
public:
    explicit CalcStationDialog(WorkRecord& work, FieldBookStore store = SurveyFieldBook());
    BOOL OnInitDialog() override;

protected:
    void OnAll();
    void OnStart();
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListDoubleTap(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void AddResult(const FieldBookRow& row);

    WorkRecord& m_work;
    FieldBookStore m_store;
    CListCtrl m_list, m_results;
    int m_sortColumn = -1;
    bool m_sortDown = false;
};

} // namespace olza::planeobs
