#pragma once
// Resource ids of the total-station map plug-in.

#define IDD_SP_STATION_PICK 600
#define IDD_SP_OBSERVE 601
#define IDR_SP_AUX_MENU 602
#define IDD_SP_TURN 603
#define IDD_SP_TAB 604
#define IDD_SP_POINT_LIST 605

#define IDC_SP_ATTRIBUTE 1004
#define IDC_SP_ATTRIBUTE_PICK 1005
#define IDC_SP_SET_UP 1007
#define IDC_SP_MEASURE 1008
#define IDC_SP_AUX 1009
#define IDC_SP_DISTANCE 1010
#define IDC_SP_INSTRUMENT_HEIGHT 1012
#define IDC_SP_TARGET_HEIGHT 1013
#define IDC_SP_MINIMISE 1014
#define IDC_SP_FROM_LIST 1015 // the button of 600 and the list view of 605
#define IDC_SP_PICK_HINT 1016 // 600: how a new point is placed

#define ID_SP_CONNECT 32771
#define ID_SP_RADIAL 32772
#define ID_SP_DIRECTION 32773
#define ID_SP_TURN 32774
