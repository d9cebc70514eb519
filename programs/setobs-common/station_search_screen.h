#pragma once
// The station search (8008): every position of the station table holding a stored station, with
// its backsight, date and times; OK (or a double tap) jumps to the chosen station, "新規器械点へ"
// to a new one after the last. Column heads sort in point-number order. The station table and
// its memos are left as they are.

#include "libs/formkit/tdialog.h"

namespace olza::setobs {

class StationSearchScreen : public TDialog {
public:
    // index: the current station on entry; the chosen position (the station count for a new
    // one) after IDOK.
    explicit StationSearchScreen(int* index);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    HWND List() const;
    void ShowCounter(int position);

    int* m_index;
    unsigned m_sortMask = 0;
};

} // namespace olza::setobs
