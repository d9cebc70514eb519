// Ids of the panel library. The test program uses some of the same numbers for resources of
// its own, on purpose.
#pragma once

#define IDS_PANEL_NAME 101
#define IDS_PANEL_ONLY 102
#define IDS_PANEL_FORMAT 103
#define IDB_PANEL 201
#define IDD_PANEL 129
#define IDC_PANEL_NAME 1001
#define IDC_PANEL_COUNT 1002
#define IDC_PANEL_KIND 1003
#define IDC_PANEL_LOCK 1004
