#pragma once
// Window messages between the main program, its pages, the instrument library and the program
// libraries. Each carries a code in wParam and a datum in lParam.

#include "platform/user/messages.h"

// An instrument event (code, datum): instrument library → view → sub-page, program or tab page.
#define WM_INSTEVENT (WM_USER + 100)
// A request of the instrument library's functions menu (71 to 75, type 0 to 2) to the view.
#define WM_INSTFUNC (WM_USER + 102)
// Page requests of the total-station pages: to the view 231 or 232 opens that offset page and
// any other value closes the function page.
#define WM_TSPAGE (WM_USER + 200)
// A program library has finished; posted with 0, 0 to the window it was given as its host.
#define WM_PROGDONE (WM_USER + 500)

// Instrument event codes the shell itself acts on.
#define INSTEVENT_NONE 0
#define INSTEVENT_CONNECTED 1
#define INSTEVENT_MEASURE_KEY 40
#define INSTEVENT_PASSTHROUGH 60
