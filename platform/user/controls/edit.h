#pragma once
// The "Edit" control: single-line and multi-line text fields (styles ES_* in styles.h).
//
// Typing goes to the selection: WM_CHAR replaces it (Backspace deletes before the caret),
// within the text limit (EM_LIMITTEXT; 30000 units at first); a character that does not fit
// sends EN_MAXTEXT and changes nothing. ES_NUMBER takes digits only (anything else beeps),
// ES_UPPERCASE and ES_LOWERCASE fold letters, ES_READONLY takes no typing, ES_PASSWORD shows
// '*' for every character. A single-line field without ES_AUTOHSCROLL takes no more than fits
// its width. Every change by typing, EM_REPLACESEL, WM_CLEAR or EM_UNDO sends EN_UPDATE and then
// EN_CHANGE; WM_SETTEXT sends them too for a single-line field. Focus changes send
// EN_SETFOCUS and EN_KILLFOCUS. Lines of a multi-line field end with "\r\n"; it wraps words
// unless it has ES_AUTOHSCROLL, and Enter reaches it only with ES_WANTRETURN (in a dialog).
//
// The field asks its parent for colours with WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC when it is
// read-only or disabled. It shows the selection while it has the focus (always with
// ES_NOHIDESEL) and a caret at the end the selection moved to. There is no clipboard on the
// device: WM_CUT, WM_COPY and WM_PASTE do nothing.
//
// WM_GETDLGCODE: DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS, with DLGC_WANTMESSAGE for
// Enter in a multi-line ES_WANTRETURN field and for Enter and Esc while the drop-down list of
// the combo box it belongs to is open.

#include "platform/user/controls/scrollbar.h" // EM_SCROLL takes the SB_ codes
#include "platform/user/messages.h"

#define WC_EDIT u"Edit"

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7
