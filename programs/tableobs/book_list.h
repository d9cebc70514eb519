#pragma once
// The field-book list "野帳データ一覧" (546): every stored total-station observation in store
// order, row r for record r, changed through "野帳変更" or deleted; a station record that still
// has sightings after it stays.

#include "programs/tableobs/data_list.h"

namespace olza::tableobs {

class YachoList : public DataList {
public:
    explicit YachoList(CWnd* main);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void AddColumns() override;
    void FillRows() override;
    int StoreCount() override;
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Change();
    void Delete();
};

} // namespace olza::tableobs
