#pragma once
// The frame shared by the observation-data and baseline-data screens (146): two combos of the
// same entries and a two-column list. The same entry in both shows that entry in full; two
// different entries show how far the first is from the second. The screens only show.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/list_ctrl.h"

#include <string>
#include <vector>

namespace olza::kinobs {

class DataPairDialog : public TDialog {
public:
    BOOL OnInitDialog() override;

protected:
    DataPairDialog(std::u16string title, CWnd* parent);

    // The entries' labels, collected at opening.
    virtual std::vector<std::u16string> Collect() = 0;
    // Sets an entry's item value in the first combo (after Collect).
    virtual void Tag(CComboBox& /*first*/) {}
    virtual void ShowOne(int entry) = 0;
    virtual void ShowPair(int first, int second) = 0;

    void Begin(); // drawing suspended, rows gone
    void Row(const std::u16string& label, const std::u16string& value = {});
    void End();

    void OnFirst();
    void OnSecond();
    DECLARE_MESSAGE_MAP()

    CComboBox m_first, m_second;
    CListCtrl m_list;

private:
    std::u16string m_title;
    int m_count = 0;
};

// "%02d/%02d/%02d" of a yyyymmdd date (two-digit year).
std::u16string ShortDate(int32_t yyyymmdd);
// "%2d:%02d:%02d" of an hhmmss time.
std::u16string ClockTime(int32_t hhmmss);

} // namespace olza::kinobs
