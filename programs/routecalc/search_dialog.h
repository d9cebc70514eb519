#pragma once
// The search screen (140, "登録データ検索"): the records of the input list or the main-point
// list in a list; the caller's index becomes the chosen record, or the count for a new one.

#include "programs/routecalc/route_state.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::routecalc {

// The lists the screen shows.
enum SearchKind : int {
    kSearchIpXy = 1,
    kSearchIpAng = 2,
    kSearchKata = 3,
    kSearchMainPoints = 4,
};

class RouteSearchDialog : public TDialog {
public:
    // showAddDist (main points only): 1 added distances, 0 stations.
    RouteSearchDialog(RouteState& route, int kind, int* index, int showAddDist);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnNew();
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    void OnSelection(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int Count() const;
    int Limit() const;
    void ShowCounter();
    void AddColumn(int column, const char16_t* title, int format, const char16_t* sample);

    RouteState& m_route;
    int m_kind;
    int* m_index;
    int m_showAddDist;
    CListCtrl m_list;
};

// The station column's text of an added distance: "12+ 5.5000" at pitch 20.
std::u16string StationText(RouteState& route, double addDist);

} // namespace olza::routecalc
