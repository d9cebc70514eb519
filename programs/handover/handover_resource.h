/*
 * Numbers the dialogs 129 to 132 and their controls from 1000 up; Program::ShowScreen opens 129,
 * 131 and 132 by these numbers and passes the same number to Create as the dialog's template id.
 */
#pragma once
// Resource ids of the timed output tool.

#define IDD_OUTPUT_SETUP 129
#define IDD_FORM_EDITOR 130
#define IDD_STATION 131
#define IDD_OUTPUT_RUN 132

#define IDC_BUTTON0 1000
#define IDC_BUTTON3 1003
#define IDC_BUTTON4 1004
#define IDC_BUTTON5 1005
#define IDC_TITLE 1006

// First screen.
#define IDC_DEVICE 1007
#define IDC_INTERVAL 1008
#define IDC_FILE_NAME 1009
#define IDC_FILE_CHOOSE 1010
#define IDC_FORM_LIST 1011

// Form editor.
#define IDC_ITEM_SELECT 1012
#define IDC_ITEM_ADD 1013
#define IDC_ROW_UP 1014
#define IDC_ROW_DOWN 1015
#define IDC_ROW_DELETE 1016
#define IDC_FORM_IMPORT 1017
#define IDC_FORM_EXPORT 1018
#define IDC_ITEM_ADD_ALL 1029
#define IDC_ADD_SOH 1039
