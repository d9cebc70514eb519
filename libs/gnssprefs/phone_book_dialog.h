#pragma once
// "電話帳登録" (361): the phone book of the GNSS phone-modem link. Named numbers in a list, one
// ticked as the number normally used; export to and import from phone book files. The stored
// phone book changes only when the screen is confirmed.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_str.h"
#include "libs/gnssprefs/phone_list.h"

#include <cstdint>
#include <string>

namespace olza::gnssprefs {

class PhoneBookDialog : public TDialog {
public:
    PhoneBookDialog();

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnAddOrChange();
    void OnDelete();
    void OnExport();
    void OnImport();
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListItemChanged(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    // A new row (row -1) or the row's new texts and state image.
    void put_row(int row, const TelEntry& entry, int image);
    // Back to typing a new entry: fields empty, box clear, "追加", nothing to delete.
    void end_editing();
    std::vector<TelEntry> entries() const;
    void sort(int column);

    PhoneList m_list;
    TEditStr m_name;
    TEditStr m_number;
    LPARAM m_next_id = 0;
    // The row being edited, by its row id (a position would name another row after a sort).
    LPARAM m_edited = -1;
    uint32_t m_descending = 0; // bit n: the next sort of column n is descending
    std::u16string m_folder;   // of the last import or export
};

} // namespace olza::gnssprefs
