#pragma once
// Resource ids of the base-station program: the frame, its pages, its screens and their controls.

#define IDD_RESULT_LIST 140

// Result-coordinate list.
#define IDC_RESULT_LIST 1040
