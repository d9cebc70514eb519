#pragma once
// The coordinate list "座標データ一覧" (545) with its information window "座標情報" (565): every
// map point, found on the map from the list and in the list from the map, changed through
// "座標変更" and deleted one or many at a time.

#include "programs/tableobs/data_list.h"

#include <memory>

namespace olza::tableobs {

class ZahyoList;

class ZahyoInfo : public ListInfo {
public:
    explicit ZahyoInfo(ZahyoList* list);
    BOOL OnInitDialog() override;
    void Clear();
};

class ZahyoList : public DataList {
public:
    explicit ZahyoList(CWnd* main);
    ~ZahyoList() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    ZahyoInfo& info() { return *m_info; }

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
    void ShowInfo();
    void Change();
    void Delete();
    void DeleteMany(int count);
    void Picked();
    // The first selected row and its point's id; false without a row or a point.
    bool SelectedPoint(int* row, int32_t* id) const;

    std::unique_ptr<ZahyoInfo> m_info;
};

} // namespace olza::tableobs
