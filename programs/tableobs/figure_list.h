#pragma once
// The current-state list "現況データ一覧" (547) with its information window "現況情報" (566):
// every current-state figure with its attribute, member count and last update, found on the map
// from the list and in the list from the map, changed through "現況変更" and deleted.

#include "programs/tableobs/data_list.h"

#include <memory>

namespace olza::tableobs {

class GenkyoList;

class GenkyoInfo : public ListInfo {
public:
    explicit GenkyoInfo(GenkyoList* list);
    BOOL OnInitDialog() override;
};

class GenkyoList : public DataList {
public:
    explicit GenkyoList(CWnd* main);
    ~GenkyoList() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    GenkyoInfo& info() { return *m_info; }

protected:
    void AddColumns() override;
    void FillRows() override;
    int StoreCount() override;
    void HideInfo() override;

    void OnItemChanged(NMHDR* notify, LRESULT* result);
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    void OnColumnClick(NMHDR* notify, LRESULT* result);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The map centred on the selected figure's points, then the information instead of the list.
    void Centre();
    void ShowInfo();
    void Change();
    void Delete();
    void Picked();
    int32_t FigureOf(int row) const;

    std::unique_ptr<GenkyoInfo> m_info;
};

} // namespace olza::tableobs
