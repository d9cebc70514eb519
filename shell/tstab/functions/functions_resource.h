#pragma once
// Resource ids of the built-in measuring functions' pages and dialogs (templates 208, 209,
// 230 to 233, 239, 240; controls 1015 to 1017, 1053, 1054, 1084, 1085, 1090, 1096, 1097,
// 1109 to 1111, 1122). The frame controls are the tab's (tstab_resource.h).

#define IDD_MLM 208
#define IDD_REM 209
#define IDD_XFM_OBS 230
#define IDD_OFS_MSR 231
#define IDD_OFS_OBS 232
#define IDD_OFS_OFFSET2 233
#define IDD_OFS_OFFSET1 239
#define IDD_OFS_REF 240

#define IDC_FN_ORIGIN_LABEL 1015
#define IDC_FN_ORIGIN_UNIT 1016
#define IDC_FN_ORIGIN 1017
#define IDC_FN_METHOD1 1053
#define IDC_FN_METHOD2 1054
#define IDC_FN_ONE 1084
#define IDC_FN_TWO 1085
#define IDC_FN_XFM_HEIGHT 1090
#define IDC_FN_XFM_LABEL 1096
#define IDC_FN_XFM_UNIT 1097
#define IDC_FN_BASE1 1109
#define IDC_FN_BASE2 1110
#define IDC_FN_OFFSET_DIST 1111
#define IDC_FN_OFFSET_HEIGHT 1122
