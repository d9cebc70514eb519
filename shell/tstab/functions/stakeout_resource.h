#pragma once
// Resource ids of the stakeout and station set-up pages: templates 218 to 228, bitmaps 265 to
// 267, 277, 278, 283 and 284. Control ids are the pages' own and repeat from page to page.

#define IDD_STN_MENU 218
#define IDD_STN_HEIGHT 219
#define IDD_STN_BACK 220
#define IDD_STN_RESECT 221
#define IDD_STN_BM 222
#define IDD_STN_INFO 223
#define IDD_STK_MENU 224
#define IDD_STK_INPUT 225
#define IDD_STK_TURN 226
#define IDD_STK_GUIDE 227
#define IDD_COORD_REF 228

#define IDB_STK_LEFT_RIGHT 265
#define IDB_STK_UP_DOWN 266
#define IDB_STK_UP_DOWN_BAR 267
#define IDB_STK_BY_ANGLE_ALT 277
#define IDB_STK_BY_COORDS_ALT 278
#define IDB_STK_BY_ANGLE 283
#define IDB_STK_BY_COORDS 284

#define IDC_SO_METHOD1 1053
#define IDC_SO_METHOD2 1054
#define IDC_SO_CHOICE1 1084
#define IDC_SO_CHOICE2 1085
#define IDC_SO_CHOICE3 1086
#define IDC_SO_CHOICE4 1087
#define IDC_SO_CHOICE5 1088
#define IDC_SO_CHOICE6 1089
#define IDC_SO_VALUE1 1090
#define IDC_SO_VALUE2 1091
#define IDC_SO_VALUE3 1092
#define IDC_SO_VALUE4 1093
#define IDC_SO_VALUE5 1094
#define IDC_SO_VALUE6 1095
#define IDC_SO_LABEL1 1096
#define IDC_SO_LABEL2 1097
#define IDC_SO_LABEL3 1098
#define IDC_SO_LABEL4 1099
#define IDC_SO_LABEL5 1100
#define IDC_SO_LABEL6 1101
#define IDC_SO_LABEL7 1102
#define IDC_SO_LABEL8 1103
#define IDC_SO_REF_NUMBER 1105
#define IDC_SO_REF_NAME 1106
#define IDC_SO_REF_TEXT 1108
