// Ids of the survey test library's resources.
#pragma once

// Gives the survey library's dialogs, controls, menu commands and strings their numbers, some as
// plain literals and some as sums, in hex or through other macros, so a reader has to expand and
// add to get the value. The tests repeat the results as literals, so a number changed here must
// change there too.
#define IDD_STATION 100
#define IDR_STATION 101
#define IDB_LOGO 102
#define IDI_APP 103
#define IDW_CLICK 104
#define IDR_TABLE 105

#define IDC_BASE 1000
#define IDC_HEIGHT (IDC_BASE + 1)
#define IDC_TARGET (IDC_BASE + 2)
#define IDC_TITLE (IDC_BASE + 3)
#define IDC_MODE_GROUP (IDC_BASE + 4)
#define IDC_SINGLE (IDC_BASE + 5)
// Takes two expansions: IDC_SINGLE is 1000 + 5, so this is 1006.
#define IDC_REPEAT (IDC_SINGLE + 1)
#define IDC_RECORD 1007
#define IDC_CONFIRM 1008
#define IDC_CORRECT 1009
#define IDC_AUTO 1010
#define IDC_DETAIL 1011
#define IDC_PRISM 1012
#define IDC_ICON 1013
#define IDC_POINTS 1014
#define IDC_SCROLL 1015
#define IDC_PROGRESS 1016
// 0x3F9 is 1017, the number after IDC_PROGRESS.
#define IDC_TAP 0x3F9

#define ID_OPEN 32771
#define ID_SAVE 32772
#define ID_GRID 32773
#define ID_ZOOM 32774
// WM_APP is not defined here, so it must be known wherever ID_ABOUT is used.
#define ID_ABOUT (WM_APP + 7)

#define IDS_TITLE 1
#define IDS_MULTILINE 2
#define IDS_QUOTE 3
#define IDS_EMPTY 4
// Strings are stored in blocks of 16, and 31 / 16 + 1 = 2, so this is the last slot of block 2.
#define IDS_LAST 31
#define IDS_FAR 1000

#ifdef EDITOR_ONLY
#define NEXT_RESOURCE_VALUE 106
#endif

// Declarations mean nothing to the resource compiler, which reads only the directives here.
#ifndef RC_INVOKED
int survey_never_compiled(const char* s = "#define IDC_HEIGHT 9");
#endif
