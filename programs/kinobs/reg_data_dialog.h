#pragma once
// The registered data screen (142): the base stations used or the observation IDs of the open
// work record, with deletion of a base station or an ID; the second step lists the stored
// observations of the chosen base station or ID.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

#include "common/records/rtk_records.h"

#include <string>

namespace olza::kinobs {

// The observation type column of a record: by kind and remeasure number, with the indirect
// method's direction marks; empty for other values.
std::u16string ObservationTypeText(const records::RtkObsRec& r, bool indirect);

class RegDataDialog : public TDialog {
public:
    explicit RegDataDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    void OnByBase();
    void OnById();
    void OnStep2();
    void OnStep1();
    void OnDelete();
    void OnDoubleTap(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void FillBases();
    void FillIds();
    void AddObservationRow(const records::RtkObsRec& r);
    int Ask(const std::u16string& text, const std::u16string& title, UINT flags);
    static int Selected(const CListCtrl& list);
    static int32_t NumberAt(const CListCtrl& list, int row, int column);

    CListCtrl m_bases, m_ids, m_obs;
    bool m_byBase = true;
};

} // namespace olza::kinobs
