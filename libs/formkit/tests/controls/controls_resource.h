/*
 * Numbers the dialog templates (100 to 105) and the controls on them (1001 to 1032); dialogs and
 * lookups name both by these ids, so controls sharing a dialog need distinct numbers.
 */
#pragma once
// Ids of the sample dialogs of the field tests.

#define IDD_FIELDS 100
#define IDD_STATICS_CAPTION_OK 101
#define IDD_EDIT_CAPTION_OK 102
#define IDD_NO_CAPTION 103
#define IDD_ENTER_RULES 104
#define IDD_PLAIN 105

#define IDC_INT 1001
#define IDC_DBL 1002
#define IDC_DMS 1003
#define IDC_NAME16 1004
#define IDC_TEXT 1005
#define IDC_PNO 1006
#define IDC_PNM 1007
#define IDC_COMBO_STR 1010
#define IDC_COMBO_LIST 1011
#define IDC_COMBO_DBL 1012
#define IDC_PUSH 1020
#define IDC_OWNERDRAW 1021
#define IDC_CHECK 1022
#define IDC_LABEL 1030
#define IDC_EDIT2 1031
#define IDC_PANEL 1032
