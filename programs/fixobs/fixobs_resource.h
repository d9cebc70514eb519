#pragma once
// Resource ids of the fixed-point program's modeless screens (fixobs.rc).

#define IDD_FIX_MENU 129
#define IDD_FIX_REGISTER 134
#define IDD_FIX_STATION 136
#define IDD_FIX_BACKSIGHT 138
#define IDD_FIX_ENTRY 139
#define IDD_FIX_AUTO 140
#define IDD_FIX_SELECT 145
#define IDD_FIX_SEQUENCE 146
#define IDD_FIX_RESULTS 149

// The six screen buttons and the title.
#define IDC_FIX_BUTTON0 1000
#define IDC_FIX_BUTTON1 1001
#define IDC_FIX_BUTTON2 1002
#define IDC_FIX_BUTTON3 1003
#define IDC_FIX_BUTTON4 1004
#define IDC_FIX_BUTTON5 1005
#define IDC_FIX_TITLE 1006

// The work menu.
#define IDC_FIX_MODE0 1007
#define IDC_FIX_MODE5 1012
