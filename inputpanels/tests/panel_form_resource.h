#pragma once
// Ids of the survey screen the panels type into in the end-to-end tests.

#define IDD_PANEL_FORM 200

#define IDC_FORM_NUMBER 2001
#define IDC_FORM_NAME 2002
#define IDC_FORM_POINT 2003
