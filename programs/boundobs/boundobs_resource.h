#pragma once
// Resource ids of the boundary distance program (boundobs.rc).

#define IDD_BOUND_RESULT 132
#define IDD_BOUND_SEARCH 133
#define IDD_BOUND_FIGURE 134

// Search.
#define IDC_BOUND_SEARCH_POSITION 1026
#define IDC_BOUND_SEARCH_LIST 1066

// Result.
#define IDC_BOUND_COMPUTED 1061
#define IDC_BOUND_OBSERVED 1062
#define IDC_BOUND_DIFFERENCE 1063
#define IDC_BOUND_TOLERANCE 1064
#define IDC_BOUND_VERDICT 1065

// Figure.
#define IDC_BOUND_FIGURE_AREA 1067
