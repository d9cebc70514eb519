#pragma once
// "現況変更" (557): a current-state figure's attribute, chosen by number or from the attribute
// table, and its member points, of which the surveyor may remove some. Members whose points
// cannot be read are not listed but stay in the figure.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/geopane/geopane.h"

#include <vector>

namespace olza::tableobs {

class GenkyoChg : public TDialog {
public:
    GenkyoChg(int32_t figure, CWnd* parent);
    BOOL OnInitDialog() override;
    // Nothing without a known attribute or with no member listed; a refused write keeps the
    // screen open after the write-error box.
    void OnOK() override;

protected:
    void OnAttributeChanged(NMHDR* notify, LRESULT* result);
    void OnAttributeHeader(NMHDR* notify, LRESULT* result);
    void OnNumberLeft();
    void OnRemoveMember();
    DECLARE_MESSAGE_MAP()

private:
    void FillAttributes();
    void FillMembers();
    void ShowMemberCount(int count);
    // The attribute table's row of the number ("%4d"), selected and scrolled into view.
    void ShowAttribute(int number);

    int32_t m_id;
    GenHeadRec m_head{};
    MapTimeRec m_time{};
    std::vector<int32_t> m_members;
    std::vector<bool> m_removed; // per member, by the surveyor
    TEditInt m_number;
    HWND m_attributes = nullptr;
    HWND m_memberList = nullptr;
    unsigned m_sortMask = 0;
};

} // namespace olza::tableobs
