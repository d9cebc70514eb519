#pragma once
// The image memo program's application object: the command line check, then the memo window
// run modally; the process ends with the exit code (2 when refused or editing did not start).

#include "platform/mfc/win_app.h"

class CMemoApp : public CWinApp {
public:
    CMemoApp() = default;
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    int m_exit_code = 0;
};
