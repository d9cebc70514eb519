// Ids of the page keys test program.
#pragma once

#define IDD_HOLDER 300
#define IDD_PAGE 301
#define IDD_FLAT 302
#define IDD_CONTROL_PAGE 303
#define IDC_LIST 1001
#define IDC_FREE 1002
