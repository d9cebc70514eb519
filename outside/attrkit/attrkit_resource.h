#pragma once
// Resource ids of the attribute library.

#define IDD_ATTR_SELECT 7301
#define IDC_ATTR_LIST 7302
