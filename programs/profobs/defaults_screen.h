#pragma once
// The default stations (135): rows of added distance and name, edited by hand or taken from a
// route file or an alignment part, stored on OK with the flags of those already observed.

#include "programs/profobs/defaults.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::profobs {

class DefaultsDialog : public TDialog {
public:
    DefaultsDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnSource();
    void OnBrowse();
    void OnImport();
    void OnRowTap(NMHDR*, LRESULT* result);
    void OnAdd();
    void OnUpdate();
    void OnInsert();
    void OnDelete();
    void OnLeaveAdded();
    void OnLeaveName();
    DECLARE_MESSAGE_MAP()

private:
    bool FieldsChecked();
    ProfDefaultRow FieldRow();
    void SetRow(int index, const ProfDefaultRow& row, bool insert);
    void SetRows(const std::vector<ProfDefaultRow>& rows);
    ProfDefaultRow Row(int index);
    int Selected();
    // The selected row; none (-1) after the selection error.
    int SelectedOrRefused();
    void ShowUpdate(bool update);
    void Propose();

    CListCtrl m_list;
    TEditDbl m_added;
    TEditStr m_name;
    TEditStr m_path;
};

} // namespace olza::profobs
