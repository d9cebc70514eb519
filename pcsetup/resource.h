#pragma once
// Resource ids of olzaSetup.

#define IDD_OLZASETUP_DIALOG 102
#define IDR_MAINFRAME 128
#define IDB_BACKGROUND 129
#define IDD_INSTCAB 130

#define IDC_INST_PROGRESS 1000
#define IDC_INST_STAGE 1001
