// Ids of the dialog tests' resource library.
#pragma once

#define IDD_STATION 100
#define IDD_NAVIGATE 101
#define IDD_BADCLASS 102
#define IDD_PAGE 103
#define IDI_FORM 110

#define IDC_HEIGHT 1001
#define IDC_TARGET 1002
#define IDC_PRISM 1003
#define IDC_RECORD 1004
#define IDC_PICTURE 1005
#define IDC_POINTS 1006
#define IDC_NOTE 1007

// CheckRadioButton takes IDC_ONE to IDC_THREE as a range, so these three must stay consecutive,
// with no other control's id of the same dialog between them.
#define IDC_NAME 1101
#define IDC_CODE 1102
#define IDC_SKIPPED 1103
#define IDC_ONE 1104
#define IDC_TWO 1105
#define IDC_THREE 1106
#define IDC_KEEP 1107
#define IDC_DETAIL 1108

#define IDC_UNKNOWN 1201

#define IDC_PAGE_A 1301
#define IDC_PAGE_B 1302
