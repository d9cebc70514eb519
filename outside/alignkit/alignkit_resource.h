#pragma once
// Resource ids of alignkit's point-name conditions dialog (alignkit.rc).

#define IDD_ALIGN_NAME_CONDITIONS 7500
#define IDC_ALIGN_IP_NAME 7501
