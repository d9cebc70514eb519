/*
 * Turns a request's template id into one of the member pages and opens or closes its window. Open
 * finds the page through Page and passes the request's data on before the window is made; an id
 * that yields no StakePage is ignored.
 */
#include "shell/tstab/functions/setup_pages.h"

#include "shell/tstab/functions/stakeout_resource.h"

namespace olza::tstab {

CWnd* SetupPages::Page(int type) {
    switch (type) {
    case IDD_STN_MENU:
        return &station_menu;
    case IDD_STN_HEIGHT:
        return &station_height;
    case IDD_STN_BACK:
        return &back_sight;
    case IDD_STN_RESECT:
        return &resection;
    case IDD_STN_BM:
        return &benchmark;
    case IDD_STN_INFO:
        return &station_info;
    case IDD_STK_MENU:
        return &stake_menu;
    case IDD_STK_INPUT:
        return &stake_input;
    case IDD_STK_TURN:
        return &stake_turn;
    case IDD_STK_GUIDE:
        return &stake_guide;
    default:
        return nullptr;
    }
}

void SetupPages::Open(CWnd* tab, int type, int data) {
    // The information page gets a freshly read station and returns here, so it never reaches
    // CreatePage below.
    if (type == IDD_STN_INFO) {
        StationRecord station{};
        GetStation(&station);
        station_info.ShowStation(station, 0);
        return;
    }
    if (type == IDD_STN_HEIGHT)
        station_height.SetKnownPoint(data == 1 ? 1 : 0);
    if (type == IDD_STN_RESECT)
        resection.SetThreePoints(data);
    if (auto* page = dynamic_cast<StakePage*>(Page(type)))
        page->CreatePage(tab);
}

void SetupPages::CloseAll() {
    // Counts through the ids, so the templates must stay consecutive from the station menu to the
    // guide page; pages without a window are passed over.
    for (int type = IDD_STN_MENU; type <= IDD_STK_GUIDE; ++type)
        if (auto* page = dynamic_cast<StakePage*>(Page(type)); page != nullptr && page->m_hWnd != nullptr)
            page->DestroyWindow();
}

} // namespace olza::tstab
