/*
 * Numbers the screens and their controls for the dialog templates and the message maps. A control
 * id needs to be unique only within one dialog, so the start screens and the element screens both
 * use 1031 and 1032, under different names, for fields of their own.
 */
#pragma once
// Resource ids of the route-setting program's screens (routecalc.rc).

#define IDD_ROUTE_MAIN 129
#define IDD_IPXY_START 130
#define IDD_IPXY_ELEM 133
#define IDD_IPANG_ELEM 134
#define IDD_IPANG_START 135
#define IDD_KATA_START 136
#define IDD_KATA_ELEM 137
#define IDD_YOSO_ELEM 138
#define IDD_ROUTE_CALC 139
#define IDD_ROUTE_SEARCH 140
#define IDD_ROUTE_FIGURE 141

// Every screen.
#define IDC_TITLE 1003
// StartScreen binds 2001 to ending, 2005 to going back and 2006 to going on, so a button's place
// in the column decides what it does there.
#define IDC_CMD1 2001 // the command column, top to bottom: 2001 .. 2006
#define IDC_CMD2 2002
#define IDC_CMD3 2003
#define IDC_CMD4 2004
#define IDC_CMD5 2005
#define IDC_CMD6 2006

// The main screen.
#define IDC_ROUTE_NAME 1005
#define IDC_PITCH 1016
#define IDC_METHOD_IPXY 1017
#define IDC_METHOD_IPANG 1018
#define IDC_METHOD_KATA 1019
#define IDC_METHOD_YOSO 1020

// The start screens.
#define IDC_BP_BUTTON 1006
#define IDC_EP_BUTTON 1007
#define IDC_START_ADD 1008
#define IDC_BP_NO 1009
#define IDC_BP_NAME 1010
#define IDC_EP_NO 1011
#define IDC_EP_NAME 1012
#define IDC_FIRST_STAKE 1013
#define IDC_DIRECTION 1031
#define IDC_DISTANCE 1032

// The element input screens.
#define IDC_CALC_ADD 1002
#define IDC_POINT_BUTTON 1021
#define IDC_POINT_NO 1022
#define IDC_POINT_NAME 1023
#define IDC_A1 1024
#define IDC_RADIUS 1025
#define IDC_A2 1026
#define IDC_VALUE3 1027
#define IDC_IA 1031
#define IDC_NEXT_DIST 1032
#define IDC_KIND 1042
#define IDC_VALUE1 1043
#define IDC_VALUE2 1044
#define IDC_DIST_MODE 1047
#define IDC_STATION_NO 1049
#define IDC_ADD_UNIT 1050
#define IDC_PLUS_SIGN 1051
#define IDC_PLUS 1052
// Shared with the search screen, which writes its "[row/count]" text here.
#define IDC_COUNTER 1059
#define IDC_LABEL1 1060
#define IDC_LABEL2 1061
#define IDC_LABEL3 1062

// Progress, search and figure.
#define IDC_CALC_ROUTE 1054
#define IDC_CALC_METHOD 1055
#define IDC_SEARCH_NEW 1057
#define IDC_SEARCH_LIST 1058
#define IDC_FIGURE_AREA 1014
