#pragma once
// The station set-up and stakeout pages the total-station tab holds: one object per page for the
// tab's life, made into a window on each request (templates 218 to 227).

#include "shell/tstab/functions/stake_pages.h"
#include "shell/tstab/functions/station_pages.h"

class CWnd;

namespace olza::tstab {

class SetupPages {
public:
    // The page object of a request type, or null for a type that is not one of these pages.
    CWnd* Page(int type);
    // Makes the page of the request with the tab as owner; the station information page (223)
    // runs modally over the stored station before this returns.
    void Open(CWnd* tab, int type, int data);
    // Closes every open page (the tab is going).
    void CloseAll();

    StnMenuDialog station_menu;
    StnHeightDialog station_height;
    StnBackDialog back_sight;
    StnResectDialog resection;
    StnBmDialog benchmark;
    StnInfoDialog station_info;
    StkMenuDialog stake_menu;
    StkInputDialog stake_input;
    StkTurnDialog stake_turn;
    StkGuideDialog stake_guide;
};

} // namespace olza::tstab
