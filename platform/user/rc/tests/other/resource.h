// Ids of the other test library: the same numbers as the survey library's, on purpose.
#pragma once

#define IDD_STATION 100
#define IDC_NAME 1001
#define IDS_TITLE 1
