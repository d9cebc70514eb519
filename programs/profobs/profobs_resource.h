#pragma once
// Resource ids of the profile program's screens (profobs.rc, observation.rc, tp_screens.rc).

#define IDD_PROF_MENU 129
#define IDD_PROF_METHOD 131
#define IDD_PROF_OBSERVE 132
#define IDD_PROF_TP_LIST 134
#define IDD_PROF_RUN 140
#define IDD_PROF_TP_METHOD 141
#define IDD_PROF_TP_BACKSIGHT 142
#define IDD_PROF_TP_SEARCH 143

// The six screen buttons and the title line.
#define IDC_PROF_B2002 2002
#define IDC_PROF_B2003 2003
#define IDC_PROF_B2004 2004
#define IDC_PROF_B2005 2005
#define IDC_PROF_B2006 2006
#define IDC_PROF_B2007 2007
#define IDC_PROF_TITLE 1008

// Menu 129.
#define IDC_PROF_NAME 1000
#define IDC_PROF_TO_OBSERVE 1001
#define IDC_PROF_SETTINGS 1002
#define IDC_PROF_ACCURACY 1003
#define IDC_PROF_CONNECT 1004
#define IDC_PROF_CONNECT_CHECK 1005

// Method 131.
#define IDC_PROF_START_NAME 1030
#define IDC_PROF_START_HEIGHT 1031
#define IDC_PROF_ARRIVAL_NAME 1032
#define IDC_PROF_ARRIVAL_HEIGHT 1033
#define IDC_PROF_LINK 1036
#define IDC_PROF_LOOP 1037
#define IDC_PROF_OPEN 1038
