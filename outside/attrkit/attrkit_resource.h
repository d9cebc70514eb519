/*
 * Both dialogs find their list box by the one IDC_ATTR_LIST; the control ids after IDD_ATTR_EDIT
 * serve the editor.
 */
#pragma once
// Resource ids of the attribute library.

#define IDD_ATTR_SELECT 7301
#define IDC_ATTR_LIST 7302

#define IDD_ATTR_EDIT 7303
#define IDC_ATTR_NUMBER 7304
#define IDC_ATTR_CLASS 7305
#define IDC_ATTR_MARK 7306
#define IDC_ATTR_NAME 7307
#define IDC_ATTR_LAYER 7308
#define IDC_ATTR_COLOUR 7309
#define IDC_ATTR_PUT 7310
#define IDC_ATTR_DELETE 7311
