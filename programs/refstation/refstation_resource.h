#pragma once
// Resource ids of the base-station program: the frame, its pages, its screens and their controls.

#define IDD_RESULT_LIST 140

// Result-coordinate list.
#define IDC_RESULT_LIST 1040

#define IDD_BASE_FRAME 129
#define IDD_PENDING_PAGE 200

#define IDC_PAGE_END 1000
#define IDC_PAGE_EXTRA 1001
#define IDC_PAGE_BACK 1004
#define IDC_PAGE_NEXT 1005
#define IDC_PAGE_TITLE 1006
