#pragma once
// Resource ids of the plane observation program's searches, route screens, figures and prism
// constants (views.rc).

#define IDD_STATION_SEARCH 132
#define IDD_ROUTE_INFO 134
#define IDD_OVERALL_FIGURE 136
#define IDD_OBS_SEARCH 143
#define IDD_ROUTE_ACCURACY 146
#define IDD_CONFIRM_FIGURE 147
#define IDD_PRISM_CONST 154

// The two searches.
#define IDC_SEARCH_LIST 1028
#define IDC_SEARCH_NEW 1029
#define IDC_SEARCH_COUNT 1030
#define IDC_OBS_TAB 1127
#define IDC_OBS_LIST0 1126 // 1126, 1128, .. 1136: face steps 0 to 5

// The figures.
#define IDC_FIGURE_AREA 1084
#define IDC_FIGURE_CLOSE 1081
#define IDC_FIGURE_CAPTION 1082

// Route information.
#define IDC_ROUTE_ORDER 1085
#define IDC_ROUTE_NO_ATTACH 1086
#define IDC_ROUTE_START_BUTTON 1087 // 1087..1090: start, backsight, arrival, attachment
#define IDC_ROUTE_START_NO 1091     // 1091..1094
#define IDC_ROUTE_START_NAME 1095   // 1095..1098
#define IDC_ROUTE_START_XY 1099     // 1099..1102: "座標有" / "座標無"
#define IDC_ROUTE_CHECK 1103

// Route accuracy.
#define IDC_ACC_PROGRESS0 1142 // 1142..1144
#define IDC_ACC_RESULT0 1145   // 1145..1155
#define IDC_ACC_ANGLE 1151
#define IDC_ACC_DX 1152
#define IDC_ACC_DY 1153
#define IDC_ACC_DISTANCE 1154
#define IDC_ACC_TOTAL 1155
#define IDC_ACC_PROGRESS3 1156

// Prism constants per point type.
#define IDC_PRISM_PER_TYPE 1170
#define IDC_PRISM_EDIT0 1171  // 1171..1175: backsight, 多角点, 境界点, 突出点, 現況点
#define IDC_PRISM_COMBO0 1176 // 1176..1180
#define IDC_PRISM_DROP0 1000  // 1000..1004: "▼"
