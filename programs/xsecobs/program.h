#pragma once
// The one loaded cross-section program: the host, the open work record, the current modeless
// screen and the switch between screens, the end request and the write-error box.

#include "programs/xsecobs/line_check.h"
#include "programs/xsecobs/work_record.h"

#include "platform/core/types.h"

#include <memory>
#include <string>

class CDialog;
class CWnd;

namespace olza::xsecobs {

struct XsecProgram {
    HWND host = nullptr;
    int programNo = records::kXsecProgram;
    std::u16string title;
    XsecWork work;
    std::unique_ptr<CDialog> screen;
    // The screen closed last: it lives on until the next switch, which usually starts in one of
    // its own handlers.
    std::unique_ptr<CDialog> retired;
    // The cross-section line of the line check, kept while the program runs.
    XsecLine line;
};

XsecProgram& Program();

// Opens (0: creates) a work record with the program's number and title.
int XsecOpenWork(int workNo);
// Destroys the current screen and opens screen id when it is one this program has; 0 leaves none.
void XsecShowScreen(int id);
void XsecEndProgram();
void XsecShowWriteError();
// Screen 129 when the current set-up is the last one, else the next set-up: 142 for a stored
// one, 132 for a new one.
void XsecNextSetup();
// 142 for a stored current set-up, 132 for a new one.
void XsecShowSetup();
// The connection batch (screen 140) on the open work record: 1 done, 2 stopped or not finished.
int XsecRunConnection(CWnd* parent);

} // namespace olza::xsecobs
