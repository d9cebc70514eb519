#pragma once
// Resource ids of the stakeout screens both stakeout programs share (stake_screens.rc, included
// by each program's own resource script).

#define IDD_STAKE_TURN 134

#define IDB_STAKE_GUIDE_SIDEWAYS 190 // OK, left arrow, right arrow
#define IDB_STAKE_GUIDE_ALONG 191    // OK, up arrow, down arrow
#define IDB_STAKE_GUIDE_HEIGHT 192   // OK, up to a bar, down to a bar

// Turning (134).
#define IDC_TURN_TITLE 1000
#define IDC_TURN_ABORT 1001
#define IDC_TURN_SIDE2 1002
#define IDC_TURN_ROTATE 1003
#define IDC_TURN_SIDE4 1004
#define IDC_TURN_SIDE5 1005
#define IDC_TURN_SIDE6 1006
#define IDC_TURN_RUNNING 1026
#define IDC_TURN_BOX 1037
#define IDC_TURN_HINT 1038

// Measuring and guidance (135).
#define IDD_STAKE_GUIDE 135
#define IDC_GUIDE_ABORT 1001
#define IDC_GUIDE_COORD 1002
#define IDC_GUIDE_ROTATE 1003
#define IDC_GUIDE_INFO 1004
#define IDC_GUIDE_HEIGHT 1005
#define IDC_GUIDE_DONE 1006
#define IDC_GUIDE_TEXT_PANEL 1037
#define IDC_GUIDE_TEXT_ANCHOR 1038
#define IDC_GUIDE_PLAN_PANEL 1039
#define IDC_GUIDE_PLAN_AREA 1040
#define IDC_GUIDE_FIGURE_PANEL 1041
#define IDC_GUIDE_FIGURE_AREA 1042
#define IDC_GUIDE_LEGEND_NOW 1043
#define IDC_GUIDE_LEGEND_STAKE 1044
#define IDC_GUIDE_RING1 1045
#define IDC_GUIDE_RING2 1046
#define IDC_GUIDE_RING3 1047
#define IDC_GUIDE_TEXT_MODE 1048
#define IDC_GUIDE_FIGURE_MODE 1049
#define IDC_GUIDE_VIDEO 1086

// Intersection calculator (137) and its pages (138 to 140).
#define IDD_STAKE_CALC 137
#define IDD_STAKE_CALC_CROSS 138
#define IDD_STAKE_CALC_SHIFT 139
#define IDD_STAKE_CALC_MID 140
#define IDC_CALC_TAB 1058
#define IDC_CALC_AREA 1059
#define IDC_CALC_A_NO 1060
#define IDC_CALC_A_NAME 1061
#define IDC_CALC_B_NO 1062
#define IDC_CALC_B_NAME 1063
#define IDC_CALC_C_NO 1064
#define IDC_CALC_C_NAME 1065
#define IDC_CALC_D_NO 1066
#define IDC_CALC_D_NAME 1067
#define IDC_CALC_REG_NO 1068
#define IDC_CALC_REG_NAME 1069
#define IDC_CALC_ALONG 1070
#define IDC_CALC_ACROSS 1071
#define IDC_CALC_RUN 1072
#define IDC_CALC_A_XY 1073
#define IDC_CALC_B_XY 1074
#define IDC_CALC_C_XY 1075
#define IDC_CALC_D_XY 1076
#define IDC_CALC_RESULT 1077

// The measuring screen's 座標 menu (32773) and its entries.
#define IDR_STAKE_COORD_MENU 32773
#define IDM_STAKE_COORD_OBSERVE 32773
#define IDM_STAKE_COORD_REGISTER 32776

// Height observation (136).
#define IDD_STAKE_HEIGHT 136
#define IDC_HEIGHT_STATION_Z 1051
#define IDC_HEIGHT_IH 1052
#define IDC_HEIGHT_TH 1053
#define IDC_HEIGHT_VA 1054
#define IDC_HEIGHT_SD 1055
#define IDC_HEIGHT_RESULT 1056
#define IDC_HEIGHT_STORE 1057

// Coordinate registration (141) and coordinate observation (143).
#define IDD_STAKE_COORD_REG 141
#define IDD_STAKE_COORD_OBS 143
#define IDC_COORD_NO 1079
#define IDC_COORD_NAME 1080
#define IDC_COORD_X 1081
#define IDC_COORD_Y 1082
#define IDC_COORD_Z 1083
#define IDC_COORD_Z_LABEL 1084
#define IDC_COORD_HA 1086
#define IDC_COORD_VA 1087
#define IDC_COORD_SD 1088
#define IDC_COORD_HINT 1089

// Coordinate registration of the alignment stakeout (144): X and Y only.
#define IDD_STAKE_COORD_REG_XY 144
#define IDC_COORDXY_NO 1106
#define IDC_COORDXY_NAME 1107
#define IDC_COORDXY_X 1108
#define IDC_COORDXY_Y 1109
#define IDC_COORDXY_Z 1110
#define IDC_COORDXY_Z_LABEL 1111
