/*
 * Numbers the dialogs and controls so that the resource script and the screen classes mean the
 * same things. Dialog ids start at 129 and control ids at 1000. ShowScreen takes a dialog id and
 * is given 0 to close the current screen, so 0 must not become a dialog.
 */
#pragma once
// Resource ids of the coordinate collection program (coordgrab.rc).

#define IDD_GRAB_SETUP 129
#define IDD_GRAB_OBSERVE 130
#define IDD_GRAB_FIGURE 131
#define IDD_GRAB_SEARCH 132
#define IDD_GRAB_RECALC 133

// Shared by the screens: the six buttons along the bottom and the title.
#define IDC_GRAB_BUTTON0 1000
#define IDC_GRAB_BUTTON1 1001
#define IDC_GRAB_BUTTON2 1002
#define IDC_GRAB_BUTTON3 1003
#define IDC_GRAB_BUTTON4 1004
#define IDC_GRAB_BUTTON5 1005
#define IDC_GRAB_TITLE 1006

// Set-up.
#define IDC_GRAB_WORK_NAME 1007
#define IDC_GRAB_IH 1008
#define IDC_GRAB_STATION_INPUT 1010
#define IDC_GRAB_BACKSIGHT_INPUT 1011
#define IDC_GRAB_STATION_NO 1012
#define IDC_GRAB_BACKSIGHT_NO 1013
#define IDC_GRAB_STATION_NAME 1014
#define IDC_GRAB_BACKSIGHT_NAME 1015
// Belongs to the set-up screen although its number falls among those of the observation screen;
// look through the whole list before giving out a new number.
#define IDC_GRAB_3D 1038

// Observation.
#define IDC_GRAB_TH 1019
#define IDC_GRAB_POINT_NO 1020
#define IDC_GRAB_POINT_NAME 1021
#define IDC_GRAB_HA 1022
#define IDC_GRAB_VA 1023
#define IDC_GRAB_SD 1024
#define IDC_GRAB_X 1031
#define IDC_GRAB_Y 1032
#define IDC_GRAB_Z 1033
#define IDC_GRAB_HD 1034
#define IDC_GRAB_VD 1035
#define IDC_GRAB_POSITION 1036
#define IDC_GRAB_MODE 1037
#define IDC_GRAB_PRISM 1039

// Figure.
#define IDC_GRAB_FIGURE_AREA 1040

// Search.
#define IDC_GRAB_SEARCH_NEW 1041
#define IDC_GRAB_SEARCH_LIST 1042

// Recalculation.
#define IDC_GRAB_CALC_WORK 1043
#define IDC_GRAB_CALC_NO 1044
#define IDC_GRAB_CALC_NAME 1045
#define IDC_GRAB_CALC_X 1046
#define IDC_GRAB_CALC_Y 1047
#define IDC_GRAB_CALC_Z 1048
