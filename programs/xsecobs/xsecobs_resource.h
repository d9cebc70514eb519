#pragma once
// Resource identifiers of the cross-section program's screens (*.rc in this folder).

// Current-condition menu and memo screen.
#define IDR_XSEC_MEMO_MENU 137
#define IDD_XSEC_MEMO 139
#define IDM_XSEC_MEMO_FIRST 32778 // 29 codes, 32778 to 32806 in table order
#define IDM_XSEC_MEMO_LAST 32806
#define IDB_XSEC_WALL 151
#define IDB_XSEC_U_DITCH 152
#define IDB_XSEC_L_DITCH 154
#define IDB_XSEC_GUARDRAIL 156
#define IDB_XSEC_GUARD_PIPE 157
#define IDB_XSEC_POST 158
#define IDB_XSEC_WOODEN_HOUSE 159
#define IDB_XSEC_CONCRETE_HOUSE 160
#define IDB_XSEC_HUT 161
#define IDC_XSEC_LEFT 1076
#define IDC_XSEC_RIGHT 1077
#define IDC_XSEC_MEMO_H 1096
#define IDC_XSEC_MEMO_W 1097
#define IDC_XSEC_MEMO_L 1098
#define IDC_XSEC_MEMO_START 1099
#define IDC_XSEC_MEMO_END 1100
#define IDC_XSEC_MEMO_PICTURE 1101
#define IDC_XSEC_MEMO_APPEND 1102
#define IDC_XSEC_MEMO_TEXT 1103

// Observation widths.
#define IDD_XSEC_WIDTHS 144
#define IDC_XSEC_WIDTH_SHOW 1120
#define IDC_XSEC_WIDTH_CHECK 1121
#define IDC_XSEC_WIDTH_LEFT 1122
#define IDC_XSEC_WIDTH_RIGHT 1123

// 縦横断設定, the shared settings screen compiled with the cross-section identifiers.
#define IDD_XSEC_SETTINGS 138
#define IDC_XSEC_STATION_PITCH 1092
#define IDC_XSEC_INTER_PITCH 1093
#define IDC_XSEC_PREFIX 1094
#define IDC_XSEC_PREFIX_ON 1095

// 確認図: the section computed from the whole work record, a picked point's data.
#define IDD_XSEC_FIGURE 143
#define IDC_XSEC_FIG_AREA 1012
#define IDC_XSEC_FIG_PICK 1013
#define IDC_XSEC_FIG_SECTION 1124
#define IDC_XSEC_FIG_CLASS 1125
#define IDC_XSEC_FIG_NAME 1126
#define IDC_XSEC_FIG_CROSS 1127
#define IDC_XSEC_FIG_GROUND 1128
#define IDC_XSEC_FIG_MEMO 1129

// 結線確認: the stored connection points listed beside their figure.
#define IDD_XSEC_CONNECT_LIST 131
#define IDC_XSEC_CONNECT_LIST 1010

// Main menu.
#define IDD_XSEC_MENU 129
#define IDC_XSEC_TITLE 1000
#define IDC_XSEC_ADDED 1036
#define IDC_XSEC_STATION 1037
#define IDC_XSEC_TO_OBSERVE 1038
#define IDC_XSEC_KNOWN 1039
#define IDC_XSEC_CONNECT 1040
#define IDC_XSEC_CONNECT_CHECK 1041
#define IDC_XSEC_SETTINGS_BTN 1042
#define IDC_XSEC_AUTO_NAME 1091
#define IDC_XSEC_B1112 1112
#define IDC_XSEC_B1113 1113
#define IDC_XSEC_B1114 1114
#define IDC_XSEC_B1115 1115
#define IDC_XSEC_B1116 1116
#define IDC_XSEC_B1117 1117
